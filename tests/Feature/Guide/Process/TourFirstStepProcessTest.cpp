// The tour's first step in the running program, in each interface language: a signed-in user
// who has not seen the tour accepts its offer, the template project of the language opens, and
// Space sends its sing track to the stand-in's synthesis route and fetches what was sung. On an
// X server of the test's own (the xvfb-run entry sets QOV_TEST_OWN_X_SERVER; elsewhere the test
// is skipped), driven with xdotool. The grabs are kept in QOV_GUIDES_PROCESS_DIR when it is set.
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/Path/PathHelper.h"
#include "Component/Application/StudioProcess.h"
#include "Component/Application/XdoTool.h"
#include "Component/Application/XdoToolTest.h"
#include "Component/DataManagement/FileManager.h"
#include "support/QtWaiters.h"
#include "support/ScopedEnv.h"
#include "support/StandinServer.h"

using studiotest::clickUntil;
using studiotest::geometryOf;
using studiotest::Guides;
using studiotest::Studio;
using studiotest::windowTitled;
using studiotest::xdotool;

namespace {

const QString kSynthesisRoute = QStringLiteral("/ai/svs/synthesize");

class TourFirstStepProcessTest : public studiotest::XdoToolTest
{
protected:
    TourFirstStepProcessTest()
        : XdoToolTest("QOV_GUIDES_PROCESS_DIR")
    { }

    // The intro and the video tip count as seen, the tour as not.
    static QString onlyTheTourUnseen()
    {
        const QString error = qovtest::setGuides(Guides::Confirmed);
        if (!error.isEmpty())
            return error;
        const QString tour = PathHelper::appendComponent(
            FileManager::getUserDefaultsFolderPath(), QStringLiteral("rookie_guide"));
        return QFile::remove(tour) ? QString() : QStringLiteral("cannot remove ") + tour;
    }

    // The paths the stand-in was asked, in order.
    static QString paths(StandinServer &standin)
    {
        QStringList all;
        for (const StandinRequest &request : standin.requests())
            all << request.path;
        return all.join(QLatin1Char(' '));
    }

    static int synthesisRequests(StandinServer &standin)
    {
        int count = 0;
        for (const StandinRequest &request : standin.requests())
            count += request.path == kSynthesisRoute ? 1 : 0;
        return count;
    }

    // The sung audio and parameters the studio fetched from the synthesis results.
    static int resultDownloads(StandinServer &standin)
    {
        int count = 0;
        for (const StandinRequest &request : standin.requests())
            count += request.path.startsWith(QLatin1String("/ai/files/")) ? 1 : 0;
        return count;
    }
};

TEST_F(TourFirstStepProcessTest, SpaceSingsTheTemplateOfEachInterfaceLanguage)
{
    const struct
    {
        const char *locale;
        const char *offerTitle;
    } cases[] = {
        {"zh_CN", "还是新手？"},
        {"ja_JP", "初めてですか？"},
        {"en_US", "New here?"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        // A home of its own: every run is a user's first.
        TempHome home;
        ASSERT_TRUE(home.isValid());
        const ScopedEnv language("LANGUAGE", c.locale);
        StandinServer standin;
        ASSERT_TRUE(standin.start()) << qPrintable(standin.errorString());
        const studiotest::StandinPointedEnv pointed(standin);
        const QString guides = onlyTheTourUnseen();
        ASSERT_TRUE(guides.isEmpty()) << qPrintable(guides);

        Studio studio({}, QStringLiteral("xcb"), Studio::SignIn::Stored, Guides::Kept);
        ASSERT_TRUE(studio.started()) << qPrintable(studio.describe());
        ASSERT_TRUE(studio.waitUntilReady(60000)) << qPrintable(studio.describe());
        const QString title = QString::fromUtf8(c.offerTitle);
        QString offer;
        ASSERT_TRUE(qovtest::waitUntil(
            [&] { return !(offer = windowTitled(studio.pid(), title)).isEmpty(); }, 30000))
            << "no tour offer; " << qPrintable(studio.describe());

        // The accent button at the bottom right of the offer starts the tour on the template.
        const QRect offerFrame = geometryOf(offer);
        ASSERT_TRUE(clickUntil(
            [&] { return QPoint(offerFrame.right() - 8 - 58, offerFrame.bottom() - 8 - 17); },
            [&] { return windowTitled(studio.pid(), title).isEmpty(); }))
            << "the offer did not start the tour; " << qPrintable(studio.describe());
        ASSERT_TRUE(studio.waitForLog("template_", 20000))
            << "no template project opened; " << qPrintable(studio.describe());
        EXPECT_EQ(synthesisRequests(standin), 0) << "nothing is sung before Space";

        // Space plays from the start of the song; playing sings what is not sung yet.
        const QString window = studiotest::mainWindowOf(studio.pid());
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        xdotool({QStringLiteral("key"), QStringLiteral("space")});
        EXPECT_TRUE(qovtest::waitUntil([&] { return synthesisRequests(standin) > 0; }, 60000))
            << "Space sent nothing to " << qPrintable(kSynthesisRoute) << "; the stand-in saw "
            << qPrintable(paths(standin)) << "; " << qPrintable(studio.describe());
        EXPECT_TRUE(qovtest::waitUntil([&] { return resultDownloads(standin) > 0; }, 60000))
            << "nothing sung was fetched; the stand-in saw " << qPrintable(paths(standin));
        const QImage grab = studiotest::grabXWindow(window);
        if (!grab.isNull())
            keep(grab, QStringLiteral("tour_first_step_%1.png").arg(QLatin1String(c.locale)));
        xdotool({QStringLiteral("key"), QStringLiteral("space")});
    }
}

} // namespace
