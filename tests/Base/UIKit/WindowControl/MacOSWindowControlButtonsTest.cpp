#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "Base/UIKit/WindowControl/MacOSWindowControlButtons.h"
#include "Component/AppInfo/AppInfo.h"
#include "support/QtWaiters.h"

namespace {

using Buttons = BaseWindowControlButtons;

const Buttons::WindowButton kKinds[]
    = {Buttons::CloseButton, Buttons::MinimizeButton, Buttons::MaximizeButton};

// A top-level window with a round set, forced active as the dialogs of this program do.
struct WindowWithForcedSet
{
    WindowWithForcedSet()
    {
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(100, 100, 320, 200);
        set = new MacOSWindowControlButtons(&window);
        set->setForceLegacyMode(true);
    }

    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }

    QPushButton *button(Buttons::WindowButton kind) const
    {
        return static_cast<QPushButton *>(set->getButton(kind));
    }

    QWidget window;
    MacOSWindowControlButtons *set = nullptr;
};

// The colour at the centre of a button: the fill of its round image.
QRgb centreColour(QWidget *button)
{
    const QImage image = button->grab().toImage();
    return image.pixel(image.width() / 2, image.height() / 2);
}

TEST(MacOSWindowControlButtonsTest, InactiveWithoutButtonsOnThisSystem)
{
    ASSERT_FALSE(AppInfo::isMacOSOlderThanBigSur());
    QWidget window;
    auto *set = new MacOSWindowControlButtons(&window);
    EXPECT_EQ(set->determineWorkMode(), Buttons::Disabled);
    EXPECT_TRUE(set->isDisabled());
    EXPECT_EQ(set->buttons(), Buttons::NoButtons);
    EXPECT_FALSE(set->hideNotUsedButtons());
    for (Buttons::WindowButton kind : kKinds) {
        EXPECT_FALSE(set->getButton(kind)->isHidden());
        EXPECT_FALSE(set->getButton(kind)->isEnabled());
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(set->isVisible());
    EXPECT_EQ(set->targetWindow(), nullptr);
}

TEST(MacOSWindowControlButtonsTest, FormOfRoundButtons)
{
    QWidget window;
    auto *set = new MacOSWindowControlButtons(Buttons::AllButtons, &window);
    EXPECT_EQ(set->objectName(), "MacOSWindowControlButtons");
    EXPECT_EQ(set->size(), QSize(139, 46));
    EXPECT_EQ(set->styleSheet(),
        "#MacOSWindowControlButtons {\nbackground: transparent;\n}\nQPushButton {\nborder: "
        "none;\nheight: 12px;\nwidth: 12px;\n}");
    auto *mainLayout = set->findChild<QHBoxLayout *>("mainLayout");
    ASSERT_NE(mainLayout, nullptr);
    EXPECT_EQ(mainLayout->spacing(), 8);
    const QMargins margins = mainLayout->contentsMargins();
    EXPECT_EQ(margins.left(), 8);
    EXPECT_EQ(margins.top(), 8);
    EXPECT_EQ(margins.bottom(), 8);
    EXPECT_EQ(mainLayout->indexOf(set->getButton(Buttons::CloseButton)), 0);
    EXPECT_EQ(mainLayout->indexOf(set->getButton(Buttons::MinimizeButton)), 1);
    EXPECT_EQ(mainLayout->indexOf(set->getButton(Buttons::MaximizeButton)), 2);

    const QString folder = ":/res/Base/UIKit/WindowControl/macOS/";
    EXPECT_EQ(set->getButton(Buttons::CloseButton)->objectName(), "closeButton");
    EXPECT_EQ(set->getButton(Buttons::MinimizeButton)->objectName(), "minButton");
    EXPECT_EQ(set->getButton(Buttons::MaximizeButton)->objectName(), "maxButton");
    EXPECT_EQ(set->getButton(Buttons::CloseButton)->styleSheet(),
        "#closeButton {\n\timage: url(" + folder
            + "close_normal.svg);\n}\n\n"
              "#closeButton:hover {\n\timage: url("
            + folder
            + "close_hover.svg);\n}\n\n"
              "#closeButton:pressed {\n\timage: url("
            + folder
            + "close_press.svg);\n}\n\n"
              "#closeButton[windowNotActive=\"true\"] {\n\timage: url("
            + folder
            + "nofocus.svg);\n}\n\n"
              "#closeButton:disabled {\n\timage: url("
            + folder + "disabled.svg);\n}");
    EXPECT_TRUE(set->getButton(Buttons::MaximizeButton)
                    ->styleSheet()
                    .startsWith("#maxButton {\n\timage: url(" + folder + "max_normal.svg);"));
}

TEST(MacOSWindowControlButtonsTest, ForcedSetShowsAllButtonsAndKeepsUnusedOnesInPlace)
{
    WindowWithForcedSet w;
    EXPECT_EQ(w.set->workMode(), Buttons::LegacyMode);
    EXPECT_EQ(w.set->buttons(), Buttons::AllButtons);
    ASSERT_TRUE(w.show());
    EXPECT_TRUE(w.set->isVisible());
    EXPECT_EQ(w.set->targetWindow(), &w.window);

    // The sign-in dialogs keep only the close button.
    w.set->setButtons(Buttons::CloseButton);
    EXPECT_TRUE(w.button(Buttons::CloseButton)->isEnabled());
    for (Buttons::WindowButton kind : {Buttons::MinimizeButton, Buttons::MaximizeButton}) {
        EXPECT_TRUE(w.button(kind)->isVisible());
        EXPECT_FALSE(w.button(kind)->isEnabled());
    }
    EXPECT_EQ(centreColour(w.button(Buttons::MinimizeButton)), QColor("#343740").rgb());
    EXPECT_EQ(centreColour(w.button(Buttons::CloseButton)), QColor("#EE6A5F").rgb());

    // Switching back only stops future bindings.
    w.set->setForceLegacyMode(false);
    EXPECT_TRUE(w.set->isDisabled());
    EXPECT_TRUE(w.set->isVisible());
    EXPECT_EQ(w.set->buttons(), Buttons::CloseButton);
}

TEST(MacOSWindowControlButtonsTest, MarginModes)
{
    QWidget window;
    auto *set = new MacOSWindowControlButtons(&window);
    auto *mainLayout = set->findChild<QHBoxLayout *>("mainLayout");
    set->setMarginMode(MacOSWindowControlButtons::NoMargin);
    EXPECT_EQ(mainLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    set->setMarginMode(static_cast<MacOSWindowControlButtons::MarginMode>(3));
    EXPECT_EQ(mainLayout->contentsMargins(), QMargins(8, 8, 0, 8));
}

TEST(MacOSWindowControlButtonsTest, MaximiseGoesFullScreenAndTheSetStepsAside)
{
    WindowWithForcedSet w;
    ASSERT_TRUE(w.show());
    QTest::mouseClick(w.button(Buttons::MaximizeButton), Qt::LeftButton);
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.window.isFullScreen(); }));
    EXPECT_FALSE(w.set->isVisible());
    EXPECT_TRUE(w.set->isMaximizeButtonMaxmized());

    w.window.showNormal();
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.set->isVisible(); }));
    EXPECT_FALSE(w.window.isFullScreen());
    EXPECT_FALSE(w.set->isMaximizeButtonMaxmized());
}

TEST(MacOSWindowControlButtonsTest, InactiveWindowShowsTheNoFocusImage)
{
    WindowWithForcedSet w;
    w.set->setButtons(Buttons::CloseButton | Buttons::MinimizeButton);
    ASSERT_TRUE(w.show());
    w.window.activateWindow();
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.window.windowHandle()->isActive(); }));

    QWidget other;
    other.setGeometry(500, 100, 100, 100);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    other.activateWindow();
    ASSERT_TRUE(qovtest::waitUntil([&]() { return !w.window.windowHandle()->isActive(); }));

    const QRgb noFocus = QColor("#4A4D56").rgb();
    for (Buttons::WindowButton kind : kKinds)
        EXPECT_TRUE(w.button(kind)->property("windowNotActive").toBool());
    EXPECT_EQ(centreColour(w.button(Buttons::CloseButton)), noFocus);
    EXPECT_EQ(centreColour(w.button(Buttons::MinimizeButton)), noFocus);
    // A disabled button keeps its disabled image, whose rule comes last.
    EXPECT_EQ(centreColour(w.button(Buttons::MaximizeButton)), QColor("#343740").rgb());

    w.window.activateWindow();
    ASSERT_TRUE(qovtest::waitUntil([&]() { return w.window.windowHandle()->isActive(); }));
    EXPECT_FALSE(w.button(Buttons::CloseButton)->property("windowNotActive").toBool());
    EXPECT_EQ(centreColour(w.button(Buttons::CloseButton)), QColor("#EE6A5F").rgb());
    EXPECT_EQ(centreColour(w.button(Buttons::MinimizeButton)), QColor("#F5BE4F").rgb());
}

TEST(MacOSWindowControlButtonsTest, LooksOfTheRoundSet)
{
    WindowWithForcedSet w;
    EXPECT_EQ(w.set->maximizeStateBase(), Qt::WindowFullScreen);
    QWidget *maxButton = w.set->getButton(Buttons::MaximizeButton);
    EXPECT_EQ(w.set->maxButtonStyleProvider(maxButton), maxButton);
}

} // namespace
