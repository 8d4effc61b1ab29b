/*
 * Turns the stored interface language into installed translators and an application font, and
 * separately derives language preferences from the environment or the default locale.
 * loadLocalizationFiles reads the language from the settings, getData maps it to files and font
 * families, and createTranslators loads those files before they are installed. The resolve
 * functions stay outside that path and only return lists. The class keeps no state of its own, so
 * each call works from the current settings, environment or locale.
 */
#include "Component/Plugin/Localize/LocalizePlugin.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QTranslator>

#include "Base/Core/Log/QOVLog.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

using InterfaceLanguageNS::InterfaceLanguage;

namespace {

QString resourceFile(const QString &relativePath)
{
    return FileManager::getAppResourceFolderDir().absoluteFilePath(relativePath);
}

// "ja_JP.UTF-8@euro" -> "ja-JP"; the C locale names no language.
QString bcp47FromPosixLocale(QString name)
{
    // Either part may be absent. indexOf then gives -1, and truncating at a negative position
    // would empty the name, hence both checks.
    const int modifier = name.indexOf(QLatin1Char('@'));
    if (modifier >= 0)
        name.truncate(modifier);
    const int codeset = name.indexOf(QLatin1Char('.'));
    if (codeset >= 0)
        name.truncate(codeset);
    name = name.trimmed();
    // Compared after the cuts, so "C.UTF-8" has become "C" and is caught too.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    return name.replace(QLatin1Char('_'), QLatin1Char('-'));
}

QString messagesLocale()
{
    // The first variable that is not empty decides, even when it names no language: LC_ALL=C hides
    // LANG=ja_JP.UTF-8.
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

LocalizePlugin *LocalizePlugin::instance()
{
    return singletonInstance<LocalizePlugin>();
}

LocalizePlugin::LocalizePlugin(QObject *parent)
    : QObject(parent)
{ }

bool LocalizePlugin::loadLocalizationFiles(QApplication *app)
{
    if (!app) {
        QOV_LOG_WARN << "no application object; translations and font left alone";
        return true;
    }
    // Stays in force when the settings or their general group are not available.
    InterfaceLanguage language = InterfaceLanguage::English;
    SettingsPlugin *settings = SettingsPlugin::instance();
    if (settings && settings->general())
        language = settings->general()->interfaceLanguage();

    QFont font = QApplication::font();
    QStringList systemFamilies = font.families();
    // A font without a family list still contributes its single family as the fallback.
    if (systemFamilies.isEmpty() && !font.family().isEmpty())
        systemFamilies.append(font.family());
    QOV_LOG_DEBUG << "default font families from system:" << systemFamilies;

    const LocalizeData data = getData(language);
    // Order matters, as Qt tries families from the front: Japanese on a system using "DejaVu Sans"
    // gives "Sarasa AUI J", then "DejaVu Sans".
    font.setFamilies(data.fontFamilies + systemFamilies);

    const TranslatorsInfo info = createTranslators(language, app);
    // Qt searches the translator installed last first, so for Japanese the qtbase file is asked
    // before the qov_studio file.
    for (QTranslator *translator : info.translators)
        QCoreApplication::installTranslator(translator);

    font.setWeight(QFont::Normal);
    // The font above is a copy; its families and weight take effect only here.
    QApplication::setFont(font);
    QOV_LOG_DEBUG << "Custom font applied, families:" << QApplication::font().families();
    return true;
}

LocalizeData LocalizePlugin::getData(InterfaceLanguage language) const
{
    LocalizeData data;
    switch (language) {
    case InterfaceLanguage::Chinese:
        data.translatorFiles = {resourceFile(QStringLiteral("lang/qtbase_zh_CN.qm"))};
        data.fontFamilies = {QStringLiteral("Sarasa AUI SC")};
        break;
    case InterfaceLanguage::English:
        // No qtbase file is needed, because Qt's own texts are English already.
        data.translatorFiles = {resourceFile(QStringLiteral("lang/qov_studio_en.qm"))};
        data.fontFamilies = {QStringLiteral("Sarasa AUI SC")};
        break;
    case InterfaceLanguage::Japanese:
        data.translatorFiles = {resourceFile(QStringLiteral("lang/qov_studio_jp.qm")),
            resourceFile(QStringLiteral("lang/qtbase_ja.qm"))};
        data.fontFamilies = {QStringLiteral("Sarasa AUI J")};
        break;
    }
    return data;
}

TranslatorsInfo LocalizePlugin::createTranslators(InterfaceLanguage language, QObject *parent) const
{
    TranslatorsInfo info;
    const LocalizeData data = getData(language);
    for (const QString &path : data.translatorFiles) {
        // The parent owns the translator; with a null parent the caller must delete it.
        auto *translator = new QTranslator(parent);
        // QTranslator::load falls back to shortened names ("qtbase_zh.qm", "qtbase.qm") when
        // the file is missing; only the named file may be loaded.
        const bool loaded = QFileInfo(path).isFile() && translator->load(path);
        // One failure keeps this false, whatever loads afterwards.
        info.allLoaded = info.allLoaded && loaded;
        info.translators.append(translator);
        QOV_LOG_INFO << "lang ret:" << language << path << (loaded ? "true" : "false");
    }
    return info;
}

QList<InterfaceLanguage> LocalizePlugin::resolveFromSystemLanguage()
{
    return resolveFromPreferredLanguages(systemPreferredLanguages());
}

QList<InterfaceLanguage> LocalizePlugin::resolveFromPreferredLanguages(const QStringList &bcp47Tags)
{
    QOV_LOG_DEBUG << "preferred languages:" << bcp47Tags;
    // The user's order of preference decides: the first recognised tag wins.
    QList<InterfaceLanguage> languages;
    for (const QString &tag : bcp47Tags) {
        const auto language = InterfaceLanguageNS::getInterfaceLanguageFromBcp47(tag);
        // Tags "fr-FR", "ja-JP", "en-US", "ja" give Japanese, English: the first is not recognised
        // and the last repeats a language.
        if (language && !languages.contains(*language))
            languages.append(*language);
    }
    if (languages.isEmpty())
        languages.append(InterfaceLanguage::English);
    return languages;
}

QStringList LocalizePlugin::systemPreferredLanguages()
{
    QStringList tags;
    const QString languageList = qEnvironmentVariable("LANGUAGE");
    // "ja::en_US:ja" gives "ja", "en-US". Only identical tags are merged here, so "en-US" and
    // "en-GB" both stay until they are resolved to languages.
    for (const QString &entry : languageList.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString tag = bcp47FromPosixLocale(entry);
        if (!tag.isEmpty() && !tags.contains(tag))
            tags.append(tag);
    }
    const QString localeTag = bcp47FromPosixLocale(messagesLocale());
    if (!localeTag.isEmpty() && !tags.contains(localeTag))
        tags.append(localeTag);
    return tags;
}

QList<InterfaceLanguage> LocalizePlugin::resolveFromSystemLanguageQt()
{
    // This is Qt's default locale, which QLocale::setDefault can change, so the result may differ
    // from the one based on the environment variables.
    const QLocale locale;
    QOV_LOG_INFO << "ret language:" << QLocale::territoryToString(locale.territory())
                 << locale.name() << QLocale::languageToString(locale.language());
    switch (locale.language()) {
    case QLocale::Chinese:
        return {InterfaceLanguage::Chinese};
    case QLocale::Japanese:
        return {InterfaceLanguage::Japanese};
    default:
        return {InterfaceLanguage::English};
    }
}
