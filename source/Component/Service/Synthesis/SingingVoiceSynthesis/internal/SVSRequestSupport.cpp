/*
 * Builds the requests to a singer's AI server and turns the replies back into usable data. On the
 * way out, a piece leads to its track's singer and so to the route, its sequence document is
 * packed into a text payload, and a client is filled with route and token, ready to post. On the
 * way back, the reply's list is read leniently, while a parameter file is unpacked strictly in the
 * reverse order of the payload. The functions keep no state between calls.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/internal/SVSRequestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QUrl>

#include <cmath>

#include "Base/Core/Network/NetworkPolicy.h"
#include "Base/Core/Network/internal/NetworkErrorText.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/Singer/SingerMix.h"
#include "Component/Project/Track/SingTrack.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/AIPermission.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SynthesisNetworkClient.h"

namespace SVSRequestSupport {

// The local shared pointer keeps the track alive while its singer's route is read.
QString routeUrl(SVSPiece *piece)
{
    if (!piece || !piece->group())
        return {};
    const std::shared_ptr<SingTrack> track = piece->group()->track();
    if (!track)
        return {};
    return track->singer().router().route;
}

// Blank text is tested first to give it its own reason; strict parsing then rejects malformed text
// that a tolerant parse would repair, and the shared network policy has the last word.
QString routeRefusal(const QString &url)
{
    if (url.trimmed().isEmpty())
        return QStringLiteral("the singer has no synthesis route");
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().isEmpty())
        return QStringLiteral("the synthesis route is no valid URL");
    return NetworkPolicy::refusal(parsed);
}

// Parsed tolerantly, unlike in routeRefusal, so that a malformed route can still be named in a
// log.
QString safeUrl(const QString &url)
{
    return NetworkErrorText::safeUrl(QUrl(url, QUrl::TolerantMode));
}

QByteArray payload(SVSPiece *piece)
{
    const QJsonObject document = QOVSequenceFile::generateQOVS(piece, true);
    const QByteArray compressed = ZstdUtils::zstdCompress(
        QJsonDocument(document).toJson(QJsonDocument::Compact), ZstdUtils::None);
    // Stops here so that a failed compression reaches the caller as an empty result.
    if (compressed.isEmpty())
        return {};
    return compressed.toBase64();
}

SynthesisNetworkClient *newClient(
    IAIPermissionProvider *provider, const QString &url, int pipelineBusiness)
{
    auto *client = new SynthesisNetworkClient;
    client->setShouldShowToast(false);
    client->pipelineBusiness = pipelineBusiness;
    // Without a provider the token stays empty and the client is still returned.
    client->token = provider ? QString::fromUtf8(provider->token()) : QString();
    client->url = url;
    return client;
}

QList<ResultEntry> readData(const QJsonObject &reply)
{
    QList<ResultEntry> entries;
    const QJsonArray data = reply.value(QLatin1String("data")).toArray();
    entries.reserve(data.size());
    for (const QJsonValue &value : data) {
        // An element that is no object becomes an empty entry instead of being skipped, so entry i
        // always belongs to element i of the array.
        const QJsonObject object = value.toObject();
        ResultEntry entry;
        entry.file = object.value(QLatin1String("file")).toString();
        entry.audio = object.value(QLatin1String("audio")).toString();
        const double pst = object.value(QLatin1String("pst")).toDouble(0);
        entry.pstSec = std::isfinite(pst) ? pst : 0;
        entries.append(entry);
    }
    return entries;
}

std::optional<QJsonObject> decodeParamFile(const QByteArray &content, QString *error)
{
    auto fail = [error](const QString &reason) -> std::optional<QJsonObject> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (content.isEmpty())
        return fail(QStringLiteral("the file is empty"));
    // Measured on the Base64 text before any decoding: exactly 67108864 bytes still pass, one more
    // is refused.
    if (content.size() > kMaxParamFileBytes)
        return fail(QStringLiteral("the file is too large (%1 bytes)").arg(content.size()));
    // The decoder aborts on any foreign character, so surrounding white space such as a final line
    // break has to be trimmed first.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        content.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return fail(QStringLiteral("the file is no Base64"));
    const QByteArray json = ZstdUtils::zstdDecompress(decoded.decoded, ZstdUtils::None);
    if (json.isEmpty())
        return fail(QStringLiteral("the file is no zstd frame"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(parseError.errorString());
    if (!document.isObject())
        return fail(QStringLiteral("the file holds no JSON object"));
    return document.object();
}

} // namespace SVSRequestSupport
