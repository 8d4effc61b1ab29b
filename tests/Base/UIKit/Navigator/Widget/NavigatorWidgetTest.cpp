#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "Base/UIKit/Navigator/Navigator.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace {

// Counts the key presses that reach it.
class KeySink : public QWidget
{
public:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++m_keys;
        QWidget::keyPressEvent(event);
    }
    int m_keys = 0;
};

} // namespace

TEST(NavigatorWidgetTest, UnhandledKeysStopAtThePage)
{
    KeySink outer;
    auto *page = new NavigatorWidget(&outer);
    auto *inner = new QWidget(page);
    outer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));

    QTest::keyClick(inner, Qt::Key_A);
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EQ(outer.m_keys, 0);

    // The same child without a page in between lets the key through.
    auto *plain = new QWidget(&outer);
    QTest::keyClick(plain, Qt::Key_A);
    EXPECT_EQ(outer.m_keys, 1);
}

TEST(NavigatorWidgetTest, SilentCloseMarksClosesAndLeavesTheStack)
{
    NavigatorWidget page;
    EXPECT_EQ(page.dprChangeDetector(), WidgetDprChangeDetector::get(&page));
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    bool onStack = false;
    for (const QPointer<QWidget> &entry : Navigator::instance()->widgets())
        onStack = onStack || entry.data() == &page;
    EXPECT_TRUE(onStack);

    page.silentClose();
    EXPECT_TRUE(page.isSilentClosed());
    EXPECT_FALSE(page.isVisible());
    for (const QPointer<QWidget> &entry : Navigator::instance()->widgets())
        EXPECT_NE(entry.data(), &page);
}
