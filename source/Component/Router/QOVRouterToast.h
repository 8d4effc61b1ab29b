#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Short toast messages over the window the user is looking at. GUI thread only.
class QOVRouterToast : public QObject
{
    Q_OBJECT

public:
    enum Style { Normal = 0, Error = 1 };
    Q_ENUM(Style)

    // Shows the text for durationSec seconds over parent, or, without one, over
    // findParent(); dropped silently when there is no window to show it on.
    static void show(const QString &text, Style style = Normal, double durationSec = 3.0,
        QWidget *parent = nullptr);
    // The same over the main studio window, or findParent() while there is none.
    static void showOnMainWidget(
        const QString &text, Style style = Normal, double durationSec = 3.0);

    // The window a parentless toast goes to: the most recently shown visible navigator
    // page that takes router toasts (the navigator's active page alone, while it has one);
    // when no page qualifies, the main studio window, else the active window. Null when
    // the navigator shows no page at all.
    static QWidget *findParent();

private:
    static void showOver(const QString &text, Style style, double durationSec, QWidget *parent);
};
