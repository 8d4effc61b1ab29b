#pragma once

#include <QChar>

// Any thread.
class QCharHelper
{
public:
    // True for the ASCII digits 0 to 9 only; other scripts' digits do not count.
    static bool isCharNumber(QChar c);
};
