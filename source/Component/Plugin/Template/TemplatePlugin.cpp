/*
 * Maps a language to the folder, file name and display name of its template project. The
 * constructor fills the map through init, and both lookups only read it afterwards. The overload
 * for the interface language reduces its value to one of the three keys and leaves the search to
 * the other.
 */
#include "Component/Plugin/Template/TemplatePlugin.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/DataManagement/FileManager.h"

using InterfaceLanguageNS::InterfaceLanguage;
using LanguageNS::Language;

TemplatePlugin *TemplatePlugin::instance()
{
    return singletonInstance<TemplatePlugin>();
}

TemplatePlugin::TemplatePlugin(QObject *parent)
    : QObject(parent)
{
    init();
}

void TemplatePlugin::init()
{
    const QString resourceFolder = FileManager::getAppResourceFolderPath();
    const QString fileName = QStringLiteral("template_project.qovp");
    // Called only inside init, so it may capture the locals by reference; the project file has the
    // same name in each folder.
    const auto source = [&](const QString &subfolder, const QString &displayName) {
        return TemplateProjectSource {
            PathHelper::appendComponent(resourceFolder, subfolder), fileName, displayName};
    };
    m_templatePaths.insert(Language::ENG,
        source(QStringLiteral("template_project/en"), QStringLiteral("Template Project.qovp")));
    m_templatePaths.insert(Language::CHN,
        source(QStringLiteral("template_project/zh"), QStringLiteral("模板工程.qovp")));
    m_templatePaths.insert(Language::JPN,
        source(QStringLiteral("template_project/jp"),
            QStringLiteral("テンプレートプロジェクト.qovp")));
}

TemplateProjectSource TemplatePlugin::getTemplateProjectSourceFor(InterfaceLanguage language) const
{
    switch (language) {
    case InterfaceLanguage::Chinese:
        return getTemplateProjectSourceFor(Language::CHN);
    case InterfaceLanguage::Japanese:
        return getTemplateProjectSourceFor(Language::JPN);
    default:
        return getTemplateProjectSourceFor(Language::ENG);
    }
}

TemplateProjectSource TemplatePlugin::getTemplateProjectSourceFor(Language lang) const
{
    A_ASSERT(m_templatePaths.contains(lang));
    const auto found = m_templatePaths.constFind(lang);
    // The iterator tells a missing key from a stored entry; the fallback then relies on init
    // having inserted ENG.
    if (found != m_templatePaths.constEnd())
        return found.value();
    return m_templatePaths.value(Language::ENG);
}
