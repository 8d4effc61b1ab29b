/*
 * Checks how the movable handle paints its style sheet background and how fakeNativeFrame() writes
 * a border into a frame's style sheet. The expected block is rebuilt here from the same colour
 * function and compared as exact text, so spacing and order count. The other tests cover repeated
 * calls, a frame without a name, and wrong arguments, with the captured log showing what was
 * reported.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QImage>
#include <QRegularExpression>
#include <QWidget>

#include "Base/UIKit/Movable/MovableWidgetHelper.h"
#include "Platform/FramelessHelper/Utils.h"
#include "support/LogCapture.h"

namespace {

// Opens and closes the generated block, which lets the tests find and count it within a longer
// style sheet.
const QString kMarker
    = QStringLiteral("MovableWidgetHelperNS::MovableWidgetHelper::fakeNativeFrame");

// The block holds two rules, one for the active and one for the inactive window. Both select by
// object name, so for "contentFrame" they begin with #contentFrame.
QString expectedBlock(const QString &name)
{
    const QString active = FramelessHelper::Utils::getFrameBorderColor(true).name();
    const QString inactive = FramelessHelper::Utils::getFrameBorderColor(false).name();
    return "/*" + kMarker + " begin*/#" + name + " {    border: 1px " + active + "}#" + name
        + ":!active {    border: 1px " + inactive + "}/*" + kMarker + " end*/";
}

TEST(MovableWidgetHelperTest, PaintsItsStyleSheetBackground)
{
    QWidget window;
    auto *topbar = new MovableWidgetHelper(&window);
    topbar->setObjectName("topbar");
    topbar->setStyleSheet("#topbar{\nbackground: #343740;\n}");
    topbar->resize(60, 32);
    const QImage image = topbar->grab().toImage();
    // The middle is taken from the image, not the widget, because a grab is scaled by the device
    // pixel ratio: at 2 the 60 by 32 widget gives 120 by 64 pixels, with its centre at (60, 32).
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor("#343740"));
}

TEST(MovableWidgetHelperTest, FakeNativeFrameAppendsOneBlockForTheNamedFrame)
{
    QWidget window;
    auto *frame = new QFrame(&window);
    frame->setObjectName("contentFrame");
    const QString own = "#contentFrame{background: #292C32;}";
    frame->setStyleSheet(own);

    LogCapture log;
    MovableWidgetHelper::fakeNativeFrame(&window, frame);
    EXPECT_EQ(frame->styleSheet(), own + expectedBlock("contentFrame"));
    EXPECT_TRUE(FramelessHelper::Utils::getFrameBorderColor(true).name().contains(
        QRegularExpression("^#[0-9a-f]{6}$")));

    // A repeated call must not add a second block.
    MovableWidgetHelper::fakeNativeFrame(&window, frame);
    EXPECT_EQ(frame->styleSheet().count(kMarker + " begin"), 1);
    EXPECT_EQ(log.count(QtWarningMsg) + log.count(QtCriticalMsg), 0);
}

TEST(MovableWidgetHelperTest, FakeNativeFrameNamesAnUnnamedFrame)
{
    QWidget window;
    auto *frame = new QFrame(&window);
    LogCapture log;
    MovableWidgetHelper::fakeNativeFrame(&window, frame);

    // The digits are not known in advance, so the name is read back and used for the checks that
    // follow.
    const QString name = frame->objectName();
    EXPECT_TRUE(QRegularExpression("^contentFrame_[0-9]+$").match(name).hasMatch())
        << name.toStdString();
    EXPECT_TRUE(log.contains(
        "fakeNativeFrame: contentFrame has no objectName. Renamed to \"" + name + "\""));
    EXPECT_EQ(frame->styleSheet(), expectedBlock(name));
}

TEST(MovableWidgetHelperTest, FakeNativeFrameReportsWrongArgumentsWithoutCrashing)
{
    QWidget window;
    QWidget other;
    auto *foreign = new QFrame(&other);
    foreign->setObjectName("fakeFrame");
    {
        LogCapture log;
        MovableWidgetHelper::fakeNativeFrame(&window, foreign);
        EXPECT_TRUE(log.contains("contentFrame->parent() == window"));
        // Still framed: only the check failed.
        EXPECT_TRUE(foreign->styleSheet().contains(kMarker));
    }
    {
        // A fresh capture, so the count does not include messages of the previous call.
        LogCapture log;
        MovableWidgetHelper::fakeNativeFrame(nullptr, nullptr);
        EXPECT_EQ(log.count(QtCriticalMsg), 2); // "window" and "contentFrame"
    }
}

} // namespace
