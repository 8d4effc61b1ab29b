// qov_bridge_peer -plugin<port>: connects the real bridge service to the plug-in at port and
// streams what the real engine renders: QOV_PEER_TRACKS tracks (default 1, 0 for none) that
// each play a mono ramp of QOV_PEER_FRAMES frames (default 96000) from timeline sample
// QOV_PEER_OFFSET (default 3000) at 48 kHz: timeline sample t sounds as (t - offset + 1)
// steps of 2^-17 per track. With QOV_PEER_REPORT set to a folder, it leaves there
// "pid", "sent_project" (the project data of its last send_project_data), "opened_project"
// (the last project the plug-in sent) and "events" (one line per link change).
// Ends when the plug-in closes the link after it had connected, or on SIGTERM.

#include "Base/SingletonDefine/SingletonHelper.h"
#include "Component/Application/internal/LaunchArguments.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/QOVBridge/QOVvstClientThread.h"
#include "QOVAudioSDK/ContextBridge.h"
#include "proto/QOVvstFrame.h"
#include "support/WavWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

constexpr double kRate = 48000.0;
constexpr double kRampStep = 1.0 / 131072.0;

qint64 envValue(const char *name, qint64 fallback, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok && value >= low && value <= high ? value : fallback;
}

class Report
{
public:
    explicit Report(const QString &folder)
        : m_folder(folder)
    {
    }
    void write(const QString &name, const QByteArray &bytes)
    {
        if (m_folder.isEmpty())
            return;
        QMutexLocker lock(&m_mutex);
        QSaveFile file(QDir(m_folder).filePath(name));
        if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size())
            file.commit();
    }
    void event(const char *line)
    {
        if (m_folder.isEmpty())
            return;
        QMutexLocker lock(&m_mutex);
        QFile file(QDir(m_folder).filePath(QStringLiteral("events")));
        if (file.open(QIODevice::Append))
            file.write(QByteArray(line) + '\n');
    }

private:
    QString m_folder;
    QMutex m_mutex;
};

bool placeRamps(const QString &path, qint64 tracks, qint64 offset, qint64 frames)
{
    const double start = double(offset) / kRate;
    const double length = double(frames) / kRate;
    for (qint64 i = 0; i < tracks; ++i) {
        const std::int64_t track = qov::ContextBridge::addTrack();
        const std::int64_t pattern = qov::ContextBridge::addPattern(track);
        const std::int64_t segment = qov::ContextBridge::addSegment(track, pattern);
        if (segment == 0)
            return false;
        qov::ContextBridge::setPatternRange(
            track, pattern, start, start + length + 1.0, 0.0, start + length + 1.0);
        if (!qov::ContextBridge::setSegment(track, pattern, segment, path.toStdString()))
            return false;
        qov::ContextBridge::setSegmentRange(track, pattern, segment, 0.0, length);
    }
    return true;
}

void quitOnSignal(int)
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The port as the studio reads it; 0 when none fits.
    const LaunchArguments::PluginParam plugin
        = LaunchArguments::detectPluginConnectParam(app.arguments());
    const quint16 port = plugin.connect ? quint16(plugin.port) : 0;
    if (port == 0) {
        std::fprintf(stderr, "qov_bridge_peer: no -plugin<port> argument\n");
        return 2;
    }
    std::signal(SIGTERM, quitOnSignal);
    const qint64 tracks = envValue("QOV_PEER_TRACKS", 1, 0, 64);
    const qint64 offset = envValue("QOV_PEER_OFFSET", 3000, 0, 48000 * 60);
    const qint64 frames = envValue("QOV_PEER_FRAMES", 96000, 1, 131071);
    Report report(qEnvironmentVariable("QOV_PEER_REPORT"));

    QTemporaryDir folder;
    std::vector<float> ramp;
    ramp.resize(std::size_t(frames));
    for (qint64 i = 0; i < frames; ++i)
        ramp[std::size_t(i)] = float(double(i + 1) * kRampStep);
    const QString path = folder.filePath(QStringLiteral("ramp.wav"));
    if (!folder.isValid() || !writeWav(path, {ramp}, int(kRate), WavFormat::Float32)) {
        std::fprintf(stderr, "qov_bridge_peer: cannot write the ramp\n");
        return 1;
    }
    qov::ContextBridge::createAudioContext();
    if (!qov::ContextBridge::existsAudioContext() || !placeRamps(path, tracks, offset, frames)) {
        std::fprintf(stderr, "qov_bridge_peer: the engine refused the ramp scene\n");
        return 1;
    }

    QOVBridgeService *service = QOVBridgeService::instance();
    // What goes out is read back from the frames themselves: the project as sent. It leaves
    // from the GUI thread, the audio from the socket thread.
    QObject::connect(service->clientThread(), &QOVvstClientThread::requestSendData,
        service->clientThread(),
        [&report](const QByteArray &frame) {
            if (QThread::currentThread() != qApp->thread())
                return;
            qovvst::FrameReader reader(64u << 20);
            reader.feed(frame.constData(), std::size_t(frame.size()),
                [&report](const qovvst::QOVvstMsg &message) {
                    if (message.topic() == "send_project_data")
                        report.write(QStringLiteral("sent_project"),
                            QByteArray::fromStdString(message.send_project_data().data()));
                });
        },
        Qt::DirectConnection);
    QObject::connect(service, &QOVBridgeService::bridgeOpenByteArrayProjectAsked, service,
        [&report](const std::string &data) {
            report.write(QStringLiteral("opened_project"), QByteArray::fromStdString(data));
        });
    bool everActive = false;
    QObject::connect(service, &QOVBridgeService::bridgeActiveChanged, &app,
        [&](bool active) {
            report.event(active ? "active" : "inactive");
            if (active)
                everActive = true;
            else if (everActive)
                QCoreApplication::quit();
        });
    service->setupPluginConnectAction(port);
    report.write(QStringLiteral("pid"), QByteArray::number(QCoreApplication::applicationPid()));
    report.event("started");

    const int status = app.exec();
    // As the program ends: the service and its socket thread go before the context.
    if (SingletonHelper *helper = singletonHelper())
        helper->destroyAll();
    qov::ContextBridge::releaseAudioContext();
    return status;
}
