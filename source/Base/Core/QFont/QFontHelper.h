#pragma once

#include <QString>

// GUI thread only (reads the application font).
class QFontHelper
{
public:
    // The tabular-number variant of the application font: "AUI" in its family becomes "UI".
    static QString getTNumFontFamily();
    // The application font's family unchanged.
    static QString getPNumFontFamily();
};
