#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWidget;

// Our stand-in for the frameless-window kit's per-window object: it records which widgets
// act as the window's own system buttons. One per top-level window, a child of that window.
// GUI thread only.
class FramelessWidgetsHelper : public QObject
{
    Q_OBJECT

public:
    enum class SystemButtonType {
        Unknown = -1,
        Minimize = 0,
        Maximize = 1,
        Restore = 2,
        Close = 3
    };
    Q_ENUM(SystemButtonType)

    // The object of the object's top-level window, made on first use; null for a null object
    // or one that is not a widget.
    static FramelessWidgetsHelper *get(QObject *object);

    explicit FramelessWidgetsHelper(QWidget *window);

    QWidget *window() const;
    // Declares button as the window's system button of the kind; a later declaration of the
    // same button replaces its kind. A null button is ignored.
    void setSystemButton(QWidget *button, SystemButtonType type);
    // The button declared with the kind, or null.
    QWidget *systemButton(SystemButtonType type) const;

private:
    QHash<int, QPointer<QWidget>> m_systemButtons;
};
