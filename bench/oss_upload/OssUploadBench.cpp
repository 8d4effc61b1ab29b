// A 48 MiB file through OSSFeedbackUploader (signed, streamed, on the upload pool) against the
// stand-in's storage, and the same file as an unsigned Qt PUT over the same TLS listener.
// Prints MiB/s of both, their ratio and the peak RSS growth of an upload over the file size.
// Targets: ratio >= 0.5, RSS growth < 10 %.
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/Plugin/Login/LoginPlugin.h"
#include "Component/Plugin/Login/LoginTokenDataModel.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/QOVNetworkEngine/QOVNetworkEngine.h"
#include "Component/Service/OSS/OSSService.h"
#include "Component/Service/OSS/Uploader/OSSFeedbackUploader.h"
#include "Platform/CredentialStore/CredentialStore.h"
#include "support/QtWaiters.h"
#include "support/StandinServer.h"
#include "support/TempHome.h"

namespace {

// Writes a patterned temporary file, brings up a local server and signs the app in to it, then
// times two ways of sending that file. main() publishes the server through a global before
// setUp(), which fills in the file path that both benchmarks read. Each benchmark reports a
// "MiB/s" counter, which the reporter copies into globals as runs finish. main() compares the two
// rates only after the whole run, so setUp(), the benchmarks and the summary must stay in that
// order.
constexpr qint64 kFileBytes = 48LL * 1024 * 1024;
constexpr double kMiB = 1024.0 * 1024.0;

// Points at a local of main(), so it is valid only between its assignment there and main()'s
// return.
StandinServer *g_server = nullptr;
QString g_filePath;
double g_uploaderMiBs = 0;
double g_baselineMiBs = 0;
double g_peakRssGrowth = 0; // fraction of the file size, largest seen

// Kernel counters of this process, in bytes; 0 when unreadable.
qint64 statusBytes(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        // The colon in the prefix makes the whole field name match. For "VmRSS:    2048 kB", stoll
        // skips the blanks, stops at the unit and yields 2048, returned as 2097152.
        if (line.rfind(prefix, 0) == 0)
            return std::stoll(line.substr(prefix.size())) * 1024; // "kB"
    }
    return 0;
}

// Starts a new peak at the current RSS (Linux: "5" resets VmHWM).
void resetPeakRss()
{
    // The temporary stream closes at the end of the statement, so the write has reached the kernel
    // before the caller reads its counters.
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Blocks until the reply finishes or 15 s pass. Returns the HTTP status, or 0 when none arrived,
// because an empty attribute converts to 0; callers therefore compare against the codes they
// accept.
int control(const QString &path, const QJsonObject &body, QJsonObject *reply = nullptr)
{
    QNetworkAccessManager network;
    QNetworkRequest request(g_server->httpUrl(path));
    request.setRawHeader(StandinServer::controlTokenHeader(), g_server->controlToken());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *answer = network.post(request, QJsonDocument(body).toJson());
    qovtest::waitUntil([answer] { return answer->isFinished(); }, 15000);
    // A body that is not a JSON object leaves an empty object here, so the status is what tells
    // success.
    if (reply)
        *reply = QJsonDocument::fromJson(answer->readAll()).object();
    const int status = answer->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer->deleteLater();
    return status;
}

void BM_OssUploaderPut(benchmark::State &state)
{
    OSSFeedbackUploader uploader;
    uploader.setFileName(QStringLiteral("bench.bin"));
    uploader.setLocalFilePath(g_filePath);
    for (auto _ : state) {
        OSSUploadResult result;
        bool done = false;
        QEventLoop loop;
        // The loop is the context object, so a signal emitted on a pool thread is queued to this
        // thread and the captured locals are touched here only.
        QObject::connect(
            &uploader, &OSSBaseUploader::uploadFinished, &loop, [&](const OSSUploadResult &r) {
                result = r;
                done = true;
                loop.quit();
            });
        resetPeakRss();
        // Read after the reset and before the upload, so the growth counts only what the upload
        // adds. From 60 MiB to a peak of 63 MiB is 3 / 48, or 0.0625.
        const qint64 before = statusBytes("VmRSS");
        uploader.upload();
        // An upload that answers inside upload() has already called quit(), which does nothing to
        // a loop not yet running; exec() would then wait forever.
        if (!done)
            loop.exec();
        const qint64 growth = statusBytes("VmHWM") - before;
        // The uploader outlives the iteration but the lambda's captures do not, so the connection
        // must go before they do.
        QObject::disconnect(&uploader, &OSSBaseUploader::uploadFinished, nullptr, nullptr);
        if (!done || !result.error.isEmpty()) {
            // SkipWithError does not leave the loop by itself, hence the return.
            state.SkipWithError(done ? result.error.toStdString().c_str() : "no answer");
            return;
        }
        g_peakRssGrowth = std::max(g_peakRssGrowth, double(growth) / double(kFileBytes));
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    // kIsRate divides the total by the elapsed time: 5 iterations send 240 MiB, so 2 s gives 120
    // MiB/s.
    state.counters["MiB/s"] = benchmark::Counter(
        double(state.iterations()) * kFileBytes / kMiB, benchmark::Counter::kIsRate);
    state.counters["peakRssGrowth%"] = g_peakRssGrowth * 100.0;
}

void BM_QtUnsignedPut(benchmark::State &state)
{
    QNetworkAccessManager network;
    for (auto _ : state) {
        // Opened anew each iteration so that every PUT reads from the first byte. The request
        // streams from this object, so it must stay open until the reply is deleted.
        QFile file(g_filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the file");
            return;
        }
        QNetworkRequest request(g_server->httpsUrl(QStringLiteral("/bench/baseline.bin")));
        request.setSslConfiguration(g_server->sslConfiguration());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/octet-stream");
        QNetworkReply *reply = network.put(request, &file);
        // A plain event loop: polling waits would starve a transfer on this thread.
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        // The error is read before the reply is deleted, and the reply goes before the file it
        // reads from.
        const bool ok = reply->error() == QNetworkReply::NoError;
        delete reply;
        if (!ok) {
            state.SkipWithError("baseline PUT failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kFileBytes);
    state.counters["MiB/s"] = benchmark::Counter(
        double(state.iterations()) * kFileBytes / kMiB, benchmark::Counter::kIsRate);
}

// Keeps the MiB/s of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto it = run.counters.find("MiB/s");
            // A failed or filtered-out benchmark leaves its global at 0, which makes main() skip
            // the summary.
            if (it == run.counters.end() || run.error_occurred)
                continue;
            const std::string name = run.benchmark_name();
            // Matched as a prefix because the library appends settings such as the iteration count
            // to the name.
            if (name.find("BM_OssUploaderPut") == 0)
                g_uploaderMiBs = it->second.value;
            else if (name.find("BM_QtUnsignedPut") == 0)
                g_baselineMiBs = it->second.value;
        }
    }
};

// Real time is needed because the upload works on pool threads, whose CPU time the main thread's
// clock would miss.
BENCHMARK(BM_OssUploaderPut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_QtUnsignedPut)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

bool setUp(QTemporaryDir &files)
{
    if (!files.isValid())
        return false;
    g_filePath = files.filePath(QStringLiteral("bench.bin"));
    QFile file(g_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The shifted term varies the pattern between 256-byte runs: at i = 128, 16768 ^ 1 = 16769,
    // stored as its low byte 0x81. The bytes repeat after 32 KiB.
    QByteArray block(1024 * 1024, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) ^ (i >> 7));
    // Writes 48 whole blocks. A kFileBytes that is no multiple of the block would make the file
    // larger than the size the rates assume.
    for (qint64 written = 0; written < kFileBytes; written += block.size())
        file.write(block);
    file.close();

    if (!g_server->start()) {
        std::fprintf(stderr, "stand-in: %s\n", qPrintable(g_server->errorString()));
        return false;
    }
    StandinRoute sink;
    sink.method = "PUT";
    sink.path = QStringLiteral("/bench/*");
    sink.body = "{}";
    if (!g_server->addRoute(sink)) {
        std::fprintf(stderr, "stand-in route: %s\n", qPrintable(g_server->errorString()));
        return false;
    }
    if (control(QStringLiteral("/__standin/sts/config"),
            QJsonObject {{QStringLiteral("endpoint"),
                g_server->httpsUrl(QString()).toString(QUrl::StripTrailingSlash)}})
        != 200) {
        std::fprintf(stderr, "stand-in storage endpoint not set\n");
        return false;
    }

    // Adds the server's certificates to the existing defaults, for connections that bring no
    // configuration of their own. The baseline PUT sets its own.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates(g_server->caCertificates());
    QSslConfiguration::setDefaultConfiguration(trusting);
    // The login token goes over TLS only.
    qputenv("QOV_SERVER_URL",
        QStringLiteral("https://127.0.0.1:%1").arg(g_server->httpsPort()).toUtf8());
    QOVNetworkEngine::instance()->setServerType(QOVNetworkEngine::Online);

    QJsonObject account;
    const int signedIn = control(QStringLiteral("/__standin/api/accounts"),
        QJsonObject {{QStringLiteral("uid"), 7}, {QStringLiteral("expiresInSecs"), 36000}},
        &account);
    if (signedIn != 200 && signedIn != 201) {
        std::fprintf(stderr, "stand-in sign-in: HTTP %d\n", signedIn);
        return false;
    }
    auto *token = new LoginTokenDataModel;
    token->setToken(account.value(QStringLiteral("token")).toString());
    token->setExpiration(account.value(QStringLiteral("expiration")).toString());
    LoginPlugin::instance()->setTokenDataModel(token);
    auto *user = new UserDataModel;
    // Must equal the uid the account was created with above.
    user->setUid(7);
    UserPlugin::instance()->setUserDataModel(user);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // The platform is chosen when QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home; // never the real home folder
    QApplication app(argc, argv);
    MetaRegistry::registerMetaTypes();
    CredentialStore::selectBackend(CredentialStore::Backend::Test);
    StandinServer server;
    g_server = &server;
    QTemporaryDir files;
    if (!setUp(files)) {
        std::fprintf(stderr, "set-up failed\n");
        return 1;
    }

    // Takes the benchmark flags out of argv. A filter that drops one benchmark also drops the
    // summary.
    benchmark::Initialize(&argc, argv);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    if (g_uploaderMiBs > 0 && g_baselineMiBs > 0) {
        const double ratio = g_uploaderMiBs / g_baselineMiBs;
        std::printf("uploader %.1f MiB/s, unsigned Qt PUT %.1f MiB/s, ratio %.2f (target >= 0.5)"
                    " %s\n",
            g_uploaderMiBs, g_baselineMiBs, ratio, ratio >= 0.5 ? "met" : "MISSED");
        std::printf("peak RSS growth %.1f %% of the file size (target < 10 %%) %s\n",
            g_peakRssGrowth * 100.0, g_peakRssGrowth < 0.10 ? "met" : "MISSED");
    }
    LoginPlugin::instance()->setTokenDataModel(nullptr);
    // Lets pool tasks finish while the server, the temporary files and the application still
    // exist; all are destroyed when main() returns.
    if (QThreadPool *pool = OSSService::instance()->getThreadPool())
        pool->waitForDone();
    // A missed target is only printed; a failed set-up is what returns 1.
    return 0;
}
