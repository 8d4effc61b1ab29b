/*
 * Paints the guide's progress as a row of dots, reading the step count from the data model and the
 * current step from the manager at paint time, so it keeps no state of its own. A step change just
 * schedules a repaint; a change in the number of steps shows up in sizeHint(), which the owner has
 * to apply.
 */
#include "Feature/Guide/Rookie/RookieGuidePageIndicator.h"

#include <QPainter>

#include <cmath>

#include "Feature/Guide/Rookie/RookieGuideDataModel.h"
#include "Feature/Guide/Rookie/RookieGuideManager.h"

RookieGuidePageIndicator::RookieGuidePageIndicator(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    if (RookieGuideManager *guide = manager()) {
        // The cast picks the update() overload without arguments, which repaints the whole row.
        connect(guide, &RookieGuideManager::currentPageIndexChanged, this,
            static_cast<void (QWidget::*)()>(&QWidget::update));
    }
}

RookieGuidePageIndicator::~RookieGuidePageIndicator() = default;

RookieGuideManager *RookieGuidePageIndicator::manager() const
{
    return RookieGuideManager::instance();
}

RookieGuideDataModel *RookieGuidePageIndicator::model() const
{
    RookieGuideManager *guide = manager();
    return guide ? guide->dataModel() : nullptr;
}

QSize RookieGuidePageIndicator::sizeHint() const
{
    const RookieGuideDataModel *data = model();
    const int steps = data ? int(data->count()) : 0;
    // Five steps ask for 20 * 5 - 10 = 90 by 10 pixels.
    return {20 * steps - 10, 10};
}

QSize RookieGuidePageIndicator::minimumSizeHint() const
{
    return sizeHint();
}

void RookieGuidePageIndicator::paintEvent(QPaintEvent *)
{
    const RookieGuideDataModel *data = model();
    if (!data || data->count() <= 0)
        return;
    const qsizetype steps = data->count();
    // model() goes through manager(), so a model in hand means the manager is there too.
    const qsizetype current = manager()->currentPageIndex();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // With five steps at 90 wide the dots start at x = 0, 16, 32, 48 and 64, and the last one ends
    // at 74.
    for (qsizetype i = 0; i < steps; ++i) {
        const QColor colour = i == current ? QColor(0x90, 0x87, 0xF6)
            : i < current                  ? QColor(0xC7, 0xC3, 0xFB)
                                           : QColor(0xD0, 0xD2, 0xD6);
        painter.setBrush(colour);
        // Divided by the step count, not by one less: the dots keep a gap at the right end.
        const int x = int(std::lround(double(i) * (width() - 10) / double(steps)));
        painter.drawEllipse(QRect(x, 0, 10, 10));
    }
}
