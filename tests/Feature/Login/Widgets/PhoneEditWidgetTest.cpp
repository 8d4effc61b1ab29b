// The phone field: what it takes as typed, its focus look, and the area-code list it opens.
#include <QApplication>
#include <QFrame>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "Feature/Login/Widgets/AreaCode/AreaCodeControl.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeItemWidget.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuVScrollBar.h"
#include "Feature/Login/Widgets/AreaCode/AreaCodeMenuWidget.h"
#include "Feature/Login/Widgets/PhoneEditWidget.h"
#include "Feature/Login/Widgets/PhoneLineEdit.h"
#include "support/QtWaiters.h"

namespace {

// Null when no popup is open or when the open one is of another type, so the result also answers
// whether the menu is up.
AreaCodeMenuWidget *openMenu()
{
    return qobject_cast<AreaCodeMenuWidget *>(QApplication::activePopupWidget());
}

// Objects given to deleteLater() normally die once the event loop runs again. Sending the posted
// deletes by hand, with no receiver named, destroys them at once, so a null QPointer can be
// checked on the next line.
void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The first match wins, and codes are not unique: code 1 has two rows. Look up a code with a
// single row when the exact row matters.
AreaCodeItemWidget *rowOfCode(AreaCodeMenuWidget *menu, const QString &code)
{
    for (AreaCodeItemWidget *row : menu->findChildren<AreaCodeItemWidget *>()) {
        if (row->getCode() == code)
            return row;
    }
    return nullptr;
}

// A shown window at a known place with the phone field at its top-left.
class PhoneEditWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        m_window->setGeometry(40, 100, 340, 80);
        m_phone = new PhoneEditWidget(m_window.get());
        m_phone->setGeometry(0, 0, 306, 44);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        m_control = m_phone->findChild<AreaCodeControl *>("areaCodeCtrl");
        ASSERT_NE(m_control, nullptr);
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave the menu open. It is closed here, before
        // the window goes, so that openMenu() in the next test cannot find it.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        flushDeferredDeletes();
    }

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window as its child. A test that deletes the field itself also loses m_control,
    // which is a child of the field.
    PhoneEditWidget *m_phone = nullptr;
    AreaCodeControl *m_control = nullptr;
};

TEST_F(PhoneEditWidgetTest, TakesDigitsSpacesAndDashesOnly)
{
    const struct
    {
        const char *typed;
        QString kept;
    } cases[] = {
        {"138 0013-8000", "138 0013-8000"},
        {"+86 138", "86 138"},
        {"13a8b", "138"},
        {"--  --", "--  --"},
    };
    for (const auto &c : cases) {
        // Emptied before the spy exists, so the reset does not count as a change of this row.
        m_phone->setPhone(QString());
        QSignalSpy changed(m_phone, &PhoneEditWidget::phoneChanged);
        // Typed key by key, since a refused character must drop out alone and leave its
        // neighbours: "+86 138" loses just the plus sign.
        QTest::keyClicks(m_phone->phoneLineEdit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(m_phone->phone(), c.kept) << c.typed;
        // One signal for each character taken and none for a refused one: "13a8b" sends five keys,
        // keeps "138" and signals three times.
        EXPECT_EQ(changed.count(), c.kept.size()) << c.typed;
    }
}

TEST_F(PhoneEditWidgetTest, SetPhoneFillsTheFieldAndReportsOnlyAChange)
{
    QSignalSpy changed(m_phone, &PhoneEditWidget::phoneChanged);
    m_phone->setPhone("139 1234");
    EXPECT_EQ(m_phone->phoneLineEdit()->text(), "139 1234");
    EXPECT_EQ(changed.count(), 1);
    // The same text again must stay silent, or two sides that copy the number to each other on
    // every signal would never settle.
    m_phone->setPhone("139 1234");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_phone->phoneLineEdit()->placeholderText(), "请输入手机号");
}

TEST_F(PhoneEditWidgetTest, FrameTurnsWhiteWhileTheNumberHasTheFocus)
{
    auto *frame = m_phone->findChild<QFrame *>("phoneEditWidgetFrame");
    ASSERT_NE(frame, nullptr);
    // Qt hands keyboard focus to a widget only in the active window, so without this wait the
    // focus steps below could time out.
    m_window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window.get()));
    // Activating the window may already have put the focus into the field, so the test first
    // brings it to a known unfocused state.
    m_phone->phoneLineEdit()->clearFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_phone->focused(); }));
    EXPECT_TRUE(frame->styleSheet().contains("border: 1px solid #343740;"));

    QSignalSpy focused(m_phone, &PhoneEditWidget::focusedChanged);
    m_phone->phoneLineEdit()->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(qovtest::waitUntil([&] { return m_phone->focused(); }));
    EXPECT_TRUE(frame->styleSheet().contains("border: 1px solid #FFF;"));
    m_phone->phoneLineEdit()->clearFocus();
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_phone->focused(); }));
    EXPECT_TRUE(frame->styleSheet().contains("border: 1px solid #343740;"));
    // One signal for gaining the focus and one for losing it. The lower bound tolerates additional
    // ones.
    EXPECT_GE(focused.count(), 2);
}

TEST_F(PhoneEditWidgetTest, ChoosingInTheMenuReportsTheCodeAndClosesIt)
{
    QSignalSpy changed(m_phone, &PhoneEditWidget::areaCodeChanged);
    // Setting the code from the program moves the control but sends no areaCodeChanged. The single
    // signal counted at the end therefore comes from the choice in the menu.
    m_phone->setAreaCode("1");
    EXPECT_EQ(m_control->code(), "1");
    EXPECT_EQ(changed.count(), 0);

    QTest::mousePress(m_control, Qt::LeftButton, {}, QPoint(10, 10));
    // The QPointer turns null when the menu is destroyed, which is how its end is checked further
    // down.
    QPointer<AreaCodeMenuWidget> menu = openMenu();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(m_control->checked());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // Below the control, at its left edge.
    const QPoint below = m_control->mapToGlobal(QPoint(0, m_control->height() + 1));
    EXPECT_EQ(menu->pos(), below);
    // The overlay handle sits inside the top and bottom bars at the right edge.
    auto *handle = menu->findChild<AreaCodeMenuVScrollBar *>();
    ASSERT_NE(handle, nullptr);
    // Starting 10 from the right edge and 8 wide, the handle leaves 2 pixels free there. It starts
    // at 10 and is 21 shorter than the menu, so 11 pixels stay free below: a menu 200 high has a
    // handle of 179.
    EXPECT_EQ(handle->geometry(), QRect(menu->width() - 10, 10, 8, menu->height() - 21));
    // Both rows of code 1 are marked.
    int marked = 0;
    for (AreaCodeItemWidget *row : menu->findChildren<AreaCodeItemWidget *>()) {
        // isHidden() tells whether the mark itself was hidden, whatever the state of its parents,
        // so the count does not depend on them being shown.
        if (!row->findChild<QWidget *>("indicatorLabel")->isHidden())
            ++marked;
    }
    EXPECT_EQ(marked, 2);

    AreaCodeItemWidget *sweden = rowOfCode(menu, "46");
    ASSERT_NE(sweden, nullptr);
    // The press alone makes the choice, with no release sent. The menu's delete is a deferred one,
    // so it is flushed before the null check.
    QTest::mousePress(sweden, Qt::LeftButton, {}, QPoint(20, 10));
    flushDeferredDeletes();
    EXPECT_TRUE(menu.isNull());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(m_phone->areaCode(), "46");
    EXPECT_EQ(m_control->code(), "46");
    EXPECT_FALSE(m_control->checked());
}

TEST_F(PhoneEditWidgetTest, PressOnTheControlWhileOpenOnlyClosesTheMenu)
{
    QTest::mousePress(m_control, Qt::LeftButton, {}, QPoint(10, 10));
    QPointer<AreaCodeMenuWidget> menu = openMenu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));

    // Through the window system, as the user's press would come.
    const QPoint global = m_control->mapToGlobal(QPoint(10, 10));
    QWindow *window = menu->windowHandle();
    // While a popup is open, Qt routes mouse presses to it, so the press goes to the menu's window
    // although the point lies on the control. The menu starts one pixel below the control, which
    // makes the mapped y negative, that is, outside the menu.
    QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {},
        m_window->windowHandle()->mapFromGlobal(global));
    flushDeferredDeletes();
    EXPECT_TRUE(menu.isNull());
    // If the press that closes the menu also reached the control as a fresh one, a second menu
    // would open at once and the user could never close it this way.
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_FALSE(m_control->checked());
}

TEST_F(PhoneEditWidgetTest, MenuGoesWithTheField)
{
    QTest::mousePress(m_control, Qt::LeftButton, {}, QPoint(10, 10));
    QPointer<AreaCodeMenuWidget> menu = openMenu();
    ASSERT_TRUE(menu);
    // Deferred deletes are deliberately not flushed here: the menu has to be gone as soon as the
    // field's destructor returns. Deleting the field also takes it out of m_window's children, so
    // the window does not delete it again.
    delete m_phone;
    m_phone = nullptr;
    EXPECT_TRUE(menu.isNull());
}

} // namespace
