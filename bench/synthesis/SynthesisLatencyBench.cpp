// From a note edit (mark, rebuild) of a 200-note pattern, through startSynthesis with a
// valid token and voice-mix info, to the last byte of the synthesis request at a loopback
// listener inside this process; beside it the segmentation of the whole pattern alone.
// Prints median and p95 of both and the ratio of the medians. Target: median < 20 ms.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSNote.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegment.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"
#include "SVSTestSupport.h"
#include "support/TempHome.h"

namespace {

using namespace SVSTestSupport;

constexpr int kNoteCount = 200;
constexpr int kWaitMs = 10000;

// Reads each HTTP request whole and answers it with a reply whose empty "data" ends the
// chain at once, so the next edit finds no run.
class Listener : public QObject
{
public:
    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::readyRead, socket,
                    [this, socket, buffer] { onRead(socket, *buffer); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    // The timer's reading when the last request was complete; -1 before.
    qint64 lastByteNs() const { return m_lastByteNs; }
    void arm(const QElapsedTimer *timer)
    {
        m_timer = timer;
        m_lastByteNs = -1;
    }

private:
    void onRead(QTcpSocket *socket, QByteArray &buffer)
    {
        buffer += socket->readAll();
        const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return;
        qint64 length = 0;
        for (const QByteArray &line : buffer.left(headEnd).split('\n')) {
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < headEnd + 4 + length)
            return;
        if (m_timer)
            m_lastByteNs = m_timer->nsecsElapsed();
        buffer.remove(0, headEnd + 4 + length);
        const QByteArray body = R"({"code":200,"data":[]})";
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n" + body);
    }

    QTcpServer m_server;
    const QElapsedTimer *m_timer = nullptr;
    qint64 m_lastByteNs = -1;
};

Listener *g_listener = nullptr;
SVSScene *g_scene = nullptr;
SVSManager *g_manager = nullptr;
SVSGroup *g_group = nullptr;
std::vector<double> g_editMs;
std::vector<double> g_splitMs;

bool spinUntil(const std::function<bool()> &condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > kWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_EditToRequest(benchmark::State &state)
{
    const QList<std::shared_ptr<SingNote>> notes = g_scene->pattern()->notes();
    int edit = 0;
    for (auto _ : state) {
        const std::shared_ptr<SingNote> &note = notes[edit++ % notes.size()];
        // The playhead on the edited note: the run sends that note's piece, not the first
        // dirty one.
        RIRAudioEngine::instance()->setPlaybackPositionForTests(g_scene->timeOf(note->pos()));
        QElapsedTimer timer;
        g_listener->arm(&timer);
        timer.start();
        note->setPitch(note->pitch() == 60 ? 62 : 60);
        g_group->beginMergeDirty();
        g_group->setDirty(note);
        g_group->endMergeDirty();
        g_group->resetNotes();
        g_manager->startSynthesis();
        if (!spinUntil([] { return g_listener->lastByteNs() >= 0; })) {
            state.SkipWithError("no request reached the listener");
            return;
        }
        const double ms = double(g_listener->lastByteNs()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        g_editMs.push_back(ms);
        if (!spinUntil([] { return !g_manager->isSynthesising(); })) {
            state.SkipWithError("the run did not end");
            return;
        }
    }
}

void BM_SplitSegment(benchmark::State &state)
{
    QList<SVSNote> notes;
    for (const SingNoteGroup &group : SingNoteGroup::getNoteGroups(g_scene->pattern()))
        notes.append(SVSNote(group));
    const SVSSegment whole(notes, SVSSegmentation::defaultEnd());
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(SVSSegmentation::splitSegment(whole));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1000.0);
        g_splitMs.push_back(ms);
    }
}

BENCHMARK(BM_EditToRequest)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK(BM_SplitSegment)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// 200 notes of 0.25 s, 0.05 s apart, with a longer rest after every 20: pieces of a few
// seconds each, as a sung line has them.
QList<NoteSpec> benchNotes()
{
    QList<NoteSpec> notes;
    double at = 0.5;
    for (int i = 0; i < kNoteCount; ++i) {
        NoteSpec note;
        note.pos = ticksOf(at);
        note.dur = ticksOf(0.25);
        note.pitch = 60 + i % 12;
        note.lyric = QStringLiteral("la");
        note.language = LanguageNS::Language::CHN;
        notes.append(note);
        at += (i % 20 == 19) ? 2.0 : 0.3;
    }
    return notes;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TempHome home; // never the real home folder
    QApplication app(argc, argv);
    MetaRegistry::registerMetaTypes();

    Listener listener;
    if (!listener.listen()) {
        std::fprintf(stderr, "the loopback listener did not start\n");
        return 1;
    }
    g_listener = &listener;
    SceneOptions options;
    options.routeUrl = QStringLiteral("http://127.0.0.1:%1/ai/svs/synthesize").arg(listener.port());
    options.notes = benchNotes();
    SVSScene scene(options);
    g_scene = &scene;
    scene.track()->singer().setMixinfo(QStringLiteral("mix-bench"));
    SVSManager manager;
    g_manager = &manager;
    AIPermission permission;
    permission.token = QStringLiteral("bench-token");
    permission.expire = QDateTime::currentMSecsSinceEpoch() + 24LL * 3600 * 1000;
    manager.updateAIPermission(permission);
    g_group = manager.addGroup(scene.track(), scene.pattern());
    g_group->resetNotes();
    std::printf(
        "%d notes in %lld pieces\n", kNoteCount, static_cast<long long>(g_group->pieces().size()));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!g_editMs.empty()) {
        const double median = percentile(g_editMs, 0.5);
        std::printf(
            "edit to last request byte: median %.2f ms, p95 %.2f ms (target median < 20 ms) %s\n",
            median, percentile(g_editMs, 0.95), median < 20.0 ? "met" : "MISSED");
        if (!g_splitMs.empty()) {
            const double splitMedian = percentile(g_splitMs, 0.5);
            std::printf("splitSegment alone: median %.3f ms, p95 %.3f ms; ratio of medians %.1f\n",
                splitMedian, percentile(g_splitMs, 0.95),
                splitMedian > 0 ? median / splitMedian : 0.0);
        }
    }
    manager.clear();
    g_group = nullptr;
    return 0;
}
