#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

#include "Base/UIKit/ToolTip/CommonToolTip.h"

// Gives its parent control a CommonToolTip: watches the control's mouse events (never
// consuming one) and shows, places and hides the tip. Create it with the control as
// parent; it dies with the control. GUI thread only.
class CommonToolTipper : public QObject
{
    Q_OBJECT

public:
    // Whether the tip should show for a point in the control's coordinates.
    using TriggerPred = std::function<bool(QWidget *control, const QPoint &pos)>;
    // The anchor the tip is placed against, in global coordinates.
    using WidgetRectPred = std::function<QRect(QWidget *control)>;

    // Turns mouse tracking on for the control and the descendants it has now; widgets
    // added later are not touched.
    CommonToolTipper(QWidget *control, CommonToolTip::Type type, CommonToolTip::PosMode posMode,
        QString mainText, QString subText);
    ~CommonToolTipper() override;

    // The parent when it is a widget, else null.
    QWidget *parentWidget() const;

    CommonToolTip::Type type() const;
    void setType(CommonToolTip::Type type);
    QString mainText() const;
    void setMainText(const QString &mainText);
    QString subText() const;
    void setSubText(const QString &subText);

    const TriggerPred &getTriggerPred() const { return m_triggerPred; }
    // pred must be callable.
    void setTriggerPred(const TriggerPred &pred);
    const WidgetRectPred &getWidgetRectPred() const { return m_widgetRectPred; }
    // pred must be callable.
    void setWidgetRectPred(const WidgetRectPred &pred);

    bool isEnabled() const { return m_enabled; }
    // Disabling hides the tip at once; nothing shows until enabled again.
    void setEnabled(bool enabled);

    // Whether entering the control counts as a pointer move.
    bool shouldTrackEnter() const { return m_trackEnter; }
    void setTrackEnter(bool trackEnter);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleMove(const QPoint &pos);
    void hideAndRelease();

    CommonToolTip *m_tip = nullptr;
    CommonToolTip::PosMode m_posMode;
    TriggerPred m_triggerPred;
    WidgetRectPred m_widgetRectPred;
    // Set by a press on a visible Delayed tip: no move shows it until the pointer leaves.
    bool m_suppressed = false;
    bool m_enabled = true;
    bool m_trackEnter = false;
};
