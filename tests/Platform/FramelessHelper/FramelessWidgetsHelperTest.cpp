#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"

using Type = FramelessWidgetsHelper::SystemButtonType;

TEST(FramelessWidgetsHelperTest, OneObjectPerTopLevelWindow)
{
    QWidget window;
    auto *inner = new QWidget(&window);
    auto *deeper = new QWidget(inner);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(deeper);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->window(), &window);
    EXPECT_EQ(FramelessWidgetsHelper::get(&window), helper);
    EXPECT_EQ(FramelessWidgetsHelper::get(inner), helper);

    QObject plain;
    EXPECT_EQ(FramelessWidgetsHelper::get(&plain), nullptr);
    EXPECT_EQ(FramelessWidgetsHelper::get(nullptr), nullptr);
}

TEST(FramelessWidgetsHelperTest, ButtonTakesItsLatestKind)
{
    QWidget window;
    auto *maxButton = new QPushButton(&window);
    auto *closeButton = new QPushButton(&window);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(&window);
    helper->setSystemButton(maxButton, Type::Maximize);
    helper->setSystemButton(closeButton, Type::Close);
    helper->setSystemButton(nullptr, Type::Minimize);
    EXPECT_EQ(helper->systemButton(Type::Maximize), maxButton);
    EXPECT_EQ(helper->systemButton(Type::Close), closeButton);
    EXPECT_EQ(helper->systemButton(Type::Minimize), nullptr);

    helper->setSystemButton(maxButton, Type::Restore);
    EXPECT_EQ(helper->systemButton(Type::Restore), maxButton);
    EXPECT_EQ(helper->systemButton(Type::Maximize), nullptr);

    delete closeButton;
    EXPECT_EQ(helper->systemButton(Type::Close), nullptr);
}
