#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <tuple>

#include "Base/Core/Task/Task.h"

struct SynthesisNetworkResult;

// What the AI jobs (acapella conversion, tempo detection) read from their server's replies
// and push messages, and how they name and log what they got. Any thread.
namespace AiJobSupport {

// Result files larger than this are refused before they are read.
inline constexpr qint64 kMaxResultFileBytes = 64LL * 1024 * 1024;

// How long a queued job waits for its completion message: the setting "push_wait_limit_ms"
// of group "ai_tools" in "AiTools.ini" of the user-defaults folder, 30 minutes when it is
// missing or not positive.
inline constexpr qint64 kDefaultPushWaitLimitMs = 30LL * 60 * 1000;
qint64 pushWaitLimitSetting();

// A cache file's base name for a request id: the id itself when it is a plain file name of
// [A-Za-z0-9_.-] without a leading ".", else the SHA-256 hex of its UTF-8 bytes, so that an
// id from outside never reaches another folder.
QString cacheBaseName(const QString &requestId);

// The address without user info, query and fragment: signed addresses carry their keys in
// the query.
QString loggableUrl(const QString &url);
// A job body fit for the log: its "audio" shown as the stored object's key (from the AI
// uploads' folder "app/user/vt/audio" on, whether the address names the bucket in its host or
// in its path).
QJsonObject loggableBody(const QJsonObject &body);
// Reply data fit for the log: its "file_url" without query.
QJsonObject loggableReplyData(const QJsonObject &data);

// The post reply's verdict.
struct PostReply
{
    // Non-empty: the transport failed (its text) or the reply is a refusal (the server's
    // text, possibly empty: see refused).
    bool refused = false;
    QString error;
    int code = 0;
    // Status 1: the result is ready at fileUrl now.
    bool ready = false;
    QString fileUrl;
};
PostReply readPostReply(const SynthesisNetworkResult &reply, const QString &transportError);

// A push message's verdict for one job.
struct PushMessage
{
    bool forJob = false; // of the job's type and request id; nothing else counts
    bool success = false;
    QString fileUrl; // when success
    QString reason; // when not success
};
PushMessage readPushMessage(
    const QJsonValue &message, const QString &type, const QString &requestId);

// Reads at most maxBytes + 1 bytes of a result file, so that an oversized file is refused,
// not cut; false when the file cannot be opened.
bool readResultBytes(const QString &path, qint64 maxBytes, QByteArray *bytes);
// Reads a result file: its JSON object, or false for a file that cannot be opened
// (*unreadable set), is larger than kMaxResultFileBytes or is not a JSON object.
bool readResultFile(const QString &path, QJsonObject *document, bool *unreadable);
// The same on bytes already read.
bool readResultDocument(const QByteArray &bytes, QJsonObject *document);

// A stage whose task is made only when the stage starts, from what earlier stages left
// (TaskQueue's own stages take their arguments when they are added). It finishes with the
// made task's results; a maker that returns null finishes with the fallback results.
template <typename... R>
class DeferredTask : public Task<R...>
{
public:
    using Maker = std::function<Task<R...> *()>;
    using Results = std::tuple<std::decay_t<R>...>;

    explicit DeferredTask(Maker maker, Results fallback = {}, QObject *parent = nullptr)
        : Task<R...>(parent)
        , m_maker(std::move(maker))
        , m_fallback(std::move(fallback))
    { }

    void handle() override
    {
        Task<R...> *task = m_maker ? m_maker() : nullptr;
        if (!task) {
            std::apply([this](const std::decay_t<R> &...results) { this->finish(results...); },
                m_fallback);
            return;
        }
        task->connectFinished(
            this, [this](const std::decay_t<R> &...results) { this->finish(results...); });
        task->handle();
    }

private:
    Maker m_maker;
    Results m_fallback;
};

} // namespace AiJobSupport
