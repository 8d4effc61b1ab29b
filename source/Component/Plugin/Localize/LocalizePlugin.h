#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include "Component/Plugin/Localize/InterfaceLanguage.h"
#include "Component/Plugin/Localize/LocalizeData.h"
#include "Component/Plugin/Localize/TranslatorsInfo.h"

class QApplication;

// Installs the interface translations and font of the stored interface language once at
// start-up, and works out which interface languages the system prefers. GUI thread only.
class LocalizePlugin : public QObject
{
    Q_OBJECT

public:
    static LocalizePlugin *instance();

    explicit LocalizePlugin(QObject *parent = nullptr);

    // Installs the translators of the interface language of the general settings (also
    // those whose file is missing: their texts stay in the source language) and puts the
    // language's font families in front of the application font's. Always true.
    bool loadLocalizationFiles(QApplication *app);

    // Translation files are absolute paths in the application's resource folder. A value
    // outside the enumeration gives two empty lists.
    LocalizeData getData(InterfaceLanguageNS::InterfaceLanguage language) const;
    // Created and loaded, never installed; each translator is a child of parent.
    TranslatorsInfo createTranslators(
        InterfaceLanguageNS::InterfaceLanguage language, QObject *parent) const;

    // The interface languages the system prefers, most preferred first, without
    // duplicates; English alone when the system prefers none of them. Never empty.
    static QList<InterfaceLanguageNS::InterfaceLanguage> resolveFromSystemLanguage();
    // The decision rules of resolveFromSystemLanguage for a list of BCP 47 tags.
    static QList<InterfaceLanguageNS::InterfaceLanguage> resolveFromPreferredLanguages(
        const QStringList &bcp47Tags);
    // The user's preferred languages as BCP 47 tags, most preferred first: the entries of
    // LANGUAGE, then the messages locale (LC_ALL, else LC_MESSAGES, else LANG). Read anew
    // on every call.
    static QStringList systemPreferredLanguages();
    // One language from the default locale: Chinese, Japanese, else English.
    static QList<InterfaceLanguageNS::InterfaceLanguage> resolveFromSystemLanguageQt();
};
