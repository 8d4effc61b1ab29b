#include <gtest/gtest.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include "Base/UIKit/WindowControl/WindowsWindowControlButtons.h"

namespace {

using Buttons = BaseWindowControlButtons;

TEST(WindowsWindowControlButtonsTest, FormOfFlatButtons)
{
    QWidget window;
    auto *set = new WindowsWindowControlButtons(&window);
    EXPECT_EQ(set->objectName(), "WindowsWindowControlButtons");
    EXPECT_EQ(set->size(), QSize(84, 24));
    EXPECT_EQ(set->windowTitle(), "Form");
    const QString folder = ":/res/Base/UIKit/WindowControl/windows/";
    const auto rule = [&](const QString &selector, const QString &image) {
        return selector + "{\n    image: url(" + folder + image
            + ");\n    width: 24;\n    height: 24;\n}";
    };
    EXPECT_EQ(set->styleSheet(),
        ".QFrame{\nborder:none;\nbackground: transparent;\n}\nQPushButton {\nborder: none;\n}\n"
            + rule("#miniBtn", "win_min.svg") + "\n\n" + rule("#zoomBtn", "win_max.svg") + "\n\n"
            + rule("#zoomBtn[status=\"max\"]", "win_back_normal.svg") + "\n\n"
            + rule("#closeBtn", "win_close.svg"));

    auto *root = set->findChild<QFrame *>("winWindowControlButtonRootFrame");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->frameShape(), QFrame::NoFrame);
    auto *row = root->findChild<QHBoxLayout *>("horizontalLayout_2");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->spacing(), 4);
    const char *names[] = {"miniBtn", "zoomBtn", "closeBtn"};
    const Buttons::WindowButton kinds[]
        = {Buttons::MinimizeButton, Buttons::MaximizeButton, Buttons::CloseButton};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        auto *button = qobject_cast<QPushButton *>(set->getButton(kinds[i]));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->objectName(), names[i]);
        EXPECT_EQ(row->indexOf(button), i + 1);
        EXPECT_EQ(button->size(), QSize(24, 24));
        EXPECT_EQ(button->minimumSize(), button->maximumSize());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->isFlat());
        EXPECT_TRUE(button->text().isEmpty());
    }
    EXPECT_EQ(set->getButton(Buttons::MaximizeButton)->property("status").toString(), "normal");
    EXPECT_FALSE(set->isMaximizeButtonMaxmized());
}

// No round set serves here, so this one keeps frameless windows closable.
TEST(WindowsWindowControlButtonsTest, ActiveOnThisSystem)
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto *set = new WindowsWindowControlButtons(&window);
    EXPECT_EQ(set->determineWorkMode(), Buttons::LegacyMode);
    EXPECT_EQ(set->workMode(), Buttons::LegacyMode);
    EXPECT_TRUE(set->hideNotUsedButtons());
    EXPECT_EQ(set->buttons(), Buttons::AllButtons);

    set->setLegacyMode(true);
    EXPECT_TRUE(set->isLegacyMode());
    EXPECT_EQ(set->workMode(), Buttons::LegacyMode);

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(set->isVisible());
    for (Buttons::WindowButton kind :
        {Buttons::CloseButton, Buttons::MinimizeButton, Buttons::MaximizeButton}) {
        EXPECT_TRUE(set->getButton(kind)->isVisible());
        EXPECT_TRUE(set->getButton(kind)->isEnabled());
    }
}

TEST(WindowsWindowControlButtonsTest, LooksOfTheFlatSet)
{
    QWidget window;
    auto *set = new WindowsWindowControlButtons(Buttons::CloseButton, &window);
    EXPECT_EQ(set->buttons(), Buttons::CloseButton);
    EXPECT_EQ(set->maximizeStateBase(), Qt::WindowMaximized);
    EXPECT_EQ(set->maxButtonStyleProvider(set->getButton(Buttons::MaximizeButton)), set);
    EXPECT_TRUE(set->getButton(Buttons::MinimizeButton)->isHidden());
}

} // namespace
