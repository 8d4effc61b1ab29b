#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

class IAIPermissionProvider;
class SVSPiece;
class SynthesisNetworkClient;

// What the synthesis and parameter requests share: the route, the payload, the reading of
// the reply's "data" and of the parameter files.
namespace SVSRequestSupport {

// The wait for one AI-server request.
constexpr int kRequestTimeoutMs = 30000;
// A parameter file is a few hundred kilobytes; anything far beyond is no parameter file.
constexpr qsizetype kMaxParamFileBytes = 64 * 1024 * 1024;

// One element of a reply's "data"; empty URLs where the element has none.
struct ResultEntry
{
    QString file;
    QString audio;
    double pstSec = 0;
};

// The route URL of the singer of the piece's track; empty when the piece has no group or
// track. GUI thread.
QString routeUrl(SVSPiece *piece);
// Why the token must not go to url (empty, invalid, or plain http to another machine); empty
// when it may. Any thread.
QString routeRefusal(const QString &url);
// The URL as logs and analytics may carry it: no user info, query or fragment. Any thread.
QString safeUrl(const QString &url);
// The piece's sequence document with its "mix_info": compact JSON, zstd, Base64; empty when
// it cannot be compressed. GUI thread.
QByteArray payload(SVSPiece *piece);
// A client for one request to url with the provider's token and no toast of its own; the
// synthesis network engine disposes of it once posted. GUI thread.
SynthesisNetworkClient *newClient(
    IAIPermissionProvider *provider, const QString &url, int pipelineBusiness);

// The elements of the reply's "data" array, in order; none when it is missing or no array.
// Any thread.
QList<ResultEntry> readData(const QJsonObject &reply);
// A downloaded parameter file (Base64 of a zstd frame of a JSON object) as its object;
// none, with the reason in error, when it is anything else. Any thread.
std::optional<QJsonObject> decodeParamFile(const QByteArray &content, QString *error);

} // namespace SVSRequestSupport
