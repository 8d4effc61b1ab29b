/*
 * Draws the whole interface in English and in Japanese and fails on text left in the wrong
 * language or not fitting its place. Each visible test starts two children of this executable,
 * signed out and signed in, which run the disabled test below. Parent and child talk through
 * environment variables and a folder: the child saves its windows there and the parent loads them.
 * The checks themselves run in the parent, on the joined list.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QProcessEnvironment>

#include "I18nTour.h"
#include "support/ChildTest.h"
#include "support/TempHome.h"

namespace {

using InterfaceLanguageNS::InterfaceLanguage;

const char kLanguageVar[] = "QOV_I18N_TOUR_LANGUAGE";
const char kOutputVar[] = "QOV_I18N_TOUR_OUTPUT";
const char kSignedInVar[] = "QOV_I18N_TOUR_SIGNED_IN";

QString outputFolder(const QString &language)
{
    const QString root = qEnvironmentVariable("QOV_I18N_TOUR_DIR", QDir::tempPath() + QStringLiteral("/qov_i18n_tour"));
    return QDir(root).filePath(language);
}

// The tour builds the studio window: one per process, so each language runs in a child, and
// the signed-in studio in another.
QList<TourWindow> tourInChild(const QString &language, bool signedIn = false)
{
    // The signed-in run gets a folder of its own, such as "ja_signed_in" beside "ja", so neither
    // run deletes the other's windows.
    const QString folder
        = outputFolder(signedIn ? language + QStringLiteral("_signed_in") : language);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QLatin1String(kLanguageVar), language);
    env.insert(QLatin1String(kOutputVar), folder);
    if (signedIn)
        env.insert(QLatin1String(kSignedInVar), QStringLiteral("1"));
    // Must come before the child starts: if the child fails early, windows saved by a previous run
    // would otherwise be loaded as its result.
    QDir(folder).removeRecursively();
    const qovtest::ChildRun run
        = qovtest::runTestInChild(QStringLiteral("I18nTourChild.DISABLED_Run"), env, 600000, true);
    // Not an assertion that returns: whatever was saved is still loaded, and the missing windows
    // then show up by name. The channels are merged, so this text also holds what the child wrote
    // to standard error.
    EXPECT_TRUE(run.finished && run.exitCode == 0) << run.standardOutput.toStdString();
    return I18nTour::load(folder);
}

TEST(I18nTourChild, DISABLED_Run)
{
    // Only tourInChild sets this variable, so running the disabled test by hand without it stops
    // at the next line.
    const QString code = qEnvironmentVariable(kLanguageVar);
    ASSERT_FALSE(code.isEmpty());
    TempHome home;
    ASSERT_TRUE(home.isValid());
    I18nTour tour(code == QLatin1String("ja") ? InterfaceLanguage::Japanese : InterfaceLanguage::English);
    const QList<TourWindow> windows
        = qEnvironmentVariableIsSet(kSignedInVar) ? tour.runSignedIn() : tour.run();
    EXPECT_EQ(tour.problem(), QString());
    ASSERT_TRUE(I18nTour::save(qEnvironmentVariable(kOutputVar), windows));
}

void expectTheWholeTour(const QList<TourWindow> &windows)
{
    QStringList names;
    for (const TourWindow &w : windows)
        names.append(w.name);
    // Order and extra windows don't matter, only that each name occurs in the joined signed-out
    // and signed-in lists.
    for (const char *name : {"studio", "menu_1", "settings_common", "settings_audio",
             "settings_upgrade", "login", "feedback", "about", "alert", "toast", "arrangement_menu",
             "studio_project", "pianoroll_menu", "note_language_menu_1", "export_audio",
             "export_midi", "guide_intro_first", "guide_intro_last", "guide_offer", "guide_tip",
             "singer_library", "singer_detail", "profile"})
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " missing from " << names.join(u' ').toStdString();
}

QList<TourWindow> wholeTourInChildren(const QString &language)
{
    return tourInChild(language) + tourInChild(language, true);
}

std::string report(const QStringList &problems)
{
    // No problems give an empty string, so comparing with std::string() makes a failure print the
    // problems one per line.
    return problems.join(QLatin1Char('\n')).toStdString();
}

TEST(I18nTour, EnglishDrawsNoChineseAndNothingTooWide)
{
    const QList<TourWindow> windows = wholeTourInChildren(QStringLiteral("en"));
    expectTheWholeTour(windows);
    for (const TourWindow &window : windows) {
        EXPECT_EQ(report(i18ncheck::englishProblems(window, I18nTour::userTexts())), std::string()) << window.name.toStdString();
        EXPECT_EQ(report(window.overflows), std::string()) << window.name.toStdString();
        EXPECT_EQ(report(window.clipped), std::string()) << window.name.toStdString();
    }
}

TEST(I18nTour, JapaneseDrawsNoChineseSourceAndNothingTooWide)
{
    const QHash<QString, QString> japanese
        = i18ncheck::readTranslations(QStringLiteral("://res/Test/qov_studio_jp.ts"));
    // Text without an entry in this table is not reported, so an empty table would let every
    // window pass.
    ASSERT_FALSE(japanese.isEmpty());
    const QList<TourWindow> windows = wholeTourInChildren(QStringLiteral("ja"));
    expectTheWholeTour(windows);
    for (const TourWindow &window : windows) {
        EXPECT_EQ(report(i18ncheck::untranslatedProblems(window, japanese)), std::string())
            << window.name.toStdString();
        EXPECT_EQ(report(window.overflows), std::string()) << window.name.toStdString();
        EXPECT_EQ(report(window.clipped), std::string()) << window.name.toStdString();
    }
}

} // namespace
