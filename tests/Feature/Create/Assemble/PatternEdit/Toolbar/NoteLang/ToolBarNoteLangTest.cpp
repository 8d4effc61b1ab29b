/*
 * Checks a toolbar button's language menu at three levels: the arithmetic that places a pop-up,
 * the menu content with its rows, and the button that opens it. Release, enter and leave events go
 * straight to the widgets, and results are read from getters, signal spies and the "st" property
 * that carries a widget's look. The button stores the current and disabled languages, passes them
 * to a menu that exists only from opening to closing, and reports a release on a row as
 * langChanged. The button tests share a fixture that exposes the window first and afterwards
 * closes the menu and flushes its deferred delete.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuItemWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"
#include "support/QtWaiters.h"

using LanguageNS::Language;

namespace {

// An unset property converts to an empty string, which is why the tests compare the idle look with
// QString(). A child that is not found gives "<missing>" instead, so a changed object name fails a
// test rather than passing as idle.
QString stateOf(const QWidget *owner, const char *childName)
{
    const auto *child = owner->findChild<QWidget *>(QString::fromLatin1(childName));
    return child ? child->property("st").toString() : QStringLiteral("<missing>");
}

// A release delivered straight to the widget, as the platform would after a press on it.
void sendRelease(QWidget *widget, Qt::MouseButton button, const QPointF &pos)
{
    QMouseEvent release(QEvent::MouseButtonRelease, pos, widget->mapToGlobal(pos), button,
                        Qt::NoButton, Qt::NoModifier);
    // Direct delivery skips the window's hit test, so even a point outside the widget reaches its
    // handler. The call returns after the event is handled, so callers can check the result on the
    // next line.
    QApplication::sendEvent(widget, &release);
}

void flushDeferredDeletes()
{
    // deleteLater() only posts an event, and ordinary event processing can leave it queued. Naming
    // the DeferredDelete type, with a null receiver to cover every object, runs the pending
    // deletions now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Searches by language so that callers need not know the row order. The result is null when no row
// matches.
ToolBarNoteLangMenuItemWidget *rowOf(ToolBarNoteLangMenuWidget *content, Language lang)
{
    for (ToolBarNoteLangMenuItemWidget *item : content->items()) {
        if (item->getItemLang() == lang)
            return item;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Placement shared by the editor's pop-up menus.

struct PlacementCase
{
    const char *name;
    QRect available;
    int menuHeight;
    QPoint expected;
};

TEST(NoteLangMenuPlacementTest, BelowWhenTheRoomDownHoldsTheMenuElseAbove)
{
    // The anchor's bottom row is y 543: below starts at 547; above ends 5 px over y 500.
    const QRect anchor(100, 500, 32, 44);
    // Rows 547 to 999 hold 453 px, so 453 fits and 454 goes above, to y 41. The offset area ends
    // at row 599, so rows 547 to 599 hold 53 px and 54 goes above, to y 441. Taking that area's
    // height, 400, for its bottom would wrongly send the 53 px menu above too.
    const PlacementCase cases[] = {
        {"plenty of room", QRect(0, 0, 1600, 1000), 150, QPoint(100, 547)},
        {"exact fit", QRect(0, 0, 1600, 1000), 453, QPoint(100, 547)},
        {"one row short", QRect(0, 0, 1600, 1000), 454, QPoint(100, 500 - 454 - 5)},
        // The available area need not start at the top of the desktop.
        {"offset area fits", QRect(0, 200, 1600, 400), 53, QPoint(100, 547)},
        {"offset area short", QRect(0, 200, 1600, 400), 54, QPoint(100, 500 - 54 - 5)},
    };
    for (const PlacementCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommonMenu::popupPosBelowOrAbove(anchor, QSize(195, c.menuHeight), c.available,
                                                   4, 5),
                  c.expected);
    }
}

// ---------------------------------------------------------------------------------------
// Menu content and rows.

TEST(NoteLangMenuTest, ListsExactlyTheThreeLyricLanguagesInOrder)
{
    ToolBarNoteLangMenuWidget content;
    content.initMenu(); // a second build must not list them twice
    const QList<ToolBarNoteLangMenuItemWidget *> rows = content.items();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->getItemLang(), Language::CHN);
    EXPECT_EQ(rows[1]->getItemLang(), Language::JPN);
    EXPECT_EQ(rows[2]->getItemLang(), Language::ENG);
    EXPECT_EQ(rows[0]->itemText(), QStringLiteral("中(汉语)"));
    EXPECT_EQ(rows[1]->itemText(), QStringLiteral("日(日语)"));
    EXPECT_EQ(rows[2]->itemText(), QStringLiteral("英(英语)"));
    for (ToolBarNoteLangMenuItemWidget *row : rows) {
        EXPECT_FALSE(row->isItemChecked());
        EXPECT_FALSE(row->isItemDisabled());
    }
}

TEST(NoteLangMenuTest, MarksEveryCurrentLanguageAndGreysTheUnsupportedOnes)
{
    ToolBarNoteLangMenuWidget content;
    // The order differs from the row order, so marking has to go by membership. The lists overlap
    // at ENG, which gives three mixes: CHN checked, JPN disabled, ENG both.
    content.setCurrentLangs({Language::ENG, Language::CHN});
    content.setDisabledLangs({Language::JPN, Language::ENG});

    ToolBarNoteLangMenuItemWidget *chn = rowOf(&content, Language::CHN);
    ToolBarNoteLangMenuItemWidget *jpn = rowOf(&content, Language::JPN);
    ToolBarNoteLangMenuItemWidget *eng = rowOf(&content, Language::ENG);
    ASSERT_TRUE(chn && jpn && eng);
    EXPECT_TRUE(chn->isItemChecked());
    EXPECT_FALSE(jpn->isItemChecked());
    EXPECT_TRUE(eng->isItemChecked());
    EXPECT_FALSE(chn->isItemDisabled());
    EXPECT_TRUE(jpn->isItemDisabled());
    // Unsupported yet current: the check mark stays, in its grey look.
    EXPECT_TRUE(eng->isItemDisabled());
    EXPECT_EQ(stateOf(eng, "checkLabel"), QStringLiteral("disabled"));
    EXPECT_EQ(stateOf(eng, "textLabel"), QStringLiteral("disabled"));
    EXPECT_EQ(stateOf(chn, "textLabel"), QString());
}

TEST(NoteLangMenuTest, SizeHintFollowsTheTitleFontAndTheRows)
{
    ToolBarNoteLangMenuWidget content;
    content.setTitleLabelText(QStringLiteral("设定创建音符的默认语言："));
    auto *title = content.findChild<QLabel *>(QStringLiteral("titleLabel"));
    ASSERT_TRUE(title);
    // A style sheet's font is applied when a widget is polished, normally on first show. Without
    // this call the metrics could come from a font the title does not end up with.
    title->ensurePolished();
    const QFontMetrics metrics(title->font());
    // Measuring the title as wrapped into a 140 x 35 box lets the expected width follow the
    // installed font. Only the 63 px added to it are fixed, while the height is 144 whatever the
    // font.
    const int titleWidth = metrics
                               .boundingRect(QRect(0, 0, 140, 35), Qt::TextWordWrap,
                                             QStringLiteral("设定创建音符的默认语言："))
                               .width();
    // Top 4, title 34, bottom 4 and three rows of 34.
    EXPECT_EQ(content.sizeHint(), QSize(titleWidth + 63, 4 + 34 + 4 + 3 * 34));
}

struct RowReleaseCase
{
    const char *name;
    bool disabled;
    Qt::MouseButton button;
    QPointF pos; // in the row; the row is resized to 182 x 34
    bool emits;
};

TEST(NoteLangMenuTest, ARowReportsOnlyALeftReleaseInsideWhileEnabled)
{
    // The far edges count as inside: x 182 and y 34 are accepted although a QRect of 182 x 34 ends
    // at 181 and 33. Positions are rounded before the test, so 182.4 becomes 182 and passes, while
    // 183 does not.
    const RowReleaseCase cases[] = {
        {"left inside", false, Qt::LeftButton, QPointF(20, 10), true},
        {"left on the far edge", false, Qt::LeftButton, QPointF(182, 34), true},
        {"left rounds onto the edge", false, Qt::LeftButton, QPointF(182.4, 10), true},
        {"left just outside", false, Qt::LeftButton, QPointF(183, 10), false},
        {"left above", false, Qt::LeftButton, QPointF(20, -1), false},
        {"right inside", false, Qt::RightButton, QPointF(20, 10), false},
        {"disabled, left inside", true, Qt::LeftButton, QPointF(20, 10), false},
    };
    for (const RowReleaseCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new row and spy for each case keep the disabled state and the signal count from
        // carrying over.
        ToolBarNoteLangMenuItemWidget row;
        row.resize(182, 34);
        row.setItemLang(Language::JPN);
        if (c.disabled)
            row.setItemDisabled();
        QSignalSpy spy(&row, &ToolBarNoteLangMenuItemWidget::itemChecked);
        sendRelease(&row, c.button, c.pos);
        // This has to be fatal, since spy.at(0) below needs a recorded signal.
        ASSERT_EQ(spy.count(), c.emits ? 1 : 0);
        if (c.emits) {
            EXPECT_EQ(spy.at(0).at(0).value<Language>(), Language::JPN);
        }
    }
}

TEST(NoteLangMenuTest, ADisabledRowNeverLightsUp)
{
    ToolBarNoteLangMenuItemWidget enabled;
    ToolBarNoteLangMenuItemWidget disabled;
    disabled.setItemDisabled();
    // The enabled row is the control: it shows that this event does light a row, so the empty
    // state of the disabled one is not just an event that went nowhere.
    for (ToolBarNoteLangMenuItemWidget *row : {&enabled, &disabled}) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &enter);
    }
    EXPECT_EQ(stateOf(&enabled, "tbnlmiMainWidget"), QStringLiteral("enter"));
    EXPECT_EQ(stateOf(&disabled, "tbnlmiMainWidget"), QString());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&enabled, &leave);
    EXPECT_EQ(stateOf(&enabled, "tbnlmiMainWidget"), QString());
}

// ---------------------------------------------------------------------------------------
// The button and its menu.

class NoteLangButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window.resize(300, 200);
        m_button = new ToolBarNoteLangWidget(&m_window);
        m_button->setFixedSize(32, 44);
        m_button->move(40, 20);
        m_window.show();
        // Pop-ups and global positions need a window that is on screen. A failure here skips the
        // test body but still runs TearDown, which is why m_button is set before it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    }

    void TearDown() override
    {
        // Some tests end with the menu still open. Closing it makes it schedule its own deletion,
        // which the flush then carries out while the button still exists.
        if (QMenu *menu = m_button->langMenu())
            menu->close();
        flushDeferredDeletes();
    }

    QMenu *openByClick()
    {
        sendRelease(m_button, Qt::LeftButton, QPointF(16, 22));
        QMenu *menu = m_button->langMenu();
        if (menu) {
            // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
            // Callers assert on the returned pointer themselves.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        }
        return menu;
    }

    // Owns the button as its parent, so m_button must not be deleted separately.
    QWidget m_window;
    ToolBarNoteLangWidget *m_button = nullptr;
};

TEST_F(NoteLangButtonTest, RightReleaseOrLeftReleaseOutsideOpensNothing)
{
    sendRelease(m_button, Qt::RightButton, QPointF(16, 22));
    sendRelease(m_button, Qt::LeftButton, QPointF(33, 22));
    sendRelease(m_button, Qt::LeftButton, QPointF(16, -1));
    EXPECT_EQ(m_button->langMenu(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_FALSE(m_button->isMenuOpen());
}

TEST_F(NoteLangButtonTest, TheMenuShowsTheStoredListsAndTheOpenLookLastsWhileItIsOpen)
{
    // Both lists are stored before any menu exists, so the rows must receive them on opening. The
    // flag picks the title: true for the selected notes, false for the default of new notes.
    m_button->setCurrLangsList({Language::CHN, Language::JPN}, true);
    m_button->setDisabledLangsList({Language::JPN});
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(m_button, &enter);
    EXPECT_EQ(stateOf(m_button, "tbnlMainWidget"), QStringLiteral("enter"));

    QMenu *menu = openByClick();
    ASSERT_TRUE(menu);
    ToolBarNoteLangMenuWidget *content = m_button->langMenuContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(m_button->isMenuOpen());
    EXPECT_EQ(stateOf(m_button, "tbnlMainWidget"), QStringLiteral("checked"));
    EXPECT_EQ(stateOf(m_button, "indicatorLabel"), QStringLiteral("checked"));
    EXPECT_EQ(content->titleLabelText(), QStringLiteral("设定所选音符的语言："));
    EXPECT_TRUE(rowOf(content, Language::CHN)->isItemChecked());
    EXPECT_TRUE(rowOf(content, Language::JPN)->isItemChecked());
    EXPECT_TRUE(rowOf(content, Language::JPN)->isItemDisabled());
    EXPECT_FALSE(rowOf(content, Language::ENG)->isItemChecked());
    // The menu adds 12 px to the content's height and nothing to its width, so 144 px of content
    // gives 156.
    EXPECT_EQ(menu->size(), QSize(content->sizeHint().width(), content->sizeHint().height() + 12));

    // Leaving while open keeps the open look; hiding returns to idle even under the pointer.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_button, &leave);
    EXPECT_EQ(stateOf(m_button, "tbnlMainWidget"), QStringLiteral("checked"));
    QPointer<QMenu> guard(menu);
    // The open flag and the look change before close() returns, but the object lives until its
    // deferred delete runs, hence the flush before the guard is checked.
    menu->close();
    EXPECT_FALSE(m_button->isMenuOpen());
    EXPECT_EQ(stateOf(m_button, "tbnlMainWidget"), QString());
    EXPECT_EQ(stateOf(m_button, "indicatorLabel"), QString());
    flushDeferredDeletes();
    EXPECT_TRUE(guard.isNull()) << "the menu deletes itself once closed";
}

TEST_F(NoteLangButtonTest, ChoosingReportsTheFlagOfTheMomentEvenForTheCurrentLanguage)
{
    m_button->setCurrLangsList({Language::ENG}, false);
    QMenu *menu = openByClick();
    ASSERT_TRUE(menu);
    EXPECT_EQ(m_button->langMenuContent()->titleLabelText(),
              QStringLiteral("设定创建音符的默认语言："));
    // Notes get selected while the menu is open.
    m_button->setCurrLangsList({Language::CHN}, true);

    QSignalSpy spy(m_button, &ToolBarNoteLangWidget::langChanged);
    QPointer<QMenu> guard(menu);
    ToolBarNoteLangMenuItemWidget *eng = rowOf(m_button->langMenuContent(), Language::ENG);
    ASSERT_TRUE(eng);
    sendRelease(eng, Qt::LeftButton, QPointF(10, 10));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).value<Language>(), Language::ENG);
    // The flag was false on opening and became true afterwards; a copy taken on opening would
    // still report false.
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_FALSE(m_button->isMenuOpen());
    EXPECT_TRUE(qovtest::waitUntil([&guard] { return guard.isNull(); }));
}

TEST_F(NoteLangButtonTest, ADisabledRowOrARightClickInTheMenuChoosesNothing)
{
    m_button->setDisabledLangsList({Language::JPN});
    QMenu *menu = openByClick();
    ASSERT_TRUE(menu);
    QSignalSpy spy(m_button, &ToolBarNoteLangWidget::langChanged);
    sendRelease(rowOf(m_button->langMenuContent(), Language::JPN), Qt::LeftButton, QPointF(10, 10));
    sendRelease(rowOf(m_button->langMenuContent(), Language::CHN), Qt::RightButton, QPointF(10, 10));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(m_button->isMenuOpen());
}

TEST_F(NoteLangButtonTest, NearTheBottomOfTheScreenTheMenuOpensAbove)
{
    const QRect available = m_window.screen()->availableGeometry();
    // QRect::bottom() is the last row inside the area, hence the + 1. Without a window frame, 200
    // - (20 + 44 - 1 + 4) = 133 px remain below the button.
    m_window.move(available.left() + 10, available.bottom() + 1 - m_window.height());
    // The content is 144 px high plus the menu's padding; less than that is left below. A
    // window system may settle the move late, so wait for it rather than process once.
    const auto roomBelow = [&] {
        const QPoint top = m_button->mapToGlobal(QPoint(0, 0));
        return available.bottom() + 1 - (top.y() + m_button->height() - 1 + 4);
    };
    // The menu is 156 px high with its padding, so any room under 150 px forces it above.
    ASSERT_TRUE(qovtest::waitUntil([&] { return roomBelow() < 150; }, 3000))
        << "the window did not reach the bottom of the screen";
    const QPoint top = m_button->mapToGlobal(QPoint(0, 0));
    // The place is decided when the menu pops up; its exposure does not matter here.
    sendRelease(m_button, Qt::LeftButton, QPointF(16, 22));
    QMenu *menu = m_button->langMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->pos(), QPoint(top.x(), top.y() - menu->height() - 5));
}
