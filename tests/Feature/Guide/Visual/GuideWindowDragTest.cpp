// The frameless windows of the feedback and the guides move when their handle is dragged:
// the report's title strip, the intro's picture frame and the tour offer's top strip. Only an
// X server places windows, so these run under xcb alone (the kit's own tests cover the move
// offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <functional>

#include "Feature/Feedback/FeedbackManager.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "Feature/Guide/Newbie/NewbieGuideManager.h"
#include "Feature/Guide/Newbie/NewbieGuidePage.h"
#include "Feature/Guide/Rookie/GuideEntranceHintDialog.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

constexpr QPoint kOffset(40, 30);

struct DragCase
{
    const char *name;
    // Shows the window and returns it; the handle is its child of that object name.
    std::function<QWidget *()> open;
    const char *handle;
};

NewbieGuidePage *openIntro()
{
    NewbieGuideManager::instance()->showGuide();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *page = qobject_cast<NewbieGuidePage *>(widget))
            return page;
    }
    return nullptr;
}

class GuideWindowDragTest : public ::testing::TestWithParam<DragCase>
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "window positions need an X server";
        ASSERT_TRUE(m_home.isValid());
    }

    TempHome m_home;
};

TEST_P(GuideWindowDragTest, DraggingTheHandleMovesTheWindow)
{
    const DragCase &c = GetParam();
    QWidget *window = c.open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto *handle = window->findChild<QWidget *>(QLatin1String(c.handle));
    ASSERT_NE(handle, nullptr) << c.handle;
    const QPoint before = window->pos();
    // Real pointer events: a synthetic press grabs nothing on the X server, so the moves
    // after it would not reach the handle.
    const QPoint centre(handle->width() / 2, handle->height() / 2);
    const QPoint start = handle->mapToGlobal(centre);
    const QPoint end = start + kOffset;
    const QStringList steps = {QStringLiteral("mousemove"), QString::number(start.x()),
        QString::number(start.y()), QStringLiteral("mousedown"), QStringLiteral("1"),
        QStringLiteral("mousemove"), QString::number(start.x() + 5), QString::number(start.y() + 5),
        QStringLiteral("mousemove"), QString::number(end.x()), QString::number(end.y()),
        QStringLiteral("mouseup"), QStringLiteral("1")};
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), steps);
    ASSERT_TRUE(xdotool.waitForStarted()) << "xdotool (Debian package xdotool) is missing";

    ASSERT_TRUE(qovtest::waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }));
    // The handle's point under the pointer follows it to the end of the drag.
    EXPECT_TRUE(qovtest::waitUntil([&] { return handle->mapToGlobal(centre) == end; }))
        << "moved by (" << (window->pos() - before).x() << ", " << (window->pos() - before).y()
        << ")";
    window->close();
}

INSTANTIATE_TEST_SUITE_P(Windows, GuideWindowDragTest,
    ::testing::Values(DragCase {"Feedback",
                          [] {
                              FeedbackManager::instance()->showFeedbackDialog();
                              return static_cast<QWidget *>(FeedbackManager::instance()->dialog());
                          },
                          "topMoveableWid"},
        DragCase {"Intro", [] { return static_cast<QWidget *>(openIntro()); }, "contentFrame"},
        DragCase {"Offer",
            [] {
                auto *offer = new GuideEntranceHintDialog;
                offer->setTitle(QStringLiteral("还是新手？"));
                offer->move(200, 150);
                offer->show();
                return static_cast<QWidget *>(offer);
            },
            "topWidget"}),
    [](const ::testing::TestParamInfo<DragCase> &info) { return std::string(info.param.name); });

} // namespace
