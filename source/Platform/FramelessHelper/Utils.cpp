/*
 * Starts moves and resizes of top-level windows and supplies the flags and border colours of
 * frameless ones. A move or resize is first offered to the platform through the window's QWindow;
 * when that refuses, a ManualWindowOperation follows the mouse through an application-wide event
 * filter instead. s_manualOperation tracks that fallback, so a new one ends the one before it and
 * isManualOperationActive() can tell callers which way was taken.
 */
#include "Platform/FramelessHelper/Utils.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "Base/Core/Log/QOVLog.h"
#include "Platform/FramelessHelper/FramelessManager.h"

namespace FramelessHelper {

namespace {

// Neutral greys near what common desktop window managers draw around their windows.
const QColor kDarkActiveBorder(0x5A, 0x5A, 0x5E);
const QColor kDarkInactiveBorder(0x3A, 0x3B, 0x3F);
const QColor kLightActiveBorder(0x70, 0x70, 0x70);
const QColor kLightInactiveBorder(0xB4, 0xB4, 0xB4);

// Carries a move (no edges) or a resize that the platform refused: watches the
// application's mouse events until a button is released. Every step is computed from the
// start, so seeing one event twice on its way (window, then widget) does no harm.
class ManualWindowOperation : public QObject
{
public:
    ManualWindowOperation(QWidget *window, Qt::Edges edges, const QPointF &startGlobal)
        : QObject(window)
        , m_window(window)
        , m_edges(edges)
        , m_startGlobal(startGlobal)
        , m_startFramePos(window->pos())
        , m_startGeometry(window->geometry())
    {
        qApp->installEventFilter(this);
    }

    ~ManualWindowOperation() override
    {
        // The application object may already be gone when the window is destroyed late.
        if (qApp)
            qApp->removeEventFilter(this);
    }

    void finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        qApp->removeEventFilter(this);
        // Deferred because finish() also runs inside this object's own eventFilter(). Until the
        // deletion s_manualOperation still points here, hence isFinished().
        deleteLater();
    }

    bool isFinished() const { return m_finished; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        if (m_finished)
            return false;
        switch (event->type()) {
        case QEvent::MouseMove: {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->buttons() == Qt::NoButton) {
                finish(); // the release went elsewhere
                return false;
            }
            follow(mouse->globalPosition());
            return true; // the window is being carried; nothing under the mouse reacts
        }
        case QEvent::MouseButtonRelease:
            finish();
            // The release still reaches its widget, which may be waiting for it to end a press.
            return false;
        default:
            return false;
        }
    }

private:
    void follow(const QPointF &global)
    {
        // Rounds the total travel, not each step, so rounding errors do not add up.
        const QPoint delta = (global - m_startGlobal).toPoint();
        if (!m_edges) {
            m_window->move(m_startFramePos + delta);
            return;
        }
        // At least 1 by 1, because a widget without a minimum size reports zero.
        const QSize minSize = m_window->minimumSize().expandedTo(QSize(1, 1));
        const QSize maxSize = m_window->maximumSize();
        const auto bounded
            = [](int value, int low, int high) { return qMax(low, qMin(value, high)); };
        int x = m_startGeometry.x();
        int y = m_startGeometry.y();
        int w = m_startGeometry.width();
        int h = m_startGeometry.height();
        if (m_edges & Qt::LeftEdge) {
            // The opposite edge must stay put, so x moves by the width really gained or lost. With
            // x 100, width 400 and minimum 300, dragging 150 to the right asks for 250, gets 300,
            // and x becomes 200: the right edge stays at 500.
            const int newW = bounded(w - delta.x(), minSize.width(), maxSize.width());
            x += w - newW;
            w = newW;
        } else if (m_edges & Qt::RightEdge) {
            w = bounded(w + delta.x(), minSize.width(), maxSize.width());
        }
        if (m_edges & Qt::TopEdge) {
            // Same rule as for the left edge: the bottom edge stays where it was, even once the
            // height reaches a limit.
            const int newH = bounded(h - delta.y(), minSize.height(), maxSize.height());
            y += h - newH;
            h = newH;
        } else if (m_edges & Qt::BottomEdge) {
            h = bounded(h + delta.y(), minSize.height(), maxSize.height());
        }
        m_window->setGeometry(x, y, w, h);
    }

    QWidget *m_window; // our parent: we never outlive it
    Qt::Edges m_edges;
    QPointF m_startGlobal;
    QPoint m_startFramePos;
    QRect m_startGeometry;
    bool m_finished = false;
};

// One mouse, so one manual operation at a time.
QPointer<ManualWindowOperation> s_manualOperation;

bool canOperate(QWidget *window, const char *what)
{
    // Null is accepted and refused here, so callers need no check of their own. The window handle
    // must exist because the platform calls are made on it.
    if (!window || !window->isWindow() || !window->windowHandle() || !window->isVisible()) {
        QOV_LOG_WARN << what << "needs a shown top-level window; nothing done.";
        return false;
    }
    return true;
}

void startManualOperation(QWidget *window, Qt::Edges edges, const QPointF &globalPos)
{
    // Ends the earlier operation at once, before its deferred deletion, so two filters never carry
    // windows together.
    if (s_manualOperation)
        s_manualOperation->finish();
    s_manualOperation = new ManualWindowOperation(window, edges, globalPos);
}

} // namespace

void Utils::setFramelessWindow(QWidget *window)
{
    if (!window)
        return;
    // Changing the flag hides a window that is already shown, so call this before showing it.
    window->setWindowFlag(Qt::FramelessWindowHint, true);
    window->setAttribute(Qt::WA_TranslucentBackground, true);
}

QColor Utils::getFrameBorderColor(bool active)
{
    // The theme is asked on each call, so a changed theme shows in the next colour fetched.
    const bool dark
        = FramelessManager::instance()->effectiveTheme() == FramelessManager::SystemTheme::Dark;
    if (dark)
        return active ? kDarkActiveBorder : kDarkInactiveBorder;
    return active ? kLightActiveBorder : kLightInactiveBorder;
}

bool Utils::startSystemMove(QWidget *window, const QPointF &globalPos)
{
    if (!canOperate(window, "startSystemMove"))
        return false;
    if (window->windowHandle()->startSystemMove())
        return true;
    // Empty edges mean a move. globalPos matters only here, as the point from which travel is
    // measured.
    startManualOperation(window, {}, globalPos);
    return true;
}

bool Utils::startSystemResize(QWidget *window, Qt::Edges edges, const QPointF &globalPos)
{
    // Checked first, since the manual operation would take empty edges for a move.
    if (!edges) {
        QOV_LOG_WARN << "startSystemResize without edges; nothing done.";
        return false;
    }
    if (!canOperate(window, "startSystemResize"))
        return false;
    if (window->windowHandle()->startSystemResize(edges))
        return true;
    startManualOperation(window, edges, globalPos);
    return true;
}

bool Utils::isManualOperationActive()
{
    return s_manualOperation && !s_manualOperation->isFinished();
}

} // namespace FramelessHelper
