#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

// The shared logic, driven through the flat set, the one active on this platform.
namespace {

using Buttons = BaseWindowControlButtons;

// A top-level window holding a button set made with the parent-only constructor (or with
// the given buttons).
struct WindowWithSet
{
    explicit WindowWithSet(Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint)
    {
        window.setWindowFlags(flags);
        window.resize(320, 200);
        set = new WindowsWindowControlButtons(&window);
    }
    WindowWithSet(Buttons::WindowButtons buttons, Qt::WindowFlags flags)
    {
        window.setWindowFlags(flags);
        window.resize(320, 200);
        set = new WindowsWindowControlButtons(buttons, &window);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QWidget *button(Buttons::WindowButton kind) const { return set->getButton(kind); }

    QWidget window;
    WindowsWindowControlButtons *set = nullptr;
};

TEST(BaseWindowControlButtonsTest, BindsAtTheFirstShow)
{
    WindowWithSet w;
    EXPECT_EQ(w.set->workMode(), Buttons::LegacyMode);
    EXPECT_EQ(w.set->targetWindow(), nullptr);
    EXPECT_EQ(w.set->targetWindowHandle(), nullptr);
    ASSERT_TRUE(w.show());
    EXPECT_EQ(w.set->targetWindow(), &w.window);
    EXPECT_EQ(w.set->targetWindowHandle(), w.window.windowHandle());
    EXPECT_TRUE(w.set->isVisible());
}

TEST(BaseWindowControlButtonsTest, ButtonsFollowTheWindowFlags)
{
    struct Case
    {
        const char *name;
        Qt::WindowFlags flags;
        Buttons::WindowButtons expected;
    };
    const Qt::WindowFlags custom = Qt::Window | Qt::CustomizeWindowHint;
    const Case cases[] = {
        {"window", Qt::Window | Qt::FramelessWindowHint, Buttons::AllButtons},
        {"dialog", Qt::Dialog | Qt::FramelessWindowHint, Buttons::CloseButton},
        {"maximise hint", custom | Qt::WindowMaximizeButtonHint,
            Buttons::MinimizeButton | Buttons::MaximizeButton},
        {"minimise hint", custom | Qt::WindowMinimizeButtonHint,
            Buttons::MinimizeButton | Buttons::MaximizeButton},
        {"close hint", custom | Qt::WindowCloseButtonHint, Buttons::CloseButton},
        {"full-screen hint", custom | Qt::WindowFullscreenButtonHint, Buttons::MaximizeButton},
        {"close and minimise", custom | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint,
            Buttons::AllButtons},
        {"no hint", custom, Buttons::NoButtons},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WindowWithSet w(c.flags);
        ASSERT_TRUE(w.show());
        EXPECT_EQ(w.set->buttons(), c.expected);
        for (Buttons::WindowButton kind :
            {Buttons::CloseButton, Buttons::MinimizeButton, Buttons::MaximizeButton}) {
            SCOPED_TRACE(int(kind));
            const bool used = c.expected.testFlag(kind);
            EXPECT_EQ(w.button(kind)->isVisible(), used);
            EXPECT_EQ(w.button(kind)->isEnabled(), used);
        }
    }
}

TEST(BaseWindowControlButtonsTest, ExplicitButtonsAreKept)
{
    WindowWithSet w(
        Buttons::CloseButton | Buttons::MinimizeButton, Qt::Dialog | Qt::FramelessWindowHint);
    ASSERT_TRUE(w.show());
    EXPECT_EQ(w.set->buttons(), Buttons::CloseButton | Buttons::MinimizeButton);
    EXPECT_TRUE(w.button(Buttons::MinimizeButton)->isVisible());
    EXPECT_FALSE(w.button(Buttons::MaximizeButton)->isVisible());
}

TEST(BaseWindowControlButtonsTest, FixedSizeWindowCannotBeMaximised)
{
    WindowWithSet w(Buttons::CloseButton, Qt::Window | Qt::FramelessWindowHint);
    w.window.setFixedSize(300, 180);
    ASSERT_TRUE(w.show());
    w.set->setButtons(Buttons::AllButtons);
    EXPECT_TRUE(w.button(Buttons::MaximizeButton)->isVisible());
    EXPECT_FALSE(w.button(Buttons::MaximizeButton)->isEnabled());
    EXPECT_TRUE(w.button(Buttons::MinimizeButton)->isEnabled());
    EXPECT_TRUE(w.button(Buttons::CloseButton)->isEnabled());

    w.window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    w.set->setButtons(Buttons::MaximizeButton);
    w.set->setButtons(Buttons::AllButtons);
    EXPECT_TRUE(w.button(Buttons::MaximizeButton)->isEnabled());
}

TEST(BaseWindowControlButtonsTest, HiddenUnusedButtonsFollowTheSwitch)
{
    WindowWithSet w;
    ASSERT_TRUE(w.show());
    w.set->setHideNotUsedButtons(false);
    w.set->setButtons(Buttons::CloseButton);
    EXPECT_TRUE(w.button(Buttons::MinimizeButton)->isVisible());
    EXPECT_FALSE(w.button(Buttons::MinimizeButton)->isEnabled());
    w.set->setHideNotUsedButtons(true);
    w.set->syncButtonsVisibility();
    EXPECT_FALSE(w.button(Buttons::MinimizeButton)->isVisible());
}

TEST(BaseWindowControlButtonsTest, MaximiseTogglesAndMirrorsTheWindow)
{
    WindowWithSet w;
    ASSERT_TRUE(w.show());
    QWidget *zoom = w.button(Buttons::MaximizeButton);
    EXPECT_FALSE(w.set->isMaximizeButtonMaxmized());
    const QImage normalLook = zoom->grab().toImage();

    QTest::mouseClick(static_cast<QPushButton *>(zoom), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.window.isMaximized(); }));
    EXPECT_TRUE(w.set->isMaximizeButtonMaxmized());
    EXPECT_EQ(zoom->property("status").toString(), "max");
    // The restore image replaced the maximise image.
    EXPECT_NE(zoom->grab().toImage(), normalLook);

    QTest::mouseClick(static_cast<QPushButton *>(zoom), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil([&]() { return !w.window.isMaximized(); }));
    EXPECT_EQ(zoom->property("status").toString(), "normal");
    EXPECT_EQ(zoom->grab().toImage(), normalLook);
}

TEST(BaseWindowControlButtonsTest, MinimiseMinimisesTheWindow)
{
    WindowWithSet w;
    ASSERT_TRUE(w.show());
    QTest::mouseClick(
        static_cast<QPushButton *>(w.button(Buttons::MinimizeButton)), Qt::LeftButton);
    EXPECT_TRUE(qovtest::waitUntil([&]() { return w.window.isMinimized(); }));
}

TEST(BaseWindowControlButtonsTest, CloseEmitsBeforeTheWindowClosesOnce)
{
    WindowWithSet w;
    ASSERT_TRUE(w.show());
    // Binding again must not wire the button twice.
    w.set->bindWindow(&w.window);
    int emitted = 0;
    bool visibleAtSignal = false;
    QObject::connect(w.set, &Buttons::closeClicked, &w.window, [&]() {
        ++emitted;
        visibleAtSignal = w.window.isVisible();
    });
    QTest::mouseClick(static_cast<QPushButton *>(w.button(Buttons::CloseButton)), Qt::LeftButton);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(visibleAtSignal);
    EXPECT_FALSE(w.window.isVisible());
}

TEST(BaseWindowControlButtonsTest, FramelessHelperModeDeclaresTheButtons)
{
    using Type = FramelessWidgetsHelper::SystemButtonType;
    WindowWithSet w;
    w.set->setWorkMode(Buttons::FramelessHelperMode);
    LogCapture log;
    ASSERT_TRUE(w.show());
    EXPECT_EQ(log.count(QtCriticalMsg), 0);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(&w.window);
    EXPECT_EQ(w.set->framelessHelper(), helper);
    EXPECT_EQ(helper->systemButton(Type::Minimize), w.button(Buttons::MinimizeButton));
    EXPECT_EQ(helper->systemButton(Type::Maximize), w.button(Buttons::MaximizeButton));
    EXPECT_EQ(helper->systemButton(Type::Close), w.button(Buttons::CloseButton));

    w.window.showMaximized();
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.set->isMaximizeButtonMaxmized(); }));
    EXPECT_EQ(helper->systemButton(Type::Restore), w.button(Buttons::MaximizeButton));
    EXPECT_EQ(helper->systemButton(Type::Maximize), nullptr);
}

TEST(BaseWindowControlButtonsTest, LegacyModeDeclaresNothing)
{
    WindowWithSet w;
    ASSERT_TRUE(w.show());
    EXPECT_EQ(w.set->framelessHelper(), nullptr);
    EXPECT_EQ(w.window.findChild<FramelessWidgetsHelper *>(), nullptr);
}

TEST(BaseWindowControlButtonsTest, WrongRegistrationOnlyReports)
{
    WindowWithSet w;
    LogCapture log;
    w.set->registerFramelessHelper(nullptr);
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"helper\""));
    EXPECT_TRUE(log.contains("!!A_ASSERT failed: \"workMode() == FramelessHelperMode\""));
    EXPECT_EQ(w.set->framelessHelper(), nullptr);
}

TEST(BaseWindowControlButtonsTest, DisabledSetNeverBinds)
{
    WindowWithSet w;
    w.set->setWorkMode(Buttons::Disabled);
    EXPECT_TRUE(w.set->isDisabled());
    ASSERT_TRUE(w.show());
    EXPECT_EQ(w.set->targetWindow(), nullptr);
    w.set->bindWindow(&w.window);
    EXPECT_EQ(w.set->targetWindow(), nullptr);
}

TEST(BaseWindowControlButtonsTest, OnlyTheThreeKindsHaveButtons)
{
    WindowWithSet w;
    EXPECT_EQ(w.set->getButton(Buttons::NoButtons), nullptr);
    EXPECT_EQ(w.set->getButton(Buttons::AllButtons), nullptr);
    EXPECT_NE(w.set->getButton(Buttons::CloseButton), nullptr);
}

} // namespace
