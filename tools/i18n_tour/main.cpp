// qov_i18n_tour <en|ja|zh> <output folder> [--signed-in]
//
// Builds the studio with the built translators of the language and opens in turn its menus,
// settings pages and dialogs; writes a PNG of each and every drawn text in "texts.json".
// With --signed-in, the studio signed in on a stand-in with its singer library, then the
// profile window. Runs on the fake engine front, in a temporary home folder.
#include <QApplication>

#include <cstdio>

#include "Base/SingletonDefine/SingletonHelper.h"
#include "I18nTour.h"
#include "support/TempHome.h"

int main(int argc, char *argv[])
{
    using InterfaceLanguageNS::InterfaceLanguage;
    const bool signedIn = argc == 4 && QLatin1String(argv[3]) == QLatin1String("--signed-in");
    if (argc != 3 && !signedIn) {
        std::fprintf(stderr, "usage: qov_i18n_tour <en|ja|zh> <output folder> [--signed-in]\n");
        return 2;
    }
    const QString code = QString::fromLocal8Bit(argv[1]);
    InterfaceLanguage language;
    if (code == QLatin1String("en"))
        language = InterfaceLanguage::English;
    else if (code == QLatin1String("ja"))
        language = InterfaceLanguage::Japanese;
    else if (code == QLatin1String("zh"))
        language = InterfaceLanguage::Chinese;
    else {
        std::fprintf(stderr, "unknown language: %s\n", argv[1]);
        return 2;
    }
    TempHome home;
    if (!home.isValid()) {
        std::fprintf(stderr, "cannot create a temporary home folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    int result = 0;
    {
        I18nTour tour(language);
        const QList<TourWindow> windows = signedIn ? tour.runSignedIn() : tour.run();
        if (!tour.problem().isEmpty())
            std::fprintf(stderr, "%s\n", qPrintable(tour.problem()));
        if (!I18nTour::save(QString::fromLocal8Bit(argv[2]), windows))
            result = 1;
    }
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    return result;
}
