#include "Base/UIKit/ResizableBorder/CommonBorderContainer.h"

#include <QWidget>

#include "Base/Core/Log/QOVLog.h"
#include "Base/UIKit/ResizableBorder/CommonBorder.h"

CommonBorderContainer::CommonBorderContainer(
    QWidget *window, qint64 minHeight, qint64 minWidth, qint64 borderWidth)
    : QObject(window)
    , m_window(window)
    , m_minHeight(minHeight)
    , m_minWidth(minWidth)
    , m_borderWidth(borderWidth)
{
    if (!m_window) {
        QOV_LOG_WARN << "CommonBorderContainer without a window; no borders made.";
        return;
    }
    initBorder();
}

void CommonBorderContainer::setMinWindowSize(qint64 width, qint64 height)
{
    m_minWidth = width;
    m_minHeight = height;
}

qint64 CommonBorderContainer::minWindowWidth() const
{
    if (m_minWidth != 0)
        return m_minWidth;
    const auto *window = qobject_cast<const QWidget *>(parent());
    return window ? window->minimumSize().width() : 0;
}

qint64 CommonBorderContainer::minWindowHeight() const
{
    if (m_minHeight != 0)
        return m_minHeight;
    const auto *window = qobject_cast<const QWidget *>(parent());
    return window ? window->minimumSize().height() : 0;
}

void CommonBorderContainer::setIsNormal(bool normal)
{
    m_normal = normal;
    drawBorder();
}

CommonBorder *CommonBorderContainer::makeBorder(
    int scaleCursor, void (CommonBorderContainer::*slot)(QPoint))
{
    auto *border = new CommonBorder(m_window);
    border->setStyleSheet(QStringLiteral("QLabel {background-color: transparent;}"));
    border->raise();
    border->setScaleCursor(static_cast<CommonBorder::ScaleCursor>(scaleCursor));
    connect(border, &CommonBorder::moveEventSignal, this, slot);
    return border;
}

void CommonBorderContainer::initBorder()
{
    // Made in this order, each raised: the corners end up above the edge strips they cover.
    m_leftBorder = makeBorder(CommonBorder::Horizontal, &CommonBorderContainer::getLeftScaleEvent);
    m_rightBorder
        = makeBorder(CommonBorder::Horizontal, &CommonBorderContainer::getRightScaleEvent);
    m_bottomBorder
        = makeBorder(CommonBorder::Vertical, &CommonBorderContainer::getBottomScaleEvent);
    m_topBorder = makeBorder(CommonBorder::Vertical, &CommonBorderContainer::getTopScaleEvent);
    m_rightBottomBorder
        = makeBorder(CommonBorder::FDiagonal, &CommonBorderContainer::getRBScaleEvent);
    m_rightTopBorder = makeBorder(CommonBorder::BDiagonal, &CommonBorderContainer::getRTScaleEvent);
    m_leftBottomBorder
        = makeBorder(CommonBorder::BDiagonal, &CommonBorderContainer::getLBScaleEvent);
    m_leftTopBorder = makeBorder(CommonBorder::FDiagonal, &CommonBorderContainer::getLTScaleEvent);
    drawBorder();
}

void CommonBorderContainer::drawBorder()
{
    if (!m_window || !m_leftBorder)
        return;
    for (CommonBorder *border : {m_leftBorder, m_rightBorder, m_bottomBorder, m_topBorder,
             m_rightBottomBorder, m_rightTopBorder, m_leftBottomBorder, m_leftTopBorder})
        border->setVisible(m_normal);

    const int w = m_window->width();
    const int h = m_window->height();
    const int t = static_cast<int>(m_borderWidth);
    m_leftBorder->setGeometry(0, 0, t, h);
    m_rightBorder->setGeometry(w - t, 0, t, h);
    m_bottomBorder->setGeometry(0, h - t, w, t);
    m_topBorder->setGeometry(0, 0, w, t);
    // The corners are a pixel larger than the strips, so they cover the strips' ends.
    m_rightBottomBorder->setGeometry(w - t - 1, h - t - 1, t + 1, t + 1);
    m_rightTopBorder->setGeometry(w - t - 1, 0, t + 1, t + 1);
    m_leftBottomBorder->setGeometry(0, h - t - 1, t + 1, t + 1);
    m_leftTopBorder->setGeometry(0, 0, t + 1, t + 1);
}

bool CommonBorderContainer::leftAllowed(const QPoint &movPoint) const
{
    return m_window->width() - movPoint.x() >= minWindowWidth();
}

bool CommonBorderContainer::rightAllowed(const QPoint &movPoint) const
{
    return m_window->width() + movPoint.x() >= minWindowWidth();
}

bool CommonBorderContainer::topAllowed(const QPoint &movPoint) const
{
    return m_window->height() - movPoint.y() >= minWindowHeight();
}

bool CommonBorderContainer::bottomAllowed(const QPoint &movPoint) const
{
    return m_window->height() + movPoint.y() >= minWindowHeight();
}

// Each step reads the geometry the previous one left, so a corner's second side sees the
// first side's result.
void CommonBorderContainer::resizeLeft(const QPoint &movPoint)
{
    const QRect g = m_window->geometry();
    m_window->setGeometry(g.x() + movPoint.x(), g.y(), g.width() - movPoint.x(), g.height());
    drawBorder();
}

void CommonBorderContainer::resizeRight(const QPoint &movPoint)
{
    const QRect g = m_window->geometry();
    m_window->setGeometry(g.x(), g.y(), g.width() + movPoint.x(), g.height());
    drawBorder();
}

void CommonBorderContainer::resizeTop(const QPoint &movPoint)
{
    const QRect g = m_window->geometry();
    m_window->setGeometry(g.x(), g.y() + movPoint.y(), g.width(), g.height() - movPoint.y());
    drawBorder();
}

void CommonBorderContainer::resizeBottom(const QPoint &movPoint)
{
    const QRect g = m_window->geometry();
    m_window->setGeometry(g.x(), g.y(), g.width(), g.height() + movPoint.y());
    drawBorder();
}

void CommonBorderContainer::getLeftScaleEvent(QPoint movPoint)
{
    if (leftAllowed(movPoint))
        resizeLeft(movPoint);
}

void CommonBorderContainer::getRightScaleEvent(QPoint movPoint)
{
    if (rightAllowed(movPoint))
        resizeRight(movPoint);
}

void CommonBorderContainer::getBottomScaleEvent(QPoint movPoint)
{
    if (bottomAllowed(movPoint))
        resizeBottom(movPoint);
}

void CommonBorderContainer::getTopScaleEvent(QPoint movPoint)
{
    if (topAllowed(movPoint))
        resizeTop(movPoint);
}

void CommonBorderContainer::getRBScaleEvent(QPoint movPoint)
{
    if (!rightAllowed(movPoint) || !bottomAllowed(movPoint))
        return;
    resizeRight(movPoint);
    resizeBottom(movPoint);
}

void CommonBorderContainer::getRTScaleEvent(QPoint movPoint)
{
    if (!topAllowed(movPoint) || !rightAllowed(movPoint))
        return;
    resizeTop(movPoint);
    resizeRight(movPoint);
}

void CommonBorderContainer::getLTScaleEvent(QPoint movPoint)
{
    if (!leftAllowed(movPoint) || !topAllowed(movPoint))
        return;
    resizeLeft(movPoint);
    resizeTop(movPoint);
}

void CommonBorderContainer::getLBScaleEvent(QPoint movPoint)
{
    if (!leftAllowed(movPoint) || !bottomAllowed(movPoint))
        return;
    resizeLeft(movPoint);
    resizeBottom(movPoint);
}
