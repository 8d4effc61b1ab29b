/*
 * Posts the code, timbre and style of each singer in a track's mix and stores the returned string
 * on that mix. handle collects the seeds and sends them, onReply checks the answer, and once the
 * request is out every outcome goes through end, directly or by way of fail. The piece may be
 * superseded or destroyed and the track may go while the request runs, so both are held without
 * ownership and checked again on reply.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSFetchMixinfoTask.h"

#include <QCoreApplication>
#include <QJsonArray>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Analytics/AnalyticsPlugin.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/QOVNetworkEngine/QOVNetworkClient.h"
#include "Component/QOVNetworkEngine/QOVNetworkReply.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"

namespace {

std::shared_ptr<SingTrack> trackOf(SVSPiece *piece)
{
    if (!piece->group())
        return nullptr;
    return piece->group()->track();
}

} // namespace

SVSFetchMixinfoTask::SVSFetchMixinfoTask(IAIPermissionProvider *provider, SVSPiece *piece)
    : m_provider(provider)
    , m_piece(piece)
{ }

void SVSFetchMixinfoTask::handle()
{
    if (m_started)
        return;
    // Set before anything can finish, so a repeated call neither sends again nor finishes twice.
    m_started = true;
    if (!m_piece || m_piece->isSynthesisAbandoned()) {
        finish(QString());
        return;
    }
    // Held from here: an abandoned piece's group may go while the request runs.
    const std::shared_ptr<SingTrack> track = trackOf(m_piece);
    if (!track) {
        finish(QString());
        return;
    }
    // Kept as a weak pointer: the request does not keep the track alive, and onReply has to lock
    // it again.
    m_track = track;

    QJsonArray seeds;
    const auto &composition = track->singer().getComposition();
    for (const long long code : composition.keys()) {
        // A default seed would ask the server for a voice nobody chose.
        const SingerComposition *seed = composition.find(code);
        if (!seed)
            continue;
        seeds.append(QJsonObject {{QStringLiteral("s_id"), seed->code()},
            {QStringLiteral("t"), seed->timbre()}, {QStringLiteral("s"), seed->style()}});
    }

    // A superseded piece ends the task at once; the reply is then ignored.
    connect(m_piece, &SVSPiece::superseded, this, [this] { end(QString()); });
    connect(m_piece, &QObject::destroyed, this, [this] {
        // Cleared first so that end does not try to disconnect a piece that is being destroyed.
        m_piece = nullptr;
        end(QString());
    });

    auto *client = new QOVNetworkClient; // the network engine disposes of it
    client->setShouldShowToast(false);
    m_client = client;
    connect(client, &QOVNetworkClient::requestDidFinish, this,
        [this](const QJsonObject &data, const QOVNetworkReply &reply) { onReply(data, reply); });
    QOV_LOG_INFO << "SVSFetchMixinfoTask seeds:" << seeds.size();
    client->Post(QStringLiteral("api/vx/voice/mix/str/v2"),
        QJsonObject {{QStringLiteral("seeds"), seeds}}, 30000);
}

void SVSFetchMixinfoTask::onReply(const QJsonObject &data, const QOVNetworkReply &reply)
{
    if (m_ended)
        return;
    if (reply.code != QOVNetworkReply::Success) {
        QOV_LOG_WARN << "SVSFetchMixinfoTask Failed" << reply.message;
        fail(reply.message);
        return;
    }
    const std::shared_ptr<SingTrack> track = m_track.lock();
    if (!m_piece || m_piece->isSynthesisAbandoned() || !track) {
        end(QString());
        return;
    }
    const QJsonValue mixinfo = data.value(QStringLiteral("mix_info"));
    if (!mixinfo.isString() || mixinfo.toString().isEmpty()) {
        // Stored empty, it would be asked for again before every request and never sent.
        QOV_LOG_WARN << "SVSFetchMixinfoTask Failed: no mix info in the reply";
        fail(QCoreApplication::translate("SVSFetchMixinfoTask", "获取合成信息失败，请重试"));
        return;
    }
    // generateQOVS reads this string back from the track's singer as mix_info.
    track->singer().setMixinfo(mixinfo.toString());
    QOV_LOG_INFO << "SVSFetchMixinfoTask Success";
    end(QString());
}

void SVSFetchMixinfoTask::fail(const QString &error)
{
    AnalyticsPlugin::event(QStringLiteral("SynthCheckFail"),
        {{QStringLiteral("fail_reason"), QStringLiteral("获取合成信息错误 ") + error},
            {QStringLiteral("task_name"), QStringLiteral("Get Mix Info")}});
    // Analytics get the prefixed reason, the caller the plain text.
    end(error);
}

void SVSFetchMixinfoTask::end(const QString &error)
{
    if (m_ended)
        return;
    // Set before the disconnects and finish, so a signal that arrives in between finds the task
    // closed.
    m_ended = true;
    if (m_piece)
        disconnect(m_piece, nullptr, this, nullptr);
    if (m_client)
        m_client->disconnect(this);
    // Comes last, with the connections already cut, because a listener may release the task or its
    // piece.
    finish(error);
}
