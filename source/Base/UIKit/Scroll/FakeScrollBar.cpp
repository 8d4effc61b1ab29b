#include "Base/UIKit/Scroll/FakeScrollBar.h"

#include <QScrollBar>

#include "Base/Core/Assert/QOVAssert.h"

FakeScrollBar::FakeScrollBar(QScrollBar *scrollBar)
    : QWidget(nullptr)
    , m_scrollBar(scrollBar)
{
    A_ASSERT(scrollBar);
    if (scrollBar)
        scrollBar->setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QScrollBar *FakeScrollBar::scrollBar() const
{
    return m_scrollBar.data();
}

double FakeScrollBar::handleScale(double trackLength) const
{
    if (!m_scrollBar)
        return 0;
    const double document = m_scrollBar->maximum() - m_scrollBar->minimum() + trackLength;
    // An empty track over an empty range: no handle rather than 0 / 0.
    return document > 0 ? trackLength / document : 0;
}

double FakeScrollBar::min(double trackLength) const
{
    const double scale = handleScale(trackLength);
    return scale == 0 ? 0 : scale * m_scrollBar->value();
}

double FakeScrollBar::max(double trackLength) const
{
    const double scale = handleScale(trackLength);
    return scale == 0 ? 0 : scale * (m_scrollBar->value() + trackLength);
}
