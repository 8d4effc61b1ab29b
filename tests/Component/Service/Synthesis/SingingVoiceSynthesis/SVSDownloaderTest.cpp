#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSAudioDownloader.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSParamDownloader.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSRetry.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSStagedAnalytics.h"
#include "Component/Service/Synthesis/SynthesisStandinSuite.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"

namespace {

// 15 characters repeated 200 times make 3000 bytes, enough for the truncated and the slow routes
// below to stop or pause in the middle of the body.
const QByteArray kBody = QByteArray("parameter file ").repeated(200);
// The AI token of the request that made the results.
const QByteArray kResultToken = "result-token-5f3a";

// Files below a folder, hidden and temporary ones included, relative to it.
QStringList filesBelow(const QString &folder)
{
    // A missing folder gives an empty list, and folders without files do not show up at all. Tests
    // that compare with an exact list therefore also catch leftover partial files.
    QStringList found;
    QDir dir(folder);
    // Without NoDotAndDotDot the recursion would follow "." and ".." without end. QDir sorts by
    // name by default, which the comparisons with more than one expected file rely on.
    const QFileInfoList entries
        = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            for (const QString &inner : filesBelow(entry.filePath()))
                found.append(entry.fileName() + QLatin1Char('/') + inner);
        } else {
            found.append(entry.fileName());
        }
    }
    return found;
}

// With times = 0 the route answers without limit; with times = 1 it answers once and the route
// added before it takes over.
StandinRoute route(const QString &path, int status, const QByteArray &body, int times = 0)
{
    StandinRoute r;
    r.path = path;
    r.status = status;
    r.body = body;
    r.times = times;
    return r;
}

class SVSDownloaderTest : public SynthesisStandinSuite
{
protected:
    void SetUp() override
    {
        SynthesisStandinSuite::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function, so the failure
        // has to be looked up here before going on.
        if (HasFatalFailure())
            return;
        // Keeps the retry cases quick: if a scale of 2.0 gives a first wait of 1 s, as the abort
        // test counts on, 0.02 gives 10 ms.
        SVSRetry::setDelayScaleForTests(0.02);
        m_analytics = std::make_unique<SVSStagedAnalytics>();
        // The event counts below mean nothing unless recording is on, so a test stops here
        // otherwise.
        ASSERT_TRUE(m_analytics->isOn());
    }

    void TearDown() override
    {
        m_analytics.reset();
        // The scale is static and outlives the fixture, so it is put back for later tests in the
        // same process. This also undoes the larger value set by the abort test.
        SVSRetry::setDelayScaleForTests(1.0);
    }

    // Compares the decoded path without its query: "/files/slow.bin?a=1" counts as
    // "/files/slow.bin", and "%2F" counts as "/".
    int requestsTo(const QString &path)
    {
        int count = 0;
        for (const StandinRequest &request : server().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }

    static QString paramsFolder() { return FileManager::getTempComposeParamFolderPath(); }
    static QString audiosFolder() { return FileManager::getTempComposeAudioFolderPath(); }

    std::unique_ptr<SVSStagedAnalytics> m_analytics;
};

// One server behaviour with its expected outcome. When success is false the test expects one error
// signal, one fail event and no file, even for the empty URL that never reaches the server.
struct DownloadCase
{
    const char *name;
    QList<StandinRoute> routes; // added in order: the last one answers first
    bool emptyUrl;
    bool success;
    int requests; // -1: Qt's network access may resend on its own
};

QList<DownloadCase> downloadCases(const QString &path)
{
    StandinRoute dropped = route(path, 200, kBody);
    dropped.abort = true;
    // zlib's stream, as an answer compressed on the way says "deflate".
    StandinRoute compressed = route(path, 200, qCompress(kBody).mid(4));
    // qCompress puts a four-byte length before the zlib stream, which mid(4) drops because HTTP's
    // "deflate" does not have it. The expected result is still the unpacked kBody, so a length
    // check in the downloader must not hold the compressed size against the unpacked bytes.
    compressed.headers = {{"Content-Encoding", "deflate"}};
    StandinRoute truncated = route(path, 200, kBody);
    // Only 100 of the 3000 bytes are sent, so the transfer breaks off after a good status. The
    // case expects this to be retried like a server error.
    truncated.truncateAt = 100;
    // Three attempts are the ceiling: a lasting 500 gives 3 requests, while one 500 followed by a
    // 200 gives 2. A 404 and an empty 200 body fail after the first request, as asking again is
    // not expected to help.
    return {
        {"200", {route(path, 200, kBody)}, false, true, 1},
        {"compressed on the way", {compressed}, false, true, 1},
        {"500 then 200", {route(path, 200, kBody), route(path, 500, "busy", 1)}, false, true, 2},
        {"500 three times", {route(path, 500, "busy")}, false, false, 3},
        {"404", {route(path, 404, "gone")}, false, false, 1},
        {"dropped connection", {dropped}, false, false, -1},
        {"truncated body: a reset, retried", {truncated}, false, false, 3},
        {"empty body", {route(path, 200, {})}, false, false, 1},
        {"empty URL", {}, true, false, 0},
    };
}

TEST_F(SVSDownloaderTest, ParamDownloadsAreRetriedOnlyWhenWorthItAndVerified)
{
    const QString path = QStringLiteral("/files/params.bin");
    for (const DownloadCase &c : downloadCases(path)) {
        SCOPED_TRACE(c.name);
        // Routes and requests of the previous case must go first; an old 200 route could still
        // answer, and old requests would be counted by requestsTo.
        ASSERT_TRUE(server().clearRoutes());
        ASSERT_TRUE(server().clearRequests());
        for (const StandinRoute &r : c.routes)
            addRoute(r);
        // The recorder lives for the whole test and its events add up over the cases, so each case
        // compares against the counts taken before its start.
        const int endsBefore
            = static_cast<int>(m_analytics->events("SynthParamDownloadEnd").size());
        const int failsBefore
            = static_cast<int>(m_analytics->events("SynthParamDownloadFail").size());

        const QString target = c.emptyUrl ? QString() : server().httpsUrl(path).toString();
        auto downloader = std::make_unique<SVSParamDownloader>(QStringLiteral("task-1"));
        // The spies are attached before the start so that a signal sent during the call itself is
        // counted too.
        QSignalSpy finished(downloader.get(), &SVSParamDownloader::fileDownloadFinished);
        QSignalSpy failed(downloader.get(), &SVSParamDownloader::fileDownlaodError);
        downloader->startFileDownload(target, kResultToken);
        ASSERT_TRUE(qovtest::waitUntil([&] { return finished.size() + failed.size() > 0; }, 15000));
        QTest::qWait(50); // a second signal would arrive now
        ASSERT_EQ(finished.size() + failed.size(), 1);

        const QString folder = paramsFolder() + QStringLiteral("/task-1");
        if (c.success) {
            ASSERT_EQ(finished.size(), 1);
            EXPECT_EQ(finished[0][0].toString(), target);
            EXPECT_TRUE(finished[0][1].toBool());
            EXPECT_EQ(finished[0][2].toByteArray(), kBody);
            // The file is named by the MD5 of the full URL, without an extension, and must be the
            // only one in the task's folder.
            EXPECT_EQ(filesBelow(folder), QStringList {CryptoUtils::qtStringMd5(target)});
        } else {
            ASSERT_EQ(failed.size(), 1);
            EXPECT_EQ(failed[0][0].toInt(), 0);
            EXPECT_EQ(failed[0][1].toString(), target);
            EXPECT_FALSE(failed[0][2].toString().isEmpty());
            EXPECT_TRUE(filesBelow(folder).isEmpty()) << filesBelow(folder).join(' ').toStdString();
        }
        if (c.requests >= 0)
            EXPECT_EQ(requestsTo(path), c.requests);
        else
            EXPECT_GE(requestsTo(path), 1);
        // Every attempt, retries included, carries the token the result was made for.
        for (const StandinRequest &request : server().requests())
            EXPECT_EQ(request.header("token"), kResultToken);
        // Each case adds exactly one event, either the end or the fail one; retries add none of
        // their own.
        EXPECT_EQ(
            m_analytics->events("SynthParamDownloadEnd").size() - endsBefore, c.success ? 1 : 0);
        EXPECT_EQ(
            m_analytics->events("SynthParamDownloadFail").size() - failsBefore, c.success ? 0 : 1);

        // Destroyed inside the loop because the next case uses the same "task-1" folder and must
        // find it gone.
        downloader.reset();
        EXPECT_FALSE(QFileInfo::exists(folder)) << "the downloader takes its folder with it";
    }
}

TEST_F(SVSDownloaderTest, AFailedParamDownloadRecordsItsReasonWithoutTheQuery)
{
    addRoute(route(QStringLiteral("/files/p.bin"), 404, "gone"));
    const QString target
        = server().httpsUrl(QStringLiteral("/files/p.bin?signature=s3cr3t")).toString();
    LogCapture log;
    SVSParamDownloader downloader(QStringLiteral("task-2"));
    QSignalSpy failed(&downloader, &SVSParamDownloader::fileDownlaodError);
    downloader.startFileDownload(target, kResultToken);
    ASSERT_TRUE(qovtest::waitForSignals(failed, 1, 15000));
    const QList<QJsonObject> events = m_analytics->events("SynthParamDownloadFail");
    ASSERT_EQ(events.size(), 1);
    // The recorded reason is a fixed prefix followed by the very text the error signal carried, so
    // the two have to change together.
    EXPECT_EQ(events[0].value("fail_reason").toString(),
        QStringLiteral("下载参数文件失败") + failed[0][2].toString());
    // Ending in the bare path shows that the query was cut off: with it kept, the value would end
    // in the signature.
    EXPECT_TRUE(events[0].value("fail_url").toString().endsWith("/files/p.bin"));
    EXPECT_FALSE(log.contains("s3cr3t"));
    EXPECT_FALSE(log.contains(QString::fromLatin1(kResultToken)));
    EXPECT_FALSE(events[0].value("fail_url").toString().contains("s3cr3t"));
}

TEST_F(SVSDownloaderTest, AudioLandsInItsOwnFolderUnderTheUrlHashAndFailuresNameTheUrl)
{
    // The wildcard goes in first, so the exact a.wav route added after it wins for that path and
    // everything else below /files/ gets the 503.
    addRoute(route(QStringLiteral("/files/*"), 503, "busy"));
    addRoute(route(QStringLiteral("/files/a.wav"), 200, kBody));
    SVSAudioDownloader downloader(QStringLiteral("task-3"), nullptr);
    QSignalSpy finished(&downloader, &SVSAudioDownloader::audioDownloadFinished);
    QSignalSpy failed(&downloader, &SVSAudioDownloader::audioDownloadError);

    // A segment that decodes to a path must not become one.
    const QString tricky = server()
                               .httpsUrl(QStringLiteral("/files/..%2F..%2Fescape.wav"))
                               .toString(QUrl::FullyEncoded);
    const QString good = server().httpsUrl(QStringLiteral("/files/a.wav?sig=1")).toString();
    downloader.startAudioDownload(good, kResultToken);
    ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    EXPECT_EQ(finished[0][1].toString(), good);
    const QString folder = audiosFolder() + QStringLiteral("/task-3");
    // The hash covers the whole URL, query included, while ".wav" follows it without "?sig=1".
    EXPECT_EQ(finished[0][2].toString(),
        folder + QLatin1Char('/') + CryptoUtils::qtStringMd5(good) + QStringLiteral(".wav"));
    QFile file(finished[0][2].toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kBody);

    downloader.startAudioDownload(tricky, kResultToken);
    downloader.startAudioDownload(QString(), kResultToken);
    ASSERT_TRUE(qovtest::waitForSignals(failed, 2, 15000));
    // The empty URL needs no network and the other one goes through retries, so the test does not
    // rely on which fails first; sorting puts the empty string in front.
    QStringList failedUrls = {failed[0][1].toString(), failed[1][1].toString()};
    failedUrls.sort();
    EXPECT_EQ(failedUrls, (QStringList {QString(), tricky}));
    for (const QList<QVariant> &signal : failed) {
        EXPECT_EQ(signal[0].toInt(), 0);
        EXPECT_FALSE(signal[2].toString().isEmpty());
    }
    EXPECT_EQ(requestsTo(QStringLiteral("/files/../../escape.wav")), 3) << "503 is retried";
    EXPECT_EQ(m_analytics->events("SynthDownloadEnd").size(), 1);
    EXPECT_EQ(m_analytics->events("SynthDownloadFail").size(), 2);
    EXPECT_EQ(filesBelow(audiosFolder()),
        QStringList {QStringLiteral("task-3/") + CryptoUtils::qtStringMd5(good) + ".wav"});
}

TEST_F(SVSDownloaderTest, AbortStopsDownloadsInFlightWithoutSignalOrFile)
{
    StandinRoute slow = route(QStringLiteral("/files/slow.bin"), 200, kBody);
    // 3000 bytes at 64 per 100 ms take about 4.7 s, so both slow transfers are still running when
    // abort is called.
    slow.dripBytes = 64;
    slow.dripIntervalMs = 100;
    addRoute(slow);
    StandinRoute failing = route(QStringLiteral("/files/busy.bin"), 500, "busy");
    addRoute(failing);
    SVSRetry::setDelayScaleForTests(2.0); // the retry of busy.bin (1 s) waits while we abort

    SVSParamDownloader params(QStringLiteral("task-4"));
    SVSAudioDownloader audio(QStringLiteral("task-4"), nullptr);
    QSignalSpy paramFinished(&params, &SVSParamDownloader::fileDownloadFinished);
    QSignalSpy paramFailed(&params, &SVSParamDownloader::fileDownlaodError);
    QSignalSpy audioFinished(&audio, &SVSAudioDownloader::audioDownloadFinished);
    QSignalSpy audioFailed(&audio, &SVSAudioDownloader::audioDownloadError);
    params.startFileDownload(
        server().httpsUrl(QStringLiteral("/files/slow.bin")).toString(), kResultToken);
    params.startFileDownload(
        server().httpsUrl(QStringLiteral("/files/busy.bin")).toString(), kResultToken);
    audio.startAudioDownload(
        server().httpsUrl(QStringLiteral("/files/slow.bin?a=1")).toString(), kResultToken);

    // Both transfers under way, some bytes written, the failed one waiting for its retry.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] {
            // Two requests for slow.bin are the parameter and the audio one, as the query is left
            // out of the path.
            return requestsTo(QStringLiteral("/files/slow.bin")) == 2
                && requestsTo(QStringLiteral("/files/busy.bin")) == 1;
        },
        10000));
    // Long enough for about three chunks, or 192 bytes, to arrive, yet well short of the 1 s retry
    // wait of busy.bin.
    QTest::qWait(300);
    params.abort();
    audio.abort();

    // Outlasts the 1 s retry wait, so a retry timer that survived the abort would fire and show up
    // as a second request.
    QTest::qWait(1500);
    EXPECT_EQ(
        paramFinished.size() + paramFailed.size() + audioFinished.size() + audioFailed.size(), 0);
    EXPECT_EQ(requestsTo(QStringLiteral("/files/busy.bin")), 1) << "no retry after abort";
    EXPECT_TRUE(filesBelow(paramsFolder() + "/task-4").isEmpty())
        << filesBelow(paramsFolder()).join(' ').toStdString();
    EXPECT_TRUE(filesBelow(audiosFolder() + "/task-4").isEmpty())
        << filesBelow(audiosFolder()).join(' ').toStdString();
    EXPECT_TRUE(m_analytics->names().filter("Download").isEmpty());
}

TEST_F(SVSDownloaderTest, EachDownloaderRemovesOnlyItsOwnFolder)
{
    addRoute(route(QStringLiteral("/files/shared.bin"), 200, kBody));
    const QString target = server().httpsUrl(QStringLiteral("/files/shared.bin")).toString();
    const QString stranger = paramsFolder() + QStringLiteral("/stranger.txt");

    auto first = std::make_unique<SVSParamDownloader>(QStringLiteral("task-a"));
    auto second = std::make_unique<SVSParamDownloader>(QStringLiteral("task-b"));
    // Names that are no plain folder name still stay below "Params".
    auto dotted = std::make_unique<SVSParamDownloader>(QStringLiteral(".."));
    auto empty = std::make_unique<SVSParamDownloader>(QString());
    for (SVSParamDownloader *downloader : {first.get(), second.get(), dotted.get(), empty.get()}) {
        QSignalSpy finished(downloader, &SVSParamDownloader::fileDownloadFinished);
        downloader->startFileDownload(target, kResultToken);
        ASSERT_TRUE(qovtest::waitForSignals(finished, 1, 15000));
    }
    // Created after the downloads, when the folder surely exists, and directly in the shared
    // folder so that it belongs to none of the downloaders.
    QFile file(stranger);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString fileName = CryptoUtils::qtStringMd5(target);

    // Used as they are, ".." would name the parent folder and an empty name the shared folder
    // itself, and removing either would take the stranger's file and task-b along.
    first.reset();
    dotted.reset();
    empty.reset();
    EXPECT_EQ(filesBelow(paramsFolder()),
        (QStringList {QStringLiteral("stranger.txt"), QStringLiteral("task-b/") + fileName}));
    second.reset();
    EXPECT_EQ(filesBelow(paramsFolder()), QStringList {QStringLiteral("stranger.txt")});
}

} // namespace
