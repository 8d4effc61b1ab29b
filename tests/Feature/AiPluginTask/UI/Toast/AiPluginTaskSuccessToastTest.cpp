/*
 * Checks the toast that reports finished tasks: its form, its slide into the window, how long it
 * stays and when none is made. Most tests create a shown window, get a toast from the static
 * factory or by hand, and then read the toast's deletion timer and the position animation aimed at
 * it. Times and places are thus checked from the objects' settings, without waiting for them to
 * run. Only the test of self-deletion lets the timers run out.
 */
#include <gtest/gtest.h>

#include <QEasingCurve>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "Feature/AiPluginTask/UI/Toast/AiPluginTaskSuccessToast.h"
#include "Feature/Create/CreateManager.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// Shown at once, because a child toast can only be visible inside a visible window.
std::unique_ptr<QWidget> window(int width)
{
    auto parent = std::make_unique<QWidget>();
    parent->resize(width, 600);
    parent->show();
    return parent;
}

int deletionMs(const AiPluginTaskSuccessToast *toast)
{
    const auto *timer = toast->findChild<QTimer *>(QStringLiteral("deletionTimer"));
    // -1 stands for no pending deletion: the timer is missing, stopped or repeating. It cannot be
    // mistaken for a real interval.
    return timer && timer->isActive() && timer->isSingleShot() ? timer->interval() : -1;
}

// Searches the window's whole tree and picks the animation by its target, so several toasts in one
// window are told apart.
QPropertyAnimation *slideOf(const QWidget *parent, const AiPluginTaskSuccessToast *toast)
{
    for (auto *animation : parent->findChildren<QPropertyAnimation *>()) {
        if (animation->targetObject() == toast)
            return animation;
    }
    return nullptr;
}

} // namespace

TEST(AiPluginTaskSuccessToastTest, FormMatchesItsDesign)
{
    QWidget parent;
    AiPluginTaskSuccessToast toast(&parent);
    EXPECT_EQ(toast.objectName(), QStringLiteral("AiPluginTaskFinishToast"));
    EXPECT_TRUE(toast.testAttribute(Qt::WA_TranslucentBackground));
    // The flags equal the frameless hint alone, so no window bit is set and the toast stays a
    // child inside its parent.
    EXPECT_EQ(toast.windowFlags(), Qt::WindowFlags(Qt::FramelessWindowHint)) << "a frameless child";
    auto *image = toast.findChild<QLabel *>(QStringLiteral("imageLbl"));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(16, 16));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/res/Feature/AiPluginTask/finish.svg")));
    EXPECT_NE(toast.findChild<QWidget *>(QStringLiteral("widget"))->graphicsEffect(), nullptr);
    EXPECT_EQ(toast.label()->objectName(), QStringLiteral("label"));
}

TEST(AiPluginTaskSuccessToastTest, SlidesInFromAboveAndRestsBelowTheTopEdge)
{
    auto parent = window(1200);
    AiPluginTaskSuccessToast *toast = AiPluginTaskSuccessToast::toast(
        QStringLiteral("[干声转换]1个任务完成！"), 2500, parent.get());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->parentWidget(), parent.get());
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->label()->text(), QStringLiteral("[干声转换]1个任务完成！"));
    // Half the 1200-pixel window less one, minus half the toast's width.
    const int x = 599 - toast->width() / 2;
    EXPECT_EQ(toast->x(), x);

    QPropertyAnimation *slide = slideOf(parent.get(), toast);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->propertyName(), QByteArray("pos"));
    // Starts above the window's top edge, out of sight, and moves straight down, as x is the same
    // at both ends.
    EXPECT_EQ(slide->startValue().toPoint(), QPoint(x, -45));
    EXPECT_EQ(slide->endValue().toPoint(), QPoint(x, 46));
    EXPECT_EQ(slide->duration(), 600);
    EXPECT_EQ(slide->easingCurve().type(), QEasingCurve::OutElastic);
    // The 2500 ms asked for, less the 600 ms of the slide.
    EXPECT_EQ(deletionMs(toast), 1900);

    // The rest place of a 234 px wide toast.
    auto *fixed = new AiPluginTaskSuccessToast(parent.get());
    fixed->setFixedWidth(234);
    fixed->showAnimation(QStringLiteral("x"), 2500, parent.get());
    // 599 - 234 / 2 = 482.
    EXPECT_EQ(slideOf(parent.get(), fixed)->endValue().toPoint(), QPoint(482, 46));
}

TEST(AiPluginTaskSuccessToastTest, ShortDurationsStillOutlastTheSlide)
{
    auto parent = window(800);
    const struct
    {
        int asked;
        // The time asked for less 600, but at least 900: 1501 gives 901, while 1001 would give 401
        // and is raised to 900. Zero and negative times end at the same floor.
        int visibleMs;
    } cases[]
        = {{2500, 1900}, {1500, 900}, {1501, 901}, {1001, 900}, {1000, 900}, {0, 900}, {-50, 900}};
    for (const auto &c : cases) {
        AiPluginTaskSuccessToast *toast
            = AiPluginTaskSuccessToast::toast(QStringLiteral("done"), c.asked, parent.get());
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(deletionMs(toast), c.visibleMs) << c.asked;
        // Deleted by hand, so no toast is left over for the next case.
        delete toast;
    }
}

TEST(AiPluginTaskSuccessToastTest, DeletesItselfAndOverlapsOthers)
{
    auto parent = window(800);
    const QPointer<AiPluginTaskSuccessToast> first
        = AiPluginTaskSuccessToast::toast(QStringLiteral("one"), 1500, parent.get());
    const QPointer<AiPluginTaskSuccessToast> second
        = AiPluginTaskSuccessToast::toast(QStringLiteral("two"), 1500, parent.get());
    ASSERT_TRUE(first && second);
    // Both rest at the same height: a second toast covers the first and is not stacked below it.
    EXPECT_EQ(slideOf(parent.get(), first)->endValue().toPoint().y(),
        slideOf(parent.get(), second)->endValue().toPoint().y());
    EXPECT_TRUE(
        qovtest::waitUntilAllDestroyed(QList<QPointer<AiPluginTaskSuccessToast>>({first, second})));
}

TEST(AiPluginTaskSuccessToastTest, ShowMessageStaysWhereItIs)
{
    auto parent = window(800);
    auto *toast = new AiPluginTaskSuccessToast(parent.get());
    toast->move(10, 20);
    toast->showMessage(QStringLiteral("here"), 700, nullptr);
    EXPECT_EQ(toast->pos(), QPoint(10, 20));
    EXPECT_EQ(slideOf(parent.get(), toast), nullptr);
    // Without a slide the time is taken as it is: 700 is neither shortened by 600 nor raised to
    // 900.
    EXPECT_EQ(deletionMs(toast), 700);
    EXPECT_EQ(toast->label()->text(), QStringLiteral("here"));
    delete toast;
}

TEST(AiPluginTaskSuccessToastTest, NothingWithoutTextOrWindow)
{
    LogCapture log;
    // An empty text is turned down quietly, before the missing window can matter: nothing is
    // logged.
    EXPECT_EQ(AiPluginTaskSuccessToast::toast(QString(), 2500, nullptr), nullptr);
    EXPECT_TRUE(log.messages().isEmpty());

    // A precondition: with no main window there is nothing to fall back on when the parent passed
    // is null.
    ASSERT_EQ(CreateManager::instance()->getMainStudioWidget(), nullptr);
    // With a text but no window the call logs the failed assertion, then returns null and lets the
    // program go on.
    EXPECT_EQ(AiPluginTaskSuccessToast::toast(QStringLiteral("lost"), 2500, nullptr), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("!!A_ASSERT failed: \"parent\"")))
        << log.messages().join('\n').toStdString();
}
