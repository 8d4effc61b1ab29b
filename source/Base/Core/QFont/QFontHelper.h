#pragma once

#include <QFont>
#include <QString>

// GUI thread only (reads the application font).
class QFontHelper
{
public:
    // The tabular-number variant of the application font: "AUI" in its family becomes "UI".
    static QString getTNumFontFamily();
    // The application font's family unchanged.
    static QString getPNumFontFamily();
    // base in the tabular-number family at that pixel size, bold or not: the face of every
    // field whose digits must not shift as they change.
    static QFont tnumFont(QFont base, int pixelSize, bool bold);
};
