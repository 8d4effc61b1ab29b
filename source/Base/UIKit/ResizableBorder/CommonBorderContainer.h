#pragma once

#include <QObject>
#include <QPoint>

class CommonBorder;
class QWidget;

// Eight transparent zones along the edges and corners of a frameless window that resize it
// by dragging, never below a minimum size. Lives as long as the window, its parent.
// GUI thread only.
class CommonBorderContainer : public QObject
{
    Q_OBJECT

public:
    // A minimum of 0 means the window's own minimum; borderWidth is the zones' thickness.
    CommonBorderContainer(QWidget *window, qint64 minHeight, qint64 minWidth, qint64 borderWidth);

    void setMinWindowSize(qint64 width, qint64 height);
    qint64 minWindowWidth() const;
    qint64 minWindowHeight() const;

    // Shows or hides all eight zones.
    void setIsNormal(bool normal);

    // Lays the zones out along the window's current size; a size change made elsewhere
    // (maximising, resizing by code) needs this call.
    void drawBorder();

private Q_SLOTS:
    void getLeftScaleEvent(QPoint movPoint);
    void getRightScaleEvent(QPoint movPoint);
    void getBottomScaleEvent(QPoint movPoint);
    void getTopScaleEvent(QPoint movPoint);
    void getRBScaleEvent(QPoint movPoint);
    void getRTScaleEvent(QPoint movPoint);
    void getLTScaleEvent(QPoint movPoint);
    void getLBScaleEvent(QPoint movPoint);

private:
    void initBorder();
    CommonBorder *makeBorder(int scaleCursor, void (CommonBorderContainer::*slot)(QPoint));

    bool leftAllowed(const QPoint &movPoint) const;
    bool rightAllowed(const QPoint &movPoint) const;
    bool topAllowed(const QPoint &movPoint) const;
    bool bottomAllowed(const QPoint &movPoint) const;
    void resizeLeft(const QPoint &movPoint);
    void resizeRight(const QPoint &movPoint);
    void resizeTop(const QPoint &movPoint);
    void resizeBottom(const QPoint &movPoint);

    QWidget *m_window = nullptr;
    qint64 m_minHeight = 0;
    qint64 m_minWidth = 0;
    qint64 m_borderWidth = 0;
    CommonBorder *m_leftBorder = nullptr;
    CommonBorder *m_rightBorder = nullptr;
    CommonBorder *m_bottomBorder = nullptr;
    CommonBorder *m_topBorder = nullptr;
    CommonBorder *m_rightBottomBorder = nullptr;
    CommonBorder *m_rightTopBorder = nullptr;
    CommonBorder *m_leftBottomBorder = nullptr;
    CommonBorder *m_leftTopBorder = nullptr;
    bool m_normal = true;
};
