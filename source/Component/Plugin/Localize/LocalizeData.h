#pragma once

#include <QStringList>

// What one interface language needs at start-up. Any thread.
struct LocalizeData
{
    // Absolute paths of the translation files, in loading order.
    QStringList translatorFiles;
    // Put in front of the system's font families.
    QStringList fontFamilies;
};
