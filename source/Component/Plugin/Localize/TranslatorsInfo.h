#pragma once

#include <QList>

class QTranslator;

// Translators made for one interface language, not yet installed. GUI thread only.
struct TranslatorsInfo
{
    // One per translation file, in file order; each is a Qt child of the parent given to
    // LocalizePlugin::createTranslators. A translator whose file did not load is empty.
    QList<QTranslator *> translators;
    bool allLoaded = true;
};
