/*
 * Exercises the lazily filled pixmap cache of a widget through a subclass that counts how often it
 * is asked to draw. The pixmap is drawn at the first get and reused until it is marked dirty,
 * cleared, or dropped by the ratio signal of the widget's detector.
 */
#include <gtest/gtest.h>

// Both caches in one file: ours lives in its own namespace.
#include <QPixmapCache>

#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "Base/UIKit/Image/QPixmapCache.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace {

class CountingCache : public qov::QPixmapCache
{
public:
    using qov::QPixmapCache::QPixmapCache;

    // Draws an 8 × 8 logical square: at ratio 1.5 the pixmap gets 12 × 12 device pixels and is
    // then tagged 1.5, so its logical size stays 8 × 8.
    QPixmap generateCache(double devicePixelRatio) const override
    {
        ++calls;
        ratios << devicePixelRatio;
        QPixmap pixmap(QSize(8, 8) * devicePixelRatio);
        pixmap.setDevicePixelRatio(devicePixelRatio);
        pixmap.fill(Qt::magenta);
        return pixmap;
    }

    // Mutable, since the const override has to record its calls.
    mutable int calls = 0;
    mutable QList<double> ratios;
};

class QPixmapCacheDprTest : public ::testing::Test
{
protected:
    // Declared before the cache that points to it, so it is built first and destroyed last.
    QWidget m_widget;
    CountingCache m_cache {&m_widget};
};

TEST_F(QPixmapCacheDprTest, GeneratesOncePerRatioUntilDirty)
{
    const QPixmap *first = m_cache.get();
    const QPixmap *again = m_cache.get();
    EXPECT_EQ(m_cache.calls, 1);
    EXPECT_EQ(first, again);
    ASSERT_EQ(m_cache.ratios.size(), 1);
    EXPECT_DOUBLE_EQ(m_cache.ratios.first(), m_widget.devicePixelRatio());
    EXPECT_DOUBLE_EQ(first->devicePixelRatio(), m_widget.devicePixelRatio());

    m_cache.setDirty();
    m_cache.get();
    m_cache.get();
    EXPECT_EQ(m_cache.calls, 2);

    m_cache.clearCache();
    m_cache.get();
    EXPECT_EQ(m_cache.calls, 3);
}

// A move to a screen of another ratio drops the pixmap; the next get draws it again.
TEST_F(QPixmapCacheDprTest, RatioChangeDropsThePixmap)
{
    m_cache.get();
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&m_widget);
    ASSERT_NE(detector, nullptr);
    emit detector->devicePixelRatioChanged(3.0, m_widget.screen());
    EXPECT_EQ(m_cache.calls, 1);
    m_cache.get();
    EXPECT_EQ(m_cache.calls, 2);
}

TEST_F(QPixmapCacheDprTest, SharesTheWidgetsDetector)
{
    // The fixture's cache already watches this widget, so a count of one shows that both use the
    // same detector.
    CountingCache second(&m_widget);
    EXPECT_EQ(m_widget.findChildren<WidgetDprChangeDetector *>().size(), 1);
}

TEST_F(QPixmapCacheDprTest, DetectorSignalAfterTheCacheIsGoneIsHarmless)
{
    QWidget widget;
    {
        // The inner scope ends the cache while the widget and its detector live on.
        CountingCache cache(&widget);
        cache.get();
    }
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&widget);
    emit detector->devicePixelRatioChanged(2.0, widget.screen());
    SUCCEED();
}

TEST_F(QPixmapCacheDprTest, ToolkitCacheStillUsable)
{
    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::cyan);
    ASSERT_TRUE(::QPixmapCache::insert(QStringLiteral("qov-test-key"), pixmap));
    QPixmap found;
    EXPECT_TRUE(::QPixmapCache::find(QStringLiteral("qov-test-key"), &found));
    ::QPixmapCache::remove(QStringLiteral("qov-test-key"));
}

} // namespace
