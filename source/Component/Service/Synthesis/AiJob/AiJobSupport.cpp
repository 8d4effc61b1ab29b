/*
 * Helper functions for running an AI job: they choose how long to wait for a push, name cache
 * entries, prepare URLs and JSON for logging, and turn server replies, push messages and result
 * files into plain verdicts. A job's outcome can arrive by two routes, the reply to its post or a
 * later push message, and either may carry the result's file URL. The result file is then read
 * under a size cap and parsed as a JSON object. The functions keep no state between calls, apart
 * from constant patterns built once.
 */
#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QUrl>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Core/Path/PathHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/DataManagement/FileManager.h"
#include "Component/Service/Synthesis/SynthesisNetworkResult.h"

namespace AiJobSupport {

// A missing or non-numeric setting converts to 0, so it falls back to the default just as zero and
// negative values do.
qint64 pushWaitLimitSetting()
{
    const QString path = PathHelper::appendComponent(
        FileManager::getUserDefaultsFolderPath(), QStringLiteral("AiTools.ini"));
    const qint64 stored = UserDefaults::getVariant(
        path, QStringLiteral("ai_tools"), QStringLiteral("push_wait_limit_ms"))
                              .toLongLong();
    return stored > 0 ? stored : kDefaultPushWaitLimitMs;
}

QString cacheBaseName(const QString &requestId)
{
    // \z, not $: "$" also matches before a trailing newline.
    static const QRegularExpression plain(QStringLiteral("\\A[A-Za-z0-9_.\\-]+\\z"));
    // An id with a leading dot is hashed even if its characters are plain, so "." and ".." never
    // become file names. An empty id fails the pattern and is hashed too.
    if (!requestId.startsWith(QLatin1Char('.')) && plain.match(requestId).hasMatch())
        return requestId;
    return QString::fromLatin1(
        QCryptographicHash::hash(requestId.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString loggableUrl(const QString &url)
{
    return NetworkErrorText::safeUrl(QUrl(url, QUrl::TolerantMode));
}

QJsonObject loggableBody(const QJsonObject &body)
{
    // Edits go to a copy; the caller's body keeps its full audio URL.
    QJsonObject shown = body;
    const auto audio = shown.find(QStringLiteral("audio"));
    if (audio != shown.end()) {
        static const QString folder = QStringLiteral("app/user/vt/audio/");
        const QString path = QUrl(audio->toString(), QUrl::TolerantMode).path();
        const qsizetype key = path.indexOf(folder);
        *audio = key >= 0 ? path.mid(key) : path.mid(path.startsWith(QLatin1Char('/')) ? 1 : 0);
    }
    return shown;
}

QJsonObject loggableReplyData(const QJsonObject &data)
{
    QJsonObject shown = data;
    const auto url = shown.find(QStringLiteral("file_url"));
    if (url != shown.end() && url->isString())
        *url = loggableUrl(url->toString());
    return shown;
}

PostReply readPostReply(const SynthesisNetworkResult &reply, const QString &transportError)
{
    PostReply verdict;
    verdict.code = reply.code;
    if (!transportError.isEmpty()) {
        verdict.refused = true;
        verdict.error = transportError;
        return verdict;
    }
    // An error text refuses the job even with code 200; with another code the error may be empty,
    // so test refused rather than the text.
    if (reply.code != 200 || !reply.error.isEmpty()) {
        verdict.refused = true;
        verdict.error = reply.error;
        return verdict;
    }
    // A missing or different status is neither ready nor refused: the job was accepted and its
    // result is still to come.
    verdict.ready = reply.data.value(QStringLiteral("status")).toInt() == 1;
    if (verdict.ready)
        verdict.fileUrl = reply.data.value(QStringLiteral("file_url")).toString();
    return verdict;
}

PushMessage readPushMessage(
    const QJsonValue &message, const QString &type, const QString &requestId)
{
    PushMessage verdict;
    const QJsonObject object = message.toObject();
    if (object.value(QStringLiteral("type")).toString() != type)
        return verdict;
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    // A push of the right type for another request leaves forJob unset, so the caller can ignore
    // it.
    if (data.value(QStringLiteral("request_id")).toString() != requestId)
        return verdict;
    verdict.forJob = true;
    verdict.success = data.value(QStringLiteral("success")).toBool();
    if (verdict.success) {
        verdict.fileUrl = data.value(QStringLiteral("result"))
                              .toObject()
                              .value(QStringLiteral("file_url"))
                              .toString();
    } else {
        verdict.reason = data.value(QStringLiteral("reason")).toString();
    }
    return verdict;
}

bool readResultDocument(const QByteArray &bytes, QJsonObject *document)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !parsed.isObject())
        return false;
    *document = parsed.object();
    return true;
}

bool readResultBytes(const QString &path, qint64 maxBytes, QByteArray *bytes)
{
    // One byte past the limit is requested so that the caller can tell an oversized file from one
    // exactly at the limit.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *bytes = CappedRead::readAtMost(file, maxBytes + 1);
    return true;
}

bool readResultFile(const QString &path, QJsonObject *document, bool *unreadable)
{
    QByteArray bytes;
    *unreadable = !readResultBytes(path, kMaxResultFileBytes, &bytes);
    // Oversized or malformed content returns false with unreadable false; only a failed open sets
    // it. The document is written only on success.
    if (*unreadable || bytes.size() > kMaxResultFileBytes)
        return false;
    return readResultDocument(bytes, document);
}

} // namespace AiJobSupport
