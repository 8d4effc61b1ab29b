// Shared main of every test executable: a private home and temporary folder for the whole
// run (nothing touches the real home), the offscreen platform, then GoogleTest.
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"
#include "support/TempHome.h"

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The design's Chinese interface, whatever the machine's locale says (a C locale would
    // give English); the program and demos started from here inherit it. Tests of the
    // language choice set their own.
    if (qEnvironmentVariableIsEmpty("LANGUAGE"))
        qputenv("LANGUAGE", "zh_CN");
    // The process-wide home must exist before Qt reads any location.
    TempHome processHome;
    if (!processHome.isValid()) {
        fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // Likewise what the studio tells the servers ("lan"): the settings hold the language
    // before anything has loaded them.
    if (SettingsPlugin *settings = SettingsPlugin::instance())
        settings->general()->setInterfaceLanguage(InterfaceLanguageNS::InterfaceLanguage::Chinese);
    const int result = RUN_ALL_TESTS();
    // As the program does: singletons go before the application object, so none of them
    // (a running animation, say) outlives the event machinery it uses.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return result;
}
