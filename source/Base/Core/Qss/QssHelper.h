#pragma once

#include <QString>

class QWidget;

// Style sheets from files. GUI thread only.
class QssHelper
{
public:
    // Sets the file's text as the widget's style sheet. A file is read once per process
    // and cached; an unreadable file is logged and leaves the widget as it was.
    static void installFileQss(const QString &filePath, QWidget *widget);
};
