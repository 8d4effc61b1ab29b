/*
 * Derives font families from the application font on each call and caches nothing, so a later
 * change of that font is followed.
 */
#include "Base/Core/QFont/QFontHelper.h"

#include <QApplication>
#include <QFont>

QString QFontHelper::getTNumFontFamily()
{
    // A family without "AUI" comes back unchanged.
    return QApplication::font().family().replace(
        QStringLiteral("AUI"), QStringLiteral("UI"), Qt::CaseSensitive);
}

QString QFontHelper::getPNumFontFamily()
{
    return QApplication::font().family();
}

QFont QFontHelper::tnumFont(QFont base, int pixelSize, bool bold)
{
    base.setFamily(getTNumFontFamily());
    base.setPixelSize(pixelSize);
    base.setBold(bold);
    return base;
}
