#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Platform/FramelessHelper/FramelessWidgetsHelper.h"
#include "Platform/FramelessHelper/Utils.h"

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

TEST(FramelessWidgetsHelperTest, ContentIntoTitleBarAndBlurAreWindowSettings)
{
    QWidget window(nullptr, Qt::Dialog);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(&window);
    EXPECT_FALSE(helper->isContentExtendedIntoTitleBar());
    EXPECT_FALSE(helper->isBlurBehindWindowEnabled());

    helper->extendsContentIntoTitleBar();
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.windowType(), Qt::Dialog);
    helper->setBlurBehindWindowEnabled(true);
    EXPECT_TRUE(helper->isBlurBehindWindowEnabled());

    helper->extendsContentIntoTitleBar(false);
    EXPECT_FALSE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(helper->isContentExtendedIntoTitleBar());
}

namespace {

// A frameless window whose top strip is its title bar: a label that leaves presses to the
// bar, and a button declared hit-test visible.
struct TitledWindow
{
    TitledWindow()
    {
        window.setGeometry(40, 50, 240, 160);
        titleBar = new QWidget(&window);
        titleBar->setGeometry(0, 0, 240, 32);
        auto *layout = new QHBoxLayout(titleBar);
        layout->setContentsMargins(0, 0, 0, 0);
        label = new QLabel(QStringLiteral("title"), titleBar);
        button = new QPushButton(titleBar);
        button->setFixedSize(32, 32);
        layout->addWidget(label);
        layout->addWidget(button);
        helper = FramelessWidgetsHelper::get(&window);
        helper->extendsContentIntoTitleBar();
        helper->setTitleBarWidget(titleBar);
        helper->setHitTestVisible(button);
        window.show();
    }

    // Press on target at its point, drag the mouse by offset through its half-way point,
    // release; the window's move.
    QPoint drag(QWidget *target, QPoint at, QPoint offset, Qt::MouseButton button = Qt::LeftButton)
    {
        const QPoint before = window.pos();
        const QPoint start = target->mapToGlobal(at);
        QTest::mousePress(target, button, {}, at);
        QTest::mouseMove(&window, window.mapFromGlobal(start + offset / 2));
        QTest::mouseMove(&window, window.mapFromGlobal(start + offset));
        QTest::mouseRelease(&window, button, {}, window.mapFromGlobal(start + offset));
        return window.pos() - before;
    }

    QWidget window;
    QWidget *titleBar = nullptr;
    QLabel *label = nullptr;
    QPushButton *button = nullptr;
    FramelessWidgetsHelper *helper = nullptr;
};

} // namespace

// offscreen has no window manager: the press-drag goes through the kit's manual move.
TEST(FramelessWidgetsHelperTest, TitleBarPressDragMovesTheWindow)
{
    TitledWindow titled;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&titled.window));
    QSignalSpy clicks(titled.button, &QPushButton::clicked);

    EXPECT_EQ(titled.drag(titled.titleBar, QPoint(100, 10), QPoint(30, 20)), QPoint(30, 20));
    // A child that leaves the press to the bar moves the window too.
    EXPECT_EQ(titled.drag(titled.label, QPoint(5, 5), QPoint(-10, 15)), QPoint(-10, 15));
    EXPECT_FALSE(FramelessHelper::Utils::isManualOperationActive());

    // The hit-test visible button keeps its click; other buttons and other places do not
    // move the window.
    EXPECT_EQ(titled.drag(titled.button, QPoint(16, 16), QPoint(25, 25)), QPoint());
    const QPoint before = titled.window.pos();
    QTest::mouseClick(titled.button, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(titled.window.pos(), before);
    EXPECT_EQ(
        titled.drag(titled.titleBar, QPoint(100, 10), QPoint(30, 20), Qt::RightButton), QPoint());
    EXPECT_EQ(titled.drag(&titled.window, QPoint(100, 100), QPoint(30, 20)), QPoint());

    titled.helper->setTitleBarWidget(nullptr);
    EXPECT_EQ(titled.drag(titled.titleBar, QPoint(100, 10), QPoint(30, 20)), QPoint());
    EXPECT_EQ(titled.helper->titleBarWidget(), nullptr);
}

// A window manager that carries the window grabs the mouse until the button goes up; started
// on a click already up, it would take the next click too, the second of a double click. So
// neither the press nor a drag within the drag distance starts a move.
TEST(FramelessWidgetsHelperTest, OnlyADragStartsTheMove)
{
    TitledWindow titled;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&titled.window));
    const QPoint before = titled.window.pos();
    const QPoint at(100, 10);
    const QPoint start = titled.titleBar->mapToGlobal(at);
    QTest::mousePress(titled.titleBar, Qt::LeftButton, {}, at);
    EXPECT_FALSE(FramelessHelper::Utils::isManualOperationActive());
    const QPoint near = start + QPoint(QApplication::startDragDistance() / 2, 0);
    QTest::mouseMove(&titled.window, titled.window.mapFromGlobal(near));
    EXPECT_FALSE(FramelessHelper::Utils::isManualOperationActive());
    QTest::mouseRelease(&titled.window, Qt::LeftButton, {}, titled.window.mapFromGlobal(near));
    EXPECT_EQ(titled.window.pos(), before);
}

// A hit-test visible widget that leaves its press to the bar (a label) still never starts a
// move.
TEST(FramelessWidgetsHelperTest, HitTestVisibleAreaNeverMoves)
{
    TitledWindow titled;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&titled.window));
    titled.helper->setHitTestVisible(titled.label);
    EXPECT_TRUE(titled.helper->isHitTestVisible(titled.label));
    EXPECT_EQ(titled.drag(titled.label, QPoint(5, 5), QPoint(25, 25)), QPoint());

    titled.helper->setHitTestVisible(titled.label, false);
    EXPECT_FALSE(titled.helper->isHitTestVisible(titled.label));
    EXPECT_EQ(titled.drag(titled.label, QPoint(5, 5), QPoint(25, 25)), QPoint(25, 25));
}

// The clicks go to the window, so the kit's press handling, Qt's double-click detection and
// the title bar's filter all run as for a user's double click.
TEST(FramelessWidgetsHelperTest, DoubleClicksOnHitTestVisibleWidgetsNeverReachTheTitleBar)
{
    QWidget window;
    window.setGeometry(40, 50, 240, 160);
    auto *bar = new MovableWidgetHelper(&window);
    bar->setGeometry(0, 0, 240, 32);
    auto *label = new QLabel(QStringLiteral("menu"), bar);
    label->setGeometry(0, 0, 80, 32);
    FramelessWidgetsHelper *helper = FramelessWidgetsHelper::get(&window);
    helper->extendsContentIntoTitleBar();
    helper->setTitleBarWidget(bar);
    helper->setHitTestVisible(label);
    bar->connectDoubleClickWithMaximize(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The label leaves its double click to the bar; being hit-test visible, it is still the
    // label's own.
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 16));
    EXPECT_FALSE(window.isMaximized());
    EXPECT_FALSE(FramelessHelper::Utils::isManualOperationActive());
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(160, 16));
    EXPECT_TRUE(window.isMaximized());
    EXPECT_FALSE(FramelessHelper::Utils::isManualOperationActive());

    helper->setHitTestVisible(label, false);
    QTest::mouseDClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(40, 16));
    EXPECT_FALSE(window.isMaximized());
}
