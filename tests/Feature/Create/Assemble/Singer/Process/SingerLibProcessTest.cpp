// The singer pane in the running program: a fresh home, the stored login of a stand-in
// account whose library holds one saved mix; after start-up the pane's rebuilds are logged
// with the sections' counts, and the stand-in saw each picture asked for.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "Component/Application/StudioProcess.h"
#include "Component/Plugin/Singer/MixSingerLibrary.h"
#include "support/StandinServer.h"

namespace {

using studiotest::Studio;

class SingerLibProcessTest : public studiotest::StandinMarksTest
{
protected:
    // Serves a library of one mix as the account's (uid 1, the one every Studio signs in).
    void seedLibrary()
    {
        MixSingerLibrary library(QStringLiteral("1"));
        SingerMixInfo mix;
        mix.id = -1;
        mix.name = QStringLiteral("Stored Mix");
        mix.head = 2;
        mix.router = 7;
        mix.state = SingerState::Saved;
        mix.composition = {SingerCompositionInfo(1001, 0.5, 0.5, true)};
        library.saveSinger(LanguageNS::Language::CHN, {}, mix);
        const QString path = m_dir.filePath(QStringLiteral("stored.singer"));
        QString error;
        ASSERT_TRUE(library.saveFile(path, error)) << error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        StandinRoute route;
        route.path = QStringLiteral("/files/stored.singer");
        route.headers = {{"Content-Type", "application/octet-stream"}};
        route.body = file.readAll();
        ASSERT_TRUE(m_standin.addRoute(route)) << m_standin.errorString().toStdString();
        const QByteArray body = QJsonDocument(
            QJsonObject {{"uid", 1}, {"file_url", m_standin.httpUrl(route.path).toString()}})
                                    .toJson(QJsonDocument::Compact);
        ASSERT_TRUE(m_standin.control("POST", QStringLiteral("/__standin/singer/file"), body, 200))
            << m_standin.errorString().toStdString();
    }

    int thumbnailRequests(const QString &name)
    {
        int n = 0;
        for (const StandinRequest &request : m_standin.requests())
            n += request.path == QStringLiteral("/singer/thumbnail/") + name ? 1 : 0;
        return n;
    }
};

TEST_F(SingerLibProcessTest, StartedStudioListsTheAccountsSingersAndFetchesEachPictureOnce)
{
    seedLibrary();
    if (HasFatalFailure())
        return;
    Studio studio;
    ASSERT_TRUE(studio.started()) << studio.describe().toStdString();
    ASSERT_TRUE(studio.waitUntilReady(60000)) << studio.describe().toStdString();
    EXPECT_TRUE(studio.waitForLog("singer list rebuilt: mixes 1 mine 2 team 1 official 3", 30000))
        << studio.describe().toStdString();
    for (const char *name : {"official_101.png", "official_102.png", "official_103.png",
             "custom_5001.png", "custom_6001.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(thumbnailRequests(QString::fromLatin1(name)), 1);
    }
    studio.kill();
}

} // namespace
