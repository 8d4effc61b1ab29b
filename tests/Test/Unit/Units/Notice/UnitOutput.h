#pragma once

#include <QApplication>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

#include "support/LogCapture.h"

// What developer units leave behind: log lines and parentless windows. GUI thread only.
namespace devtests {

// The debug lines caught so far, each without the common "[file:function:line] " prefix.
inline QStringList debugLines(const LogCapture &log)
{
    static const QRegularExpression prefix(QStringLiteral("^\\[[^\\]]*\\] ?"));
    QStringList lines;
    for (QString message : log.messages(QtDebugMsg))
        lines << message.remove(prefix);
    return lines;
}

// The visible top-level windows of that class.
template <typename Window>
QList<Window *> shownWindows()
{
    QList<Window *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<Window *>(widget);
        if (window && window->isVisible())
            windows << window;
    }
    return windows;
}

} // namespace devtests
