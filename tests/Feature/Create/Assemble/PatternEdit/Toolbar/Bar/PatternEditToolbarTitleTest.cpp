/*
 * Exercises editing the pattern title in the bar and choosing the grid value. An edit opens the
 * line edit over the label, and ending it either stores the text in the pattern as one undo step
 * or, with Escape, drops it. The checks therefore compare the pattern's raw name, the shown title
 * and the number of undo steps. The grid tests at the end choose a value from a popup menu; it
 * goes into the project without an undo step and only marks the project modified. Undo stack and
 * project are shared by the whole process, so tests that depend on their earlier state reset it
 * first.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>

#include <functional>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Bar/ToolbarFixture.h"

namespace {

// The override returns true because tests here write values of the shared project, as the grid
// menu test does with pianoCells.
class ToolbarTitleTest : public ToolbarTestFixture
{
protected:
    bool restoresProjectValues() const override { return true; }

    // Builds the expected label text from the label's own font and current width, so the
    // comparison does not depend on which font the machine provides.
    QString elided(const QString &title) const
    {
        const QLabel *label = ui().patternTitleLabel;
        return QFontMetrics(label->font()).elidedText(title, Qt::ElideRight, label->width());
    }
};

// stored tells whether the typed name must reach the pattern. It also fixes the expected number of
// undo steps and of rename signals, 1 or 0 for both.
struct EndCase
{
    const char *name;
    std::function<void(ToolbarTitleTest *)> end;
    bool stored;
};

} // namespace

TEST_F(ToolbarTitleTest, EachWayOfEndingAnEditCommitsOnceExceptEscape)
{
    // Every row types "Chorus" over "Verse" and differs only in how the edit ends. The focus rows
    // matter because a commit on focus loss could follow another commit and store a second step.
    const QList<EndCase> cases = {
        {"Return", [](ToolbarTitleTest *t) { QTest::keyClick(t->titleEdit(), Qt::Key_Return); },
            true},
        {"Enter", [](ToolbarTitleTest *t) { QTest::keyClick(t->titleEdit(), Qt::Key_Enter); },
            true},
        {"focus out", [](ToolbarTitleTest *t) { t->m_bar->setFocus(); }, true},
        {"press on the bar",
            [](ToolbarTitleTest *t) {
                QTest::mousePress(t->ui().frame, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
                QTest::mouseRelease(t->ui().frame, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
            },
            true},
        // Not spontaneous: no focus change first, the press alone must commit.
        {"press that moves no focus",
            [](ToolbarTitleTest *t) {
                // The event is built by hand because sendEvent delivers it unmarked as coming from
                // the system, and QApplication shifts focus on a click only for events so marked.
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(500, 2),
                    QPointF(t->m_bar->mapToGlobal(QPoint(500, 2))), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(t->m_bar.get(), &press);
            },
            true},
        {"Escape", [](ToolbarTitleTest *t) { QTest::keyClick(t->titleEdit(), Qt::Key_Escape); },
            false},
    };
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the row at a count of 0, so the 1 or 0 checked later belongs to this row alone.
        RIRUndoStack::instance()->clear();
        // Puts the name back to "Verse" after the previous row. The spy comes afterwards, so this
        // reset is not taken for a rename.
        showPattern(pattern(), QStringLiteral("Verse"));
        QSignalSpy renamed(m_trackState.get(), &TrackViewState::patternNameChanged);

        startTitleEdit();
        ASSERT_TRUE(m_bar->isEditingTitle());
        EXPECT_TRUE(titleEdit()->isVisible());
        EXPECT_FALSE(ui().maskWidget->isVisible());
        EXPECT_TRUE(titleEdit()->hasFocus());
        typeTitle(QStringLiteral("Chorus"));
        c.end(this);

        EXPECT_FALSE(m_bar->isEditingTitle());
        EXPECT_FALSE(titleEdit()->isVisible());
        EXPECT_TRUE(ui().patternTitleLabel->isVisible());
        EXPECT_TRUE(ui().maskWidget->isVisible());
        const QString expected = c.stored ? QStringLiteral("Chorus") : QStringLiteral("Verse");
        EXPECT_EQ(pattern()->rawName(), expected);
        EXPECT_EQ(m_bar->shownTitle(), expected);
        EXPECT_EQ(RIRUndoStack::instance()->count(), c.stored ? 1 : 0);
        EXPECT_EQ(renamed.count(), c.stored ? 1 : 0);
        // A later loss of focus finds no edit to commit.
        m_bar->setFocus();
        EXPECT_EQ(RIRUndoStack::instance()->count(), c.stored ? 1 : 0);
    }
}

TEST_F(ToolbarTitleTest, UndoRestoresTheRawNameNotTheShownOne)
{
    // A pattern without a name of its own shows its default name.
    pattern()->setName(QString());
    m_bar->setPatternTitle(QStringLiteral("Track_片段_0"));
    startTitleEdit();
    typeTitle(QStringLiteral("Bridge"));
    QTest::keyClick(titleEdit(), Qt::Key_Return);
    ASSERT_EQ(pattern()->rawName(), QStringLiteral("Bridge"));

    RIRUndoStack::instance()->undo();
    // The empty name has to come back. If undo stored the shown "Track_片段_0" instead, the default
    // name would become the pattern's own.
    EXPECT_EQ(pattern()->rawName(), QString());
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(pattern()->rawName(), QStringLiteral("Bridge"));
}

TEST_F(ToolbarTitleTest, CommittingTheShownNameStoresNothing)
{
    pattern()->setName(QString());
    m_bar->setPatternTitle(QStringLiteral("Track_片段_0"));
    startTitleEdit();
    // The text still equals the shown default name, so Return must neither store it as the
    // pattern's own name nor add a step.
    QTest::keyClick(titleEdit(), Qt::Key_Return);
    EXPECT_EQ(pattern()->rawName(), QString());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(ToolbarTitleTest, LongTitleKeepsFiftyCharactersAndElidesTheLabel)
{
    // Sixty wide letters exceed both limits at once: the line edit holds 50 characters, and the 96
    // pixel label has to elide.
    const QString title = QString(60, QLatin1Char('W'));
    showPattern(pattern(), title);
    EXPECT_EQ(titleEdit()->text(), title.left(50));
    EXPECT_EQ(ui().patternTitleLabel->width(), 96);
    EXPECT_EQ(m_bar->shownTitle(), elided(title));
    EXPECT_NE(m_bar->shownTitle(), title);

    // Unchanged, the cut-down text must not replace the full name.
    startTitleEdit();
    QTest::keyClick(titleEdit(), Qt::Key_Return);
    EXPECT_EQ(pattern()->rawName(), title);

    startTitleEdit();
    // Moves the cursor to the end without selecting, so the Backspace below removes one character
    // and not the whole text.
    titleEdit()->end(false);
    // Backspace leaves 49 of the 50 characters. X takes the free place and Y no longer fits, so
    // the name becomes 49 times W and one X. Since the text did change, the full 60 characters are
    // replaced this time.
    QTest::keyClick(titleEdit(), Qt::Key_Backspace);
    QTest::keyClicks(titleEdit(), QStringLiteral("XY"));
    QTest::keyClick(titleEdit(), Qt::Key_Return);
    EXPECT_EQ(pattern()->rawName(), title.left(49) + QLatin1Char('X'));
}

TEST_F(ToolbarTitleTest, EditKeepsToThePatternItBeganOn)
{
    const std::shared_ptr<SingPattern> other = scene().addPattern(20000, 1920);
    startTitleEdit();
    typeTitle(QStringLiteral("Typed"));

    // The model switches to another pattern while the user types.
    showPattern(other, QStringLiteral("Other"));

    // The switch ends the edit and commits it to the pattern on which it began. The new pattern's
    // name must stay untouched, and the single undo step must act on the old pattern too.
    EXPECT_EQ(pattern()->rawName(), QStringLiteral("Typed"));
    EXPECT_EQ(other->rawName(), QStringLiteral("Other"));
    EXPECT_EQ(m_bar->shownTitle(), QStringLiteral("Other"));
    EXPECT_FALSE(m_bar->isEditingTitle());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(pattern()->rawName(), QStringLiteral("Verse"));
}

TEST_F(ToolbarTitleTest, PatternGoneBeforeTheCommitWarnsAndStoresNothing)
{
    startTitleEdit();
    typeTitle(QStringLiteral("Late"));
    // The pattern goes while the edit is still open, so the commit has no target: it logs an error
    // and pushes no step.
    ASSERT_TRUE(track()->deletePattern(pattern()));
    QTest::keyClick(titleEdit(), Qt::Key_Return);
    EXPECT_TRUE(m_log.contains(QStringLiteral("err: nullptr. Failed to get SINGPATTERNPTR.")));
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(m_bar->shownTitle(), QStringLiteral("Late"));
}

TEST_F(ToolbarTitleTest, DoubleClickDoesNothingWhileEditingIsOff)
{
    // The request to start an edit is made as usual; the bar has to refuse it, leaving the line
    // edit hidden.
    m_bar->setPatternTitleCanEdit(false);
    startTitleEdit();
    EXPECT_FALSE(m_bar->isEditingTitle());
    EXPECT_FALSE(titleEdit()->isVisible());
}

TEST_F(ToolbarTitleTest, OpenContextMenuKeepsTheEditGoing)
{
    startTitleEdit();
    typeTitle(QStringLiteral("Menu"));
    m_bar->handleLineEditMenuShow(QPoint(4, 4));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    // A separator has an empty text and would show up in this list, so the comparison also proves
    // that the menu holds these five entries and nothing between them.
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_EQ(texts,
        QStringList({QStringLiteral("剪切"), QStringLiteral("复制"), QStringLiteral("粘贴"),
            QStringLiteral("删除"), QStringLiteral("全选")}));
    // The popup takes the focus; the edit must survive it.
    QCoreApplication::processEvents();
    EXPECT_TRUE(m_bar->isEditingTitle());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    menu->close();
    QCoreApplication::processEvents();
    // Focus is given back to the line edit and then taken away with no menu open. Only this second
    // loss may commit, which shows that the menu suspended the commit without ending it.
    titleEdit()->setFocus();
    m_bar->setFocus();
    EXPECT_EQ(pattern()->rawName(), QStringLiteral("Menu"));
}

TEST_F(ToolbarTitleTest, KeysTypedIntoTheTitleStayOutOfTheEditor)
{
    QSignalSpy pressed(m_state.get(), &SingPatternEditState::pianoToolBarKeyPressed);
    QSignalSpy released(m_state.get(), &SingPatternEditState::pianoToolBarKeyReleased);
    startTitleEdit();
    // The line edit leaves Up and Down to its parents; the roll would move the selected notes.
    for (const auto key : {Qt::Key_Up, Qt::Key_Down}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier);
        QCoreApplication::sendEvent(titleEdit(), &press);
        QCoreApplication::sendEvent(titleEdit(), &release);
    }
    EXPECT_TRUE(m_bar->isEditingTitle());
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_EQ(released.count(), 0);

    QTest::keyClick(titleEdit(), Qt::Key_Return);
    // With the edit closed, the same kind of key sent to the bar does reach the editor. This
    // proves that the zero counts above come from the open edit and not from a missing connection.
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(m_bar.get(), &up);
    ASSERT_FALSE(pressed.isEmpty());
    EXPECT_EQ(pressed.last().at(0).value<QKeyCombination>(), QKeyCombination(Qt::Key_Up));
}

// ---- grid ----------------------------------------------------------------------------

TEST_F(ToolbarTitleTest, GridLabels)
{
    // Zero and the three largest int values have words of their own, while the ordinary values 12
    // and 1 appear as plain numbers.
    const QList<std::pair<int, QString>> cases = {
        {0, QStringLiteral("紧密")},
        {2147483645, QStringLiteral("疏松")},
        {2147483646, QStringLiteral("标准")},
        {2147483647, QStringLiteral("Off")},
        {12, QStringLiteral("12")},
        {1, QStringLiteral("1")},
    };
    for (const auto &[value, label] : cases) {
        m_bar->setSegmentPerBeatValueLabel(value);
        EXPECT_EQ(ui().spbWidget->getSegmentPerBeatValue(), label) << value;
    }
}

TEST_F(ToolbarTitleTest, GridMenuChoiceMarksTheProjectModifiedWithoutUndoStep)
{
    // Starting from 0 makes the later 4 a real change, and clearing the mark first means that only
    // the menu choice can set it.
    Project::instance()->setPianoCells(0);
    RIRUndoStack::instance()->setExtraDirty(false);
    QTest::mouseClick(ui().spbWidget, Qt::LeftButton);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(ui().spbWidget->isSegmentPerBeatChecked());
    // Room below at the top of the screen: the menu hangs under the control.
    const QRect spb(ui().spbWidget->mapToGlobal(QPoint(0, 0)), ui().spbWidget->size());
    // QRect::bottom() is top plus height minus one. A control at y 0 that is 44 high has its
    // bottom at 43, so the menu belongs at 47.
    EXPECT_EQ(menu->pos(), QPoint(spb.left(), spb.bottom() + 4));

    QAction *four = nullptr;
    for (QAction *action : menu->actions()) {
        // toInt() turns missing data into 0, so an entry without a value cannot be mistaken for 4.
        if (action->data().toInt() == 4 && !action->isSeparator())
            four = action;
    }
    ASSERT_NE(four, nullptr);
    // trigger() runs the action without closing the popup, so the menu is closed by hand below
    // before the control's checked look is tested.
    four->trigger();
    EXPECT_EQ(Project::instance()->pianoCells(), 4);
    EXPECT_EQ(ui().spbWidget->getSegmentPerBeatValue(), QStringLiteral("4"));
    EXPECT_TRUE(RIRUndoStack::instance()->isExtraDirty());
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);

    menu->close();
    EXPECT_FALSE(ui().spbWidget->isSegmentPerBeatChecked());
    // The undo stack outlives this test, so the mark is removed again.
    RIRUndoStack::instance()->setExtraDirty(false);
}

TEST_F(ToolbarTitleTest, GridMenuOpensAboveWhenNoRoomBelow)
{
    const QRect available = m_bar->screen()->availableGeometry();
    // The bar's last row lands on the last available row, because bottom() is one less than the
    // edge. With rows 0 to 1079 and a height of 44 the bar moves to 1036 and covers 1036 to 1079.
    m_bar->move(0, available.bottom() + 1 - m_bar->height());
    QCoreApplication::processEvents();
    m_bar->handleSegmentPerBeatWidgetClicked();
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRect spb(ui().spbWidget->mapToGlobal(QPoint(0, 0)), ui().spbWidget->size());
    // The same gap of 4 applies upwards, measured from the menu's lower edge. For a control top at
    // 1036 and a menu 200 high the position is 832, so the menu ends at 1031 and rows 1032 to 1035
    // stay free.
    EXPECT_EQ(menu->pos(), QPoint(spb.left(), spb.top() - menu->sizeHint().height() - 4));
    menu->close();
}
