/*
 * Puts a fixed client configuration and the Chinese interface language into the application's
 * plugins, builds the about dialog on top of them and reports where its pieces sit. The model
 * types are registered before the JSON is parsed, and both plugins are set before the dialog is
 * constructed. The destructor works backwards from the dialog to the plugins. Each call of
 * layout() measures the live dialog, and describe() prints one such measurement.
 */
#include "AboutDemo.h"

#include <QFrame>
#include <QPushButton>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/ClientSetup/ClientSetUpPlugin.h"
#include "Component/Plugin/ClientSetup/DataModel/ClientSetUpDataModel.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "Feature/AboutQOV/AboutQOVDialog.h"
#include "support/DemoMain.h"

using qovtest::childRect;
using qovtest::rectText;

QString AboutDemo::configurationJson()
{
    return QStringLiteral(R"({"about_us": {"version": 1, "text": [{"language": "ch",
        "website": "https://www.qov.invalid/", "mail": "business@qov.invalid",
        "agreement": {"user": "https://www.qov.invalid/user", "privacy": "https://www.qov.invalid/privacy"},
        "group": [
            {"type": "qq", "title": "创作交流群", "obj": "123456789"},
            {"type": "discord", "title": "Discord", "obj": "https://discord.invalid/qov-studio"},
            {"type": "text", "title": "微信公众号", "obj": "QOV Studio"}]}]}})");
}

AboutDemo::AboutDemo()
{
    MetaRegistry::registerMetaTypes(); // the configuration's models are read by name
    if (ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance())
        plugin->setDataModel(ClientSetUpDataModel::fromJsonString(configurationJson()));
    // The configuration's entry is the Chinese one.
    if (SettingsPlugin *settings = SettingsPlugin::instance()) {
        // Read before the next line overwrites it, because the destructor restores the language
        // from this value alone.
        m_savedLanguage = int(settings->general()->interfaceLanguage());
        settings->general()->setInterfaceLanguage(InterfaceLanguageNS::InterfaceLanguage::Chinese);
    }
    m_dialog = new AboutQOVDialog;
}

AboutDemo::~AboutDemo()
{
    // The dialog goes first, so it never sees the language or the configuration change under it. A
    // dialog already destroyed elsewhere has cleared the QPointer, and deleting null does nothing.
    delete m_dialog.data();
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->general()->setInterfaceLanguage(
            InterfaceLanguageNS::InterfaceLanguage(m_savedLanguage));
    if (ClientSetUpPlugin *plugin = ClientSetUpPlugin::instance())
        plugin->setDataModel(nullptr);
}

void AboutDemo::show(int x, int y)
{
    m_dialog->move(x, y);
    m_dialog->show();
}

AboutDemo::Layout AboutDemo::layout() const
{
    Layout out;
    // Without a dialog all rectangles stay null, so describe() still returns a full line.
    if (!m_dialog)
        return out;
    out.titleBar = childRect(m_dialog.data(), "topTitleFrame");
    out.banner = childRect(m_dialog.data(), "labelFrame");
    out.websiteLink = childRect(m_dialog.data(), "officialSiteLinkBtn");
    out.mailLink = childRect(m_dialog.data(), "mailToLinkBtn");
    out.firstContact = childRect(m_dialog.data(), "contactLinkBtn");
    return out;
}

QString AboutDemo::describe() const
{
    const Layout l = layout();
    return QStringLiteral("about: title bar %1; banner %2; website link %3; mail link %4; "
                          "first contact %5")
        .arg(rectText(l.titleBar), rectText(l.banner), rectText(l.websiteLink),
            rectText(l.mailLink), rectText(l.firstContact));
}
