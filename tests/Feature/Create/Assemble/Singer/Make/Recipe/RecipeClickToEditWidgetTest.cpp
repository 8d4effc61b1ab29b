/*
 * Drives a click-to-edit text field through mouse presses, key strokes and focus changes, and
 * checks what it stores, shows and emits. The fixture puts the field in an active window next to a
 * plain line edit, so that ending an edit has somewhere to send the focus. Tests open the editor
 * with press, or use editWith to open it, type and finish with a key. The field's inner label and
 * editor are reached by object name.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace singerlib_test {
namespace {

// A shown, active window with the field and a second focus target beside it, so that focus
// really moves when editing ends.
class RecipeClickToEditWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&m_window);
        m_field = new RecipeClickToEditWidget(&m_window);
        m_other = new QLineEdit(&m_window);
        layout->addWidget(m_field);
        layout->addWidget(m_other);
        m_window.resize(200, 80);
        m_window.show();
        m_window.activateWindow();
        QApplication::setActiveWindow(&m_window);
        // Focus changes are delivered in the active window, so a window that does not become
        // active ends the set-up here instead of failing later in the focus waits.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        m_field->setLabelText(QStringLiteral("Mix A"));
    }

    QLabel *label() const { return m_field->findChild<QLabel *>(QStringLiteral("textLabel")); }
    QLineEdit *edit() const { return m_field->findChild<QLineEdit *>(QStringLiteral("lineEdit")); }

    void press()
    {
        qovtest::sendMouse(
            label(), QEvent::MouseButtonPress, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
    }

    // Starts editing, replaces the text and ends with the key.
    void editWith(const QString &typed, Qt::Key key)
    {
        press();
        // A failed ASSERT in this helper leaves the helper, not the test that called it, so the
        // caller's own checks still run.
        ASSERT_TRUE(m_field->isEditing());
        ASSERT_TRUE(qovtest::waitUntil([&] { return edit()->hasFocus(); }));
        edit()->clear();
        QTest::keyClicks(edit(), typed);
        QTest::keyClick(edit(), key);
        // The hidden editor hands the focus on; a commit on focus-out follows.
        QApplication::processEvents();
    }

    QWidget m_window;
    RecipeClickToEditWidget *m_field = nullptr;
    QLineEdit *m_other = nullptr;
};

TEST_F(RecipeClickToEditWidgetTest, APressStartsEditingWithTheWholeTextSelected)
{
    press();
    EXPECT_TRUE(m_field->isEditing());
    EXPECT_EQ(edit()->text(), "Mix A");
    EXPECT_EQ(edit()->selectedText(), "Mix A");
    EXPECT_TRUE(qovtest::waitUntil([&] { return edit()->hasFocus(); }));
}

// The expected list is compared whole, so a second emission from the focus-out that follows the
// key fails a case as surely as a missing one. In number mode the text is stored in its integer
// form: 007 becomes 7, abc becomes 0, and 2147483648, one past the largest 32-bit int, becomes 0
// as well.
TEST_F(RecipeClickToEditWidgetTest, CommitTable)
{
    const struct
    {
        const char *name;
        bool intOnly;
        QString typed;
        Qt::Key key;
        QStringList emitted;
        QString stored;
    } cases[] = {
        {"plain text", false, "Mix B", Qt::Key_Return, {"Mix B"}, "Mix B"},
        {"enter key", false, "Mix C", Qt::Key_Enter, {"Mix C"}, "Mix C"},
        {"unchanged", false, "Mix A", Qt::Key_Return, {}, "Mix A"},
        {"same text other case", false, "mix a", Qt::Key_Return, {"mix a"}, "mix a"},
        {"cleared", false, "", Qt::Key_Return, {}, "Mix A"},
        {"escape", false, "Mix B", Qt::Key_Escape, {}, "Mix A"},
        {"leading zeros", true, "007", Qt::Key_Return, {"7"}, "7"},
        {"no number", true, "abc", Qt::Key_Return, {"0"}, "0"},
        {"beyond 32 bits", true, "2147483648", Qt::Key_Return, {"0"}, "0"},
        {"negative", true, "-12", Qt::Key_Return, {"-12"}, "-12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_field->setIntOnly(c.intOnly);
        // An earlier case may have committed other text, so the start value is restored; the spy
        // is made afterwards and counts this case's edits alone.
        m_field->setLabelText(QStringLiteral("Mix A"));
        QSignalSpy edited(m_field, &RecipeClickToEditWidget::textEdited);
        editWith(c.typed, c.key);
        QStringList got;
        for (const QList<QVariant> &args : qAsConst(edited))
            got.append(args.at(0).toString());
        EXPECT_EQ(got, c.emitted);
        EXPECT_EQ(m_field->getLabelText(), c.stored);
        EXPECT_EQ(label()->text(), c.stored);
        EXPECT_FALSE(m_field->isEditing());
        EXPECT_FALSE(edit()->hasFocus());
    }
}

TEST_F(RecipeClickToEditWidgetTest, FocusLeavingTheEditorCommits)
{
    QSignalSpy edited(m_field, &RecipeClickToEditWidget::textEdited);
    press();
    ASSERT_TRUE(qovtest::waitUntil([&] { return edit()->hasFocus(); }));
    edit()->setText(QStringLiteral("Elsewhere"));
    // No key is sent here, so moving the focus to the neighbour is the sole cause of the commit.
    m_other->setFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_field->isEditing(); }));
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.at(0).at(0).toString(), "Elsewhere");
    EXPECT_EQ(m_field->getLabelText(), "Elsewhere");
}

// The owner shows the text itself; one Return is one request even when the owner has not
// answered by the time the focus-out follows.
TEST_F(RecipeClickToEditWidgetTest, WithoutSetTextTheLabelWaitsForTheOwnerAndOneReturnEmitsOnce)
{
    // With this switched off a commit emits the new text but leaves the stored and shown one alone
    // until setLabelText is called.
    m_field->setNeedSetText(false);
    QSignalSpy edited(m_field, &RecipeClickToEditWidget::textEdited);
    editWith(QStringLiteral("Mix B"), Qt::Key_Return);
    EXPECT_EQ(edited.count(), 1);
    EXPECT_EQ(m_field->getLabelText(), "Mix A");
    EXPECT_EQ(label()->text(), "Mix A");
    m_field->setLabelText(QStringLiteral("Mix B"));
    EXPECT_EQ(label()->text(), "Mix B");
}

TEST_F(RecipeClickToEditWidgetTest, WithDoubleClickOnASinglePressDoesNotStartEditing)
{
    m_field->setDblClk(true);
    // The press alone is the first half of a double click, so it must leave the label in place;
    // the double-click event then opens the editor.
    press();
    EXPECT_FALSE(m_field->isEditing());
    qovtest::sendMouse(
        label(), QEvent::MouseButtonDblClick, QPointF(3, 3), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(m_field->isEditing());
}

TEST_F(RecipeClickToEditWidgetTest, WithEditingSwitchedOffNothingSpecialHappens)
{
    m_field->setEnabled(false);
    // setEnabled governs editing and leaves QWidget's enabled state alone, so the field still
    // reports itself enabled.
    EXPECT_TRUE(m_field->isEnabled());
    QSignalSpy edited(m_field, &RecipeClickToEditWidget::textEdited);
    press();
    EXPECT_FALSE(m_field->isEditing());

    // Switched off mid-edit: keys and focus-out end nothing and commit nothing.
    m_field->setEnabled(true);
    press();
    ASSERT_TRUE(qovtest::waitUntil([&] { return edit()->hasFocus(); }));
    m_field->setEnabled(false);
    edit()->setText(QStringLiteral("Mix B"));
    QTest::keyClick(edit(), Qt::Key_Return);
    EXPECT_TRUE(m_field->isEditing());
    m_other->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(m_field->isEditing());
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(m_field->getLabelText(), "Mix A");
}

TEST_F(RecipeClickToEditWidgetTest, TheLabelElidesTheFullTextAndFollowsResizesWhenNotFixed)
{
    const QString longName = QStringLiteral("A very long voice mix name that cannot fit");
    m_field->setIsFixedSize(false);
    // The width of 80 is also the one the expected elided text is measured with, so the label has
    // to use the field's full width.
    m_field->resize(80, m_field->height());
    m_field->setLabelText(longName);
    const QFontMetrics metrics(label()->font());
    EXPECT_EQ(m_field->getLabelText(), longName);
    EXPECT_EQ(label()->text(), metrics.elidedText(longName, Qt::ElideRight, 80));
    EXPECT_NE(label()->text(), longName);

    // Growing the field brings the whole name back, which works because the stored text is kept
    // apart from the elided one on the label.
    m_field->resize(1000, m_field->height());
    EXPECT_EQ(label()->text(), longName);

    // Editing always starts from the full text.
    press();
    EXPECT_EQ(edit()->text(), longName);
}

TEST_F(RecipeClickToEditWidgetTest, StylesAndLimitsReachTheirWidgets)
{
    m_field->setLabelStyle(QStringLiteral("color: #9087F6;"));
    m_field->setLineEditStyle(QStringLiteral("color: #FFFFFF;"));
    // The declarations are wrapped in a selector for the widget's object name, so renaming either
    // widget affects these strings and the fixture's lookups.
    EXPECT_EQ(label()->styleSheet(), "#textLabel{color: #9087F6;}");
    EXPECT_EQ(edit()->styleSheet(), "#lineEdit{color: #FFFFFF;}");
    m_field->setTextMaxLength(3);
    press();
    edit()->clear();
    // With a limit of 3 the keys 4 and 5 are dropped.
    QTest::keyClicks(edit(), QStringLiteral("12345"));
    EXPECT_EQ(edit()->text(), "123");
}

} // namespace
} // namespace singerlib_test
