// The studio's dispatch of the plug-in's messages: the input is the byte stream after the
// hello, cut into frames by the link's reader on a thread of its own (the socket thread's
// place) and handed to the service, whose queued work then runs on the GUI thread. Every
// frame the studio writes back is captured where the link would send it.
// A project the plug-in sends is recorded instead of opened: its reader has the
// project_file entry.
#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <google/protobuf/stubs/logging.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Service/QOVBridge/AudioSender.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Component/Service/QOVBridge/QOVvstClientThread.h"
#include "proto/QOVvstFrame.h"
#include "support/FuzzSupport.h"

namespace {

struct Sent
{
    std::mutex lock;
    std::vector<qovvst::QOVvstMsg> messages;
};

Sent &sent()
{
    static Sent *s_sent = new Sent;
    return *s_sent;
}

std::vector<std::string> &opened()
{
    static auto *s_opened = new std::vector<std::string>;
    return *s_opened;
}

// Each frame the studio writes is one whole message.
void capture(const QByteArray &frame)
{
    qovvst::FrameReader reader(
        qovvst::linkPayloadLimit(std::uint64_t(ProjectFileLimits::kMaxFileBytes)));
    std::vector<qovvst::QOVvstMsg> messages;
    const qovvst::FeedResult result = reader.feed(frame.constData(), std::size_t(frame.size()),
        [&messages](const qovvst::QOVvstMsg &message) { messages.push_back(message); });
    QOV_FUZZ_CHECK(result.ok() && result.unparsable == 0);
    QOV_FUZZ_CHECK(messages.size() == 1 && reader.bufferedBytes() == 0);
    std::lock_guard<std::mutex> guard(sent().lock);
    sent().messages.push_back(std::move(messages.front()));
}

// Kept for the whole run: its socket thread starts once, and no plug-in ever connects.
QOVBridgeService &service()
{
    static QOVBridgeService *s_service = [] {
        // The studio holds a project by the time a plug-in can reach it: a new one here.
        Project::changeProject(defaultProjectInfo());
        auto *made = new QOVBridgeService;
        QObject::connect(made->clientThread(), &QOVvstClientThread::requestSendData,
            made->clientThread(), &capture, Qt::DirectConnection);
        QObject::disconnect(made, &QOVBridgeService::bridgeOpenByteArrayProjectAsked, made,
            &QOVBridgeService::onVstOpenByteArrayProject);
        QObject::connect(made, &QOVBridgeService::bridgeOpenByteArrayProjectAsked, made,
            [](const std::string &data) { opened().push_back(data); });
        return made;
    }();
    return *s_service;
}

// The thread the frames are read and dispatched on, as the link's socket thread would.
QObject &linkContext()
{
    static QObject *s_context = [] {
        auto *thread = new QThread;
        thread->start();
        auto *context = new QObject;
        context->moveToThread(thread);
        return context;
    }();
    return *s_context;
}

struct Dispatched
{
    std::size_t asks = 0;
    std::vector<std::string> projects;
    std::optional<qint32> lastPlayState;
};

Dispatched dispatch(QOVBridgeService &bridge, const uint8_t *data, size_t size)
{
    Dispatched dispatched;
    qovvst::FrameReader reader(
        qovvst::linkPayloadLimit(std::uint64_t(ProjectFileLimits::kMaxFileBytes)));
    AudioSender &sender = *bridge.audioSender();
    reader.feed(data, size, [&](const qovvst::QOVvstMsg &message) {
        std::size_t before = 0;
        {
            std::lock_guard<std::mutex> guard(sent().lock);
            before = sent().messages.size();
        }
        bridge.handleQOVvstMsg(message);

        const std::string &topic = message.topic();
        if (topic == "ask_project_data")
            ++dispatched.asks;
        if (topic == "send_project_data")
            dispatched.projects.push_back(message.send_project_data().data());
        const bool block = topic == "process_block";
        const bool plausible = block && AudioSender::isPlausibleBlock(message.process_block());
        if (plausible)
            dispatched.lastPlayState = message.process_block().play_state();

        // Only a playing host block has audio sent ahead, whole chunks of its stream.
        std::lock_guard<std::mutex> guard(sent().lock);
        const std::vector<qovvst::QOVvstMsg> &messages = sent().messages;
        for (std::size_t i = before; i < messages.size(); ++i) {
            QOV_FUZZ_CHECK(plausible && message.process_block().play_state() != 0);
            QOV_FUZZ_CHECK(messages[i].topic() == "return_audio");
            QOV_FUZZ_CHECK(messages[i].return_audio().sample_count() == AudioSender::kChunkSize);
            QOV_FUZZ_CHECK(messages[i].return_audio().id() == sender.streamId());
        }
        if (sender.isSending())
            QOV_FUZZ_CHECK(sender.renderPosition() - sender.hostPosition()
                <= AudioSender::kLookAhead + AudioSender::kChunkSize);
    });
    return dispatched;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Payloads with invalid UTF-8 make protobuf log each one.
    google::protobuf::LogSilencer silence;
    QOVBridgeService &bridge = service();
    bridge.audioSender()->exit();
    {
        std::lock_guard<std::mutex> guard(sent().lock);
        sent().messages.clear();
    }
    opened().clear();

    Dispatched dispatched;
    QMetaObject::invokeMethod(
        &linkContext(), [&] { dispatched = dispatch(bridge, data, size); },
        Qt::BlockingQueuedConnection);
    // What the handlers passed to the GUI thread: reports, the window, the project exchange.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();

    // Every project the plug-in sent reaches the opening step as it came, in order.
    QOV_FUZZ_CHECK(opened() == dispatched.projects);
    // Each ask is answered with the live project, which reads back.
    std::size_t answers = 0;
    for (const qovvst::QOVvstMsg &message : sent().messages) {
        if (message.topic() != "send_project_data")
            continue;
        ++answers;
        const std::string &bytes = message.send_project_data().data();
        ProjectFileIO::Error error = ProjectFileIO::NoError;
        ProjectFileIO::parseProject(
            QByteArray(bytes.data(), qsizetype(bytes.size())), QString(), &error);
        QOV_FUZZ_CHECK(error == ProjectFileIO::NoError);
    }
    QOV_FUZZ_CHECK(answers == dispatched.asks);
    // The host's last block decides the play state the studio shows.
    if (dispatched.lastPlayState)
        QOV_FUZZ_CHECK(bridge.playState() == *dispatched.lastPlayState);
    QOV_FUZZ_CHECK(!bridge.isConnected());
    return 0;
}
