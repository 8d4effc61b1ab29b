#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <utility>

class QGraphicsItem;
class QGraphicsObject;
class QWidget;

// Spins the wait cursor on one widget or graphics item for as long as it lives and puts
// the target's previous cursor back when destroyed. A child of its target (or of the
// given parent), so it dies with it. GUI thread only.
class WaitCursorManager : public QObject
{
    Q_OBJECT
public:
    explicit WaitCursorManager(QWidget *target);
    explicit WaitCursorManager(QGraphicsObject *target);
    // The item must outlive the manager unless parent is the item's owner.
    WaitCursorManager(QGraphicsItem *target, QObject *parent);
    // No target: the manager only ticks.
    explicit WaitCursorManager(QObject *parent);
    ~WaitCursorManager() override;

    // The target's device pixel ratio; 1 without a target.
    double devicePixelRatio() const;

    // The wait cursor turned by angle degrees, hot spot (16, 16).
    static QCursor constructWaitCursor(double devicePixelRatio, double angle);
    // The pixmap of constructWaitCursor and its hot spot.
    static std::pair<QPixmap, QPoint> constructWaitCusrsorPixmap(
        double devicePixelRatio, double angle);
    // The ratio of the first view of the item's scene; 1 when there is none.
    static double tryGetDevicePixelRatioFromGItem(QGraphicsItem *item);

public slots:
    // Shows the cursor on the target until the next tick replaces it.
    void setCursor(const QCursor &cursor);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void start();

    QCursor m_savedCursor;
    QWidget *m_widget = nullptr;
    QGraphicsObject *m_graphicsObject = nullptr;
    QGraphicsItem *m_graphicsItem = nullptr;
    double m_angle = 0.0;
    QElapsedTimer m_elapsed;
    int m_timerId = 0;
};
