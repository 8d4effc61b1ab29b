/*
 * Turns the control's mouse and focus events into showing and hiding one tip. The event filter
 * passes moves, and enters if tracked, to handleMove, which asks the trigger predicate whether the
 * point counts and the rectangle predicate where to anchor the tip. A press on the control while a
 * Delayed tip is visible sets m_suppressed, and hideAndRelease clears it again. The text and type
 * accessors hold no state here and forward to the tip.
 */
#include "Base/UIKit/ToolTip/CommonToolTipper.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

#include "Base/Core/Assert/QOVAssert.h"

// The tip is created without a parent, as a window of its own, so the destructor has to delete it.
// The default predicates accept any point inside the control and anchor the tip to the control's
// whole rectangle.
CommonToolTipper::CommonToolTipper(QWidget *control, CommonToolTip::Type type,
    CommonToolTip::PosMode posMode, QString mainText, QString subText)
    : QObject(control)
    , m_tip(new CommonToolTip(type, std::move(mainText), std::move(subText), nullptr))
    , m_posMode(posMode)
    , m_triggerPred([](QWidget *w, const QPoint &pos) {
        return QRect(0, 0, w->width(), w->height()).contains(pos);
    })
    , m_widgetRectPred([](QWidget *w) {
        // QRect's two-corner form includes the bottom-right pixel, hence the - 1: a control 50
        // wide yields a rectangle 50 wide.
        return QRect(
            w->mapToGlobal(QPoint(0, 0)), w->mapToGlobal(QPoint(w->width() - 1, w->height() - 1)));
    })
{
    A_ASSERT(control);
    if (!control)
        return;
    control->installEventFilter(this);
    // Plain pointer moves, also over the children, must arrive.
    control->setAttribute(Qt::WA_MouseTracking);
    // The filter sits on the control alone. A move that a child leaves unhandled travels on to its
    // parent, already converted to the parent's coordinates, and so reaches the filter.
    for (QWidget *child : control->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_MouseTracking);
}

CommonToolTipper::~CommonToolTipper()
{
    if (QObject *control = parent())
        control->removeEventFilter(this);
    m_tip->deleteLater();
}

QWidget *CommonToolTipper::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

CommonToolTip::Type CommonToolTipper::type() const
{
    return m_tip->type();
}

void CommonToolTipper::setType(CommonToolTip::Type type)
{
    m_tip->setType(type);
}

QString CommonToolTipper::mainText() const
{
    return m_tip->mainText();
}

void CommonToolTipper::setMainText(const QString &mainText)
{
    m_tip->setMainText(mainText);
}

QString CommonToolTipper::subText() const
{
    return m_tip->subText();
}

void CommonToolTipper::setSubText(const QString &subText)
{
    m_tip->setSubText(subText);
}

void CommonToolTipper::setTriggerPred(const TriggerPred &pred)
{
    A_ASSERT(pred);
    if (pred)
        m_triggerPred = pred;
}

void CommonToolTipper::setWidgetRectPred(const WidgetRectPred &pred)
{
    A_ASSERT(pred);
    if (pred)
        m_widgetRectPred = pred;
}

void CommonToolTipper::setEnabled(bool enabled)
{
    m_enabled = enabled;
    // Enabling also lifts the suppression left by a press, even if the tipper was enabled already.
    if (enabled) {
        m_suppressed = false;
    } else {
        m_tip->doHide();
        m_suppressed = true;
    }
}

void CommonToolTipper::setTrackEnter(bool trackEnter)
{
    m_trackEnter = trackEnter;
}

bool CommonToolTipper::eventFilter(QObject *watched, QEvent *event)
{
    if (m_enabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Suppression is set only if a tip was really showing; a press before that does not
            // stop a later move from showing it.
            if (m_tip->type() == CommonToolTip::Delayed && m_tip->isVisible()) {
                m_suppressed = true;
                m_tip->doHide();
            }
            break;
        case QEvent::Enter:
            // Without this option the tip waits for the first real move inside the control.
            if (m_trackEnter)
                handleMove(static_cast<QEnterEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseMove:
            handleMove(static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::FocusOut:
        case QEvent::Leave:
            hideAndRelease();
            break;
        default:
            break;
        }
    }
    // Never consumes: the control sees every event as before.
    return QObject::eventFilter(watched, event);
}

void CommonToolTipper::handleMove(const QPoint &pos)
{
    QWidget *control = parentWidget();
    if (!control)
        return;
    // Checked before m_suppressed, so leaving the trigger area ends the suppression even while the
    // pointer is still inside the control.
    if (!m_triggerPred(control, pos)) {
        hideAndRelease();
        return;
    }
    // A visible tip is neither moved nor has its timer restarted.
    if (m_suppressed || m_tip->isVisible())
        return;
    m_tip->doShow();
    // The anchor and screen are read anew at each show, so a control that moved, or a replaced
    // predicate, takes effect the next time the tip appears.
    m_tip->changePos(m_posMode, m_widgetRectPred(control), control->screen());
}

void CommonToolTipper::hideAndRelease()
{
    m_tip->doHide();
    m_suppressed = false;
}
