#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include "Base/Core/QWidget/QWidgetHelper.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

TEST(QWidgetHelperTest, ReplacesAWidgetInANestedLayout)
{
    QWidget form;
    auto *outer = new QVBoxLayout(&form);
    auto *inner = new QHBoxLayout;
    outer->addLayout(inner);
    QWidget *slot = new QLabel("old");
    inner->addWidget(slot);
    QPointer<QWidget> old = slot;
    auto *replacement = new QLabel("new");

    LogCapture log;
    QWidgetHelper::replaceUiWidget(slot, outer, replacement);
    EXPECT_EQ(slot, replacement);
    EXPECT_EQ(inner->indexOf(replacement), 0);
    EXPECT_EQ(log.count(QtCriticalMsg), 0);
    EXPECT_TRUE(qovtest::waitUntil([&] { return old.isNull(); }));
}

TEST(QWidgetHelperTest, AWidgetOutsideTheLayoutIsReportedAndStillReplaced)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    QWidget *slot = new QLabel("stray");
    QPointer<QWidget> old = slot;
    auto *replacement = new QLabel("new", &form);

    LogCapture log;
    QWidgetHelper::replaceUiWidget(slot, layout, replacement);
    EXPECT_EQ(slot, replacement);
    EXPECT_EQ(layout->indexOf(replacement), -1);
    ASSERT_EQ(log.count(QtCriticalMsg), 1);
    EXPECT_TRUE(log.messages(QtCriticalMsg).first().startsWith("!!A_ASSERT failed: \"item\""));
    EXPECT_TRUE(qovtest::waitUntil([&] { return old.isNull(); }));
}

} // namespace
