#include <gtest/gtest.h>

#include <QWidget>

#include "Base/Core/QRect/QRectHelper.h"

namespace {

// A widget that reports a chosen pixel ratio, as a window on a high-density screen would.
class RatioWidget : public QWidget
{
public:
    explicit RatioWidget(qreal ratio)
        : m_ratio(ratio)
    { }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        if (m == PdmDevicePixelRatioScaled)
            return int(m_ratio * devicePixelRatioFScale());
        return QWidget::metric(m);
    }

private:
    qreal m_ratio;
};

TEST(QRectHelperTest, BorderRectStaysOneDevicePixelInside)
{
    for (auto [ratio, expected] :
        {std::pair {2.0, QRectF(0, 0, 99.5, 39.5)}, std::pair {1.0, QRectF(0, 0, 99, 39)}}) {
        RatioWidget widget(ratio);
        widget.resize(100, 40);
        EXPECT_EQ(QRectHelper::rectForDrawingBorder(&widget), expected) << ratio;
    }
}

} // namespace
