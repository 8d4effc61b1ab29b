// The AI tools' server: acapella conversion ("vt") and tempo detection ("td"), each behind
// its router, the address the token routes of AiAccessModule hand out:
//   GET  /ai/tools/vt, /ai/tools/td   {"version", "queue": {"level", "time", "rate"}} (no
//                                     token needed; control sets the values)
//   POST /ai/tools/vt, /ai/tools/td   a job (modules/AiJobRequest.h) with the tool's token
//                                     (AiTokens) in the "token" header; "lan" recorded;
//                                     "audio" the address of a stored object (StorageObjects)
//                                     the token's account holds, decoded with the stand-in's
//                                     own reader (AiAudioReader). Conversion: the stand-in's pitch
//                                     tracker and notes (AiVocalTranscriber) as a piece
//                                     document; detection: {"beats": [seconds, ...]}
//                                     (AiBeatTracker). Answers {"status": 0} and pushes the
//                                     outcome to the token's uid over the IM channel
//                                     (ImMailbox) as a custom message {"type": "vt-p" |
//                                     "vt-td", "data": {"request_id", "success", "result":
//                                     {"file_url"}, "reason"}}, or as the tool's mode says
//   GET  /ai/tools/files/<id>         a result, by its 128-bit random id; the newest MaxFiles
// Replies are the AI servers' envelope with HTTP status 200: {"code": 200 | n, "data": {...},
// "error": "" | "...", "timestamp": ms}; refusals: 401 token missing, unknown, expired or of
// the other tool; 400 body; 404 "audio" names no stored object; 403 it names an object the
// account does not hold; 415 the audio does not decode.
// Control routes (the run's token in X-Standin-Token):
//   POST   /__standin/ai/mode    {"tool": "vt" | "td", "mode", "reason"?, "pushDelayMs"?}:
//                                "push" (the default) status 0, then the push; "ready"
//                                status 1 with "file_url", no push; "both" status 1 with
//                                "file_url" and the push; "fail" status 0, then a push with
//                                "success" false and the reason (default "the stand-in was
//                                told to fail"); "silent" status 0 and nothing more. The push
//                                goes pushDelayMs (default 0) after the reply. 200 {"tool",
//                                "mode"}
//   POST   /__standin/ai/config  {"version"?, "level"?, "time"?, "rate"?, "tokenLifetimeSecs"?}:
//                                the routers' answer (default "1.0", 1, 0, 10) and the
//                                lifetime of tokens issued from then on; 200 with the answer
//   GET    /__standin/ai/jobs    {"jobs": [{"tool", "uid", "request_id", "lan", "to_lan",
//                                "version", "audio_key", "mode", "file_url", "seconds",
//                                "notes" | "beats", "bpm"}]} every accepted job in order
//   DELETE /__standin/ai/jobs    forgets jobs and results; modes, answer and token lifetime
//                                back to their defaults
// Checked with code of its own, not the program's.
#include "core/ModuleRegistry.h"
#include "modules/AiAudioReader.h"
#include "modules/AiBeatTracker.h"
#include "modules/AiJobRequest.h"
#include "modules/AiTokens.h"
#include "modules/AiVocalTranscriber.h"
#include "modules/ApiEnvelope.h"
#include "modules/ImMailbox.h"
#include "modules/RequestUrl.h"
#include "modules/StorageObjects.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QQueue>
#include <QRandomGenerator>
#include <QTimer>
#include <QUrl>

#include <iterator>
#include <memory>
#include <optional>

namespace {

constexpr int kMaxFiles = 256;
constexpr int kMaxJobs = 1000;
constexpr int kMaxPushDelayMs = 10 * 60 * 1000;
const char *const kTools[] = {"vt", "td"};

const QString kFilesPrefix = QStringLiteral("/ai/tools/files/");

standin::HttpReply envelope(int code, const QJsonObject &data, const QString &error = {})
{
    return standin::HttpReply::json(200,
        QJsonDocument(QJsonObject {{QStringLiteral("code"), code}, {QStringLiteral("data"), data},
            {QStringLiteral("error"), error},
            {QStringLiteral("timestamp"), QDateTime::currentMSecsSinceEpoch()}}));
}

standin::HttpReply refusal(int code, const QString &error)
{
    return envelope(code, QJsonObject {}, error);
}

struct Mode
{
    QString name = QStringLiteral("push");
    QString reason = QStringLiteral("the stand-in was told to fail");
    int pushDelayMs = 0;
};

struct Answer
{
    QString version = QStringLiteral("1.0");
    double level = 1;
    double time = 0;
    double rate = 10;

    QJsonObject toJson() const
    {
        return QJsonObject {{QStringLiteral("version"), version},
            {QStringLiteral("queue"),
                QJsonObject {{QStringLiteral("level"), level}, {QStringLiteral("time"), time},
                    {QStringLiteral("rate"), rate}}}};
    }
};

class AiToolsModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        for (const char *name : kTools) {
            const QString tool = QString::fromLatin1(name);
            const QString path = standin::AiTokens::routerPath(tool);
            routes.addBuiltIn("GET", path,
                [this](const standin::HttpRequest &) { return envelope(200, m_answer.toJson()); });
            routes.addBuiltIn("POST", path,
                [this, tool](const standin::HttpRequest &request) { return post(tool, request); });
        }
        routes.addBuiltIn("GET", kFilesPrefix + QLatin1Char('*'),
            [this](const standin::HttpRequest &request) { return serve(request); });
        routes.addControl("POST", QStringLiteral("/__standin/ai/mode"),
            [this](const standin::HttpRequest &request) { return setMode(request); });
        routes.addControl("POST", QStringLiteral("/__standin/ai/config"),
            [this](const standin::HttpRequest &request) { return setAnswer(request); });
        routes.addControl(
            "GET", QStringLiteral("/__standin/ai/jobs"), [this](const standin::HttpRequest &) {
                return standin::HttpReply::json(
                    200, QJsonDocument(QJsonObject {{QStringLiteral("jobs"), m_jobs}}));
            });
        routes.addControl(
            "DELETE", QStringLiteral("/__standin/ai/jobs"), [this](const standin::HttpRequest &) {
                reset();
                return standin::HttpReply::json(200, QJsonDocument(QJsonObject {}));
            });
    }

private:
    standin::HttpReply post(const QString &tool, const standin::HttpRequest &request)
    {
        const std::optional<standin::AiTokens::Token> token = standin::AiTokens::shared().findValid(
            request.header("token"), tool, QDateTime::currentDateTimeUtc());
        if (!token)
            return refusal(401, QStringLiteral("the token is missing, unknown or expired"));
        standin::AiJobRequest job;
        QString error;
        if (!standin::AiJobRequest::read(tool, request.body, &job, &error))
            return refusal(400, error);
        const std::optional<QString> key = standin::StorageObjects::keyOfUrl(job.audio);
        const standin::StorageObjects::Object *object
            = key ? standin::StorageObjects::shared().find(*key) : nullptr;
        if (!object)
            return refusal(404, QStringLiteral("\"audio\" names no stored object"));
        if (!object->heldBy(token->uid))
            return refusal(403, QStringLiteral("\"audio\" names another account's object"));
        standin::AiAudioReader::Audio audio;
        if (!standin::AiAudioReader::read(object->bytes, &audio, &error))
            return refusal(415, QStringLiteral("the audio cannot be decoded: %1").arg(error));
        const std::optional<QUrl> base = standin::RequestUrl::base(request);
        if (!base)
            return refusal(400, QStringLiteral("the Host header is no plain host"));

        const Mode mode = m_modes.value(tool);
        QJsonObject record {{QStringLiteral("tool"), tool},
            {QStringLiteral("uid"), QString::number(token->uid)},
            {QStringLiteral("request_id"), job.requestId},
            {QStringLiteral("lan"), QString::fromUtf8(request.header("lan"))},
            {QStringLiteral("to_lan"), job.toLanguage}, {QStringLiteral("version"), job.version},
            {QStringLiteral("audio_key"), *key}, {QStringLiteral("mode"), mode.name},
            {QStringLiteral("seconds"), audio.seconds()}};
        QString fileUrl;
        if (mode.name != QLatin1String("fail")) {
            fileUrl = fileAddress(*base, store(analyse(tool, job, audio, &record), tool));
            record.insert(QStringLiteral("file_url"), fileUrl);
        }
        remember(record);

        const bool ready
            = mode.name == QLatin1String("ready") || mode.name == QLatin1String("both");
        if (mode.name != QLatin1String("ready") && mode.name != QLatin1String("silent"))
            schedulePush(tool, QString::number(token->uid), job.requestId, fileUrl, mode);
        QJsonObject data {{QStringLiteral("status"), ready ? 1 : 0}};
        if (ready)
            data.insert(QStringLiteral("file_url"), fileUrl);
        return envelope(200, data);
    }

    static QByteArray analyse(const QString &tool, const standin::AiJobRequest &job,
        const standin::AiAudioReader::Audio &audio, QJsonObject *record)
    {
        if (tool == QLatin1String("td")) {
            const standin::AiBeatTracker::Beats beats = standin::AiBeatTracker::track(
                audio.samples.data(), audio.samples.size(), audio.sampleRate);
            QJsonArray times;
            for (const double time : beats.timesSec)
                times.append(time);
            record->insert(QStringLiteral("beats"), int(times.size()));
            record->insert(QStringLiteral("bpm"), beats.bpm);
            return QJsonDocument(QJsonObject {{QStringLiteral("beats"), times}})
                .toJson(QJsonDocument::Compact);
        }
        const std::vector<double> pitches = standin::AiVocalTranscriber::trackPitch(
            audio.samples.data(), audio.samples.size(), audio.sampleRate);
        const std::vector<standin::AiVocalTranscriber::Note> notes
            = standin::AiVocalTranscriber::notes(pitches);
        record->insert(QStringLiteral("notes"), int(notes.size()));
        return QJsonDocument(
            standin::AiVocalTranscriber::pieceDocument(notes, pitches, job.toLanguage))
            .toJson(QJsonDocument::Compact);
    }

    void schedulePush(const QString &tool, const QString &uid, const QString &requestId,
        const QString &fileUrl, const Mode &mode)
    {
        const bool success = mode.name != QLatin1String("fail");
        QJsonObject data {
            {QStringLiteral("request_id"), requestId}, {QStringLiteral("success"), success}};
        if (success)
            data.insert(
                QStringLiteral("result"), QJsonObject {{QStringLiteral("file_url"), fileUrl}});
        else
            data.insert(QStringLiteral("reason"), mode.reason);
        const QByteArray text = QJsonDocument(
            QJsonObject {{QStringLiteral("type"), tool == QLatin1String("vt") ? "vt-p" : "vt-td"},
                {QStringLiteral("data"),
                    data}}).toJson(QJsonDocument::Compact);
        // After the reply is on its way, as a server that queues its jobs would.
        QTimer::singleShot(mode.pushDelayMs, &m_context,
            [uid, text]() { standin::ImMailbox::shared().pushCustom(uid, text); });
    }

    QString store(const QByteArray &content, const QString &tool)
    {
        quint64 bits[2];
        QRandomGenerator::system()->generate(std::begin(bits), std::end(bits));
        const QString id
            = QString::fromLatin1(
                  QByteArray(reinterpret_cast<const char *>(bits), sizeof bits).toHex())
            + (tool == QLatin1String("vt") ? QStringLiteral(".qov") : QStringLiteral(".td"));
        m_files.insert(id, content);
        m_fileOrder.enqueue(id);
        while (m_fileOrder.size() > kMaxFiles)
            m_files.remove(m_fileOrder.dequeue());
        return id;
    }

    static QString fileAddress(QUrl base, const QString &id)
    {
        base.setPath(kFilesPrefix + id);
        return base.toString(QUrl::FullyEncoded);
    }

    standin::HttpReply serve(const standin::HttpRequest &request) const
    {
        const auto found = m_files.constFind(request.path.mid(kFilesPrefix.size()));
        if (found == m_files.constEnd())
            return standin::HttpReply::json(404,
                QJsonDocument(
                    QJsonObject {{QStringLiteral("error"), QStringLiteral("no such file")}}));
        standin::HttpReply reply;
        reply.headers.append(standin::HttpHeader("Content-Type", "application/json"));
        reply.body = *found;
        return reply;
    }

    void remember(const QJsonObject &record)
    {
        if (m_jobs.size() >= kMaxJobs)
            m_jobs.removeFirst();
        m_jobs.append(record);
    }

    standin::HttpReply setMode(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(request,
            {QStringLiteral("tool"), QStringLiteral("mode"), QStringLiteral("reason"),
                QStringLiteral("pushDelayMs")},
            &error);
        if (!body)
            return error;
        const QString tool = body->value(QStringLiteral("tool")).toString();
        if (tool != QLatin1String("vt") && tool != QLatin1String("td"))
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"tool\" must be \"vt\" or \"td\""));
        Mode mode;
        mode.name = body->value(QStringLiteral("mode")).toString();
        static const QStringList names {QStringLiteral("push"), QStringLiteral("ready"),
            QStringLiteral("both"), QStringLiteral("fail"), QStringLiteral("silent")};
        if (!names.contains(mode.name))
            return standin::ApiEnvelope::controlError(400,
                QStringLiteral("\"mode\" must be one of %1").arg(names.join(QStringLiteral(", "))));
        const QJsonValue reason = body->value(QStringLiteral("reason"));
        if (!reason.isUndefined() && !reason.isString())
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"reason\" must be a text"));
        if (reason.isString())
            mode.reason = reason.toString();
        const QJsonValue delay = body->value(QStringLiteral("pushDelayMs"));
        if (!delay.isUndefined()
            && (!delay.isDouble() || delay.toDouble() < 0 || delay.toDouble() > kMaxPushDelayMs))
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"pushDelayMs\" must be 0 to %1").arg(kMaxPushDelayMs));
        mode.pushDelayMs = delay.toInt(0);
        m_modes.insert(tool, mode);
        return standin::HttpReply::json(200,
            QJsonDocument(
                QJsonObject {{QStringLiteral("tool"), tool}, {QStringLiteral("mode"), mode.name}}));
    }

    standin::HttpReply setAnswer(const standin::HttpRequest &request)
    {
        standin::HttpReply error;
        const std::optional<QJsonObject> body = standin::ApiEnvelope::controlBody(request,
            {QStringLiteral("version"), QStringLiteral("level"), QStringLiteral("time"),
                QStringLiteral("rate"), QStringLiteral("tokenLifetimeSecs")},
            &error);
        if (!body)
            return error;
        Answer answer = m_answer;
        const QJsonValue version = body->value(QStringLiteral("version"));
        if (!version.isUndefined() && !version.isString())
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"version\" must be a text"));
        answer.version = version.toString(answer.version);
        for (const auto &[name, field] : {std::pair {"level", &Answer::level},
                 std::pair {"time", &Answer::time}, std::pair {"rate", &Answer::rate}}) {
            const QJsonValue value = body->value(QLatin1String(name));
            if (!value.isUndefined() && !value.isDouble())
                return standin::ApiEnvelope::controlError(
                    400, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(name)));
            answer.*field = value.toDouble(answer.*field);
        }
        const QJsonValue lifetime = body->value(QStringLiteral("tokenLifetimeSecs"));
        if (!lifetime.isUndefined() && !lifetime.isDouble())
            return standin::ApiEnvelope::controlError(
                400, QStringLiteral("\"tokenLifetimeSecs\" must be a number"));
        if (lifetime.isDouble())
            standin::AiTokens::shared().setLifetimeSecs(lifetime.toInteger());
        m_answer = answer;
        return standin::HttpReply::json(200, QJsonDocument(m_answer.toJson()));
    }

    void reset()
    {
        m_jobs = {};
        m_files.clear();
        m_fileOrder.clear();
        m_modes.clear();
        m_answer = Answer {};
        standin::AiTokens::shared().setLifetimeSecs(standin::AiTokens::DefaultLifetimeSecs);
    }

    QObject m_context; // the pushes still due die with the module
    QHash<QString, Mode> m_modes; // by tool; a tool without one pushes
    Answer m_answer;
    QHash<QString, QByteArray> m_files;
    QQueue<QString> m_fileOrder; // oldest first
    QJsonArray m_jobs;
};

} // namespace

STANDIN_REGISTER_MODULE(AiToolsModule)
