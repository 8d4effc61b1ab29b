#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSplitterHandle>

#include "Base/UIKit/Cursor/CursorFactory.h"
#include "Base/UIKit/Splitter/CommonSplitter.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

namespace {

using Kind = CursorFactory::QovCustomCursors;

// Same picture, same ratio, same hot spot as the kit cursor of the kind at the ratio.
::testing::AssertionResult isKitCursor(const QCursor &cursor, Kind kind, double ratio)
{
    const QCursor expected = CursorFactory::cursorFactory(kind, ratio);
    if (cursor.shape() != Qt::BitmapCursor)
        return ::testing::AssertionFailure() << "shape " << cursor.shape();
    if (cursor.pixmap().devicePixelRatio() != ratio)
        return ::testing::AssertionFailure() << "ratio " << cursor.pixmap().devicePixelRatio();
    if (cursor.hotSpot() != expected.hotSpot())
        return ::testing::AssertionFailure() << "hot spot";
    if (cursor.pixmap().toImage() != expected.pixmap().toImage())
        return ::testing::AssertionFailure() << "picture";
    return ::testing::AssertionSuccess();
}

class CommonSplitterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            m_splitter.addWidget(new QLabel(QString::number(i)));
    }

    double ratio() const { return m_splitter.devicePixelRatio(); }

    CommonSplitter m_splitter;
};

TEST(CommonSplitterConstructionTest, DefaultsToHorizontalAndKeepsItsDetector)
{
    CommonSplitter splitter;
    EXPECT_EQ(splitter.orientation(), Qt::Horizontal);
    CommonSplitter vertical(Qt::Vertical);
    EXPECT_EQ(vertical.orientation(), Qt::Vertical);
    // The splitter asked for its detector once; asking again finds the same one.
    const auto detectors = splitter.findChildren<WidgetDprChangeDetector *>();
    ASSERT_EQ(detectors.size(), 1);
    EXPECT_EQ(WidgetDprChangeDetector::get(&splitter), detectors.first());
}

TEST_F(CommonSplitterTest, HandlesCarryTheSplitCursorFromBirth)
{
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(isKitCursor(m_splitter.handle(i)->cursor(), Kind::SplitHor, ratio())) << i;
}

TEST_F(CommonSplitterTest, OrientationChangeKeepsTheKitCursors)
{
    m_splitter.qovSetOrientation(Qt::Vertical);
    EXPECT_EQ(m_splitter.orientation(), Qt::Vertical);
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(isKitCursor(m_splitter.handle(i)->cursor(), Kind::SplitVer, ratio())) << i;

    // A new handle made later follows the current orientation.
    m_splitter.addWidget(new QLabel("3"));
    EXPECT_TRUE(isKitCursor(m_splitter.handle(3)->cursor(), Kind::SplitVer, ratio()));

    // QSplitter's own orientation change puts Qt's cursors back; that is why the kit's
    // variant exists.
    m_splitter.setOrientation(Qt::Horizontal);
    EXPECT_EQ(m_splitter.handle(1)->cursor().shape(), Qt::SplitHCursor);
    m_splitter.qovSetOrientation(Qt::Horizontal);
    EXPECT_TRUE(isKitCursor(m_splitter.handle(1)->cursor(), Kind::SplitHor, ratio()));
}

class CommonSplitterDprTest : public CommonSplitterTest
{
};

// A change of the window's pixel ratio draws the cursors again at the ratio the splitter has
// now (2 in the run at scale factor 2).
TEST_F(CommonSplitterDprTest, RatioChangeRedrawsTheCursors)
{
    for (int i = 1; i < 3; ++i)
        m_splitter.handle(i)->setCursor(Qt::ArrowCursor);
    WidgetDprChangeDetector *detector = WidgetDprChangeDetector::get(&m_splitter);
    emit detector->devicePixelRatioChanged(ratio(), m_splitter.screen());
    for (int i = 1; i < 3; ++i)
        EXPECT_TRUE(isKitCursor(m_splitter.handle(i)->cursor(), Kind::SplitHor, ratio())) << i;
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        EXPECT_DOUBLE_EQ(m_splitter.handle(1)->cursor().pixmap().devicePixelRatio(), 2.0);
    }
}

} // namespace
