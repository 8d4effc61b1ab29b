// The AI synthesis server. "POST /ai/svs/synthesize" takes the studio's multipart form (file
// parts: Base64 of zstd of a sequence document; fields pipeline_business, compress_type,
// qov_token, flag). Pipeline "2" renders each document to a WAV and a parameter file and
// answers {"code": 200, "data": [{"file", "pst", "audio"}]}; pipeline "1" makes the parameter
// files only ({"file", "pst"} per part). "GET /ai/files/<id>" serves what was made to a
// request whose "token" header is the qov_token it was made for (403 otherwise); ids are 128
// random bits. The newest MaxFiles are kept. Failures answer {"code": <status>, "error":
// "..."} with that HTTP status.
#include "core/ModuleRegistry.h"
#include "core/Secrets.h"
#include "modules/RequestUrl.h"
#include "modules/SynthesisRenderer.h"
#include "modules/SynthesisRequest.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQueue>
#include <QUrl>

#include <optional>

namespace {

standin::HttpReply failure(int status, const QString &message)
{
    return standin::HttpReply::json(status,
        QJsonDocument(
            QJsonObject {{QStringLiteral("code"), status}, {QStringLiteral("error"), message}}));
}

class SynthesisModule : public standin::RouteModule
{
public:
    static constexpr int MaxFiles = 256;
    // A bound on memory too: a render may be ten megabytes.
    static constexpr qint64 MaxStoredBytes = 256LL * 1024 * 1024;

    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("POST", QStringLiteral("/ai/svs/synthesize"),
            [this](const standin::HttpRequest &request) { return synthesize(request); });
        routes.addBuiltIn("GET", QStringLiteral("/ai/files/*"),
            [this](const standin::HttpRequest &request) { return serve(request); });
    }

private:
    standin::HttpReply synthesize(const standin::HttpRequest &request)
    {
        standin::SynthesisForm form;
        QString error;
        if (!standin::SynthesisRequest::parseForm(
                request.header("Content-Type"), request.body, &form, &error))
            return failure(400, error);
        if (form.token.isEmpty())
            return failure(402, QStringLiteral("qov_token is empty"));
        if (form.compressType != "zstd")
            return failure(400, QStringLiteral("compress_type must be zstd"));
        const bool withAudio = form.pipelineBusiness == "2";
        if (!withAudio && form.pipelineBusiness != "1")
            return failure(400, QStringLiteral("pipeline_business must be 1 or 2"));
        if (form.files.isEmpty())
            return failure(400, QStringLiteral("no file part"));
        // Result URLs name the Host header's host on the port the request came in on.
        const std::optional<QUrl> base = standin::RequestUrl::base(request);
        if (!base)
            return failure(400, QStringLiteral("the Host header is no plain host"));

        // Every document is read before anything is made, so a bad one stores nothing.
        std::vector<standin::SynthesisDocument> documents(static_cast<size_t>(form.files.size()));
        for (qsizetype i = 0; i < form.files.size(); ++i) {
            if (!standin::SynthesisRequest::decodeDocument(
                    form.files[i], &documents[static_cast<size_t>(i)], &error))
                return failure(400, QStringLiteral("file part %1: %2").arg(i).arg(error));
        }

        QJsonArray data;
        for (const standin::SynthesisDocument &document : documents) {
            QJsonObject entry {{QStringLiteral("pst"), document.startSec()}};
            const QByteArray parameters = standin::SynthesisRenderer::encodeParameterFile(
                standin::SynthesisRenderer::parameterFile(document));
            entry.insert(
                QStringLiteral("file"), fileUrl(*base, store(parameters, ".param", form.token)));
            if (withAudio) {
                const QByteArray wave = standin::SynthesisRenderer::renderWave(document);
                entry.insert(
                    QStringLiteral("audio"), fileUrl(*base, store(wave, ".wav", form.token)));
            }
            data.append(entry);
        }
        return standin::HttpReply::json(200,
            QJsonDocument(
                QJsonObject {{QStringLiteral("code"), 200}, {QStringLiteral("data"), data}}));
    }

    standin::HttpReply serve(const standin::HttpRequest &request)
    {
        const QString id = request.path.mid(QStringLiteral("/ai/files/").size());
        const auto found = m_files.constFind(id);
        if (found == m_files.constEnd())
            return failure(404, QStringLiteral("no such file"));
        if (!sameToken(request.header("token"), found->token))
            return failure(403, QStringLiteral("the file belongs to another token"));
        standin::HttpReply reply;
        reply.headers.append(standin::HttpHeader("Content-Type",
            id.endsWith(QLatin1String(".wav")) ? "audio/wav" : "application/octet-stream"));
        reply.body = found->content;
        return reply;
    }

    QString store(const QByteArray &content, const char *suffix, const QByteArray &token)
    {
        const QString id = QString::fromLatin1(standin::randomHex(16)) + QLatin1String(suffix);
        m_files.insert(id, StoredFile {content, token});
        m_order.enqueue(id);
        m_storedBytes += content.size();
        while (m_order.size() > MaxFiles || (m_storedBytes > MaxStoredBytes && m_order.size() > 1))
            m_storedBytes -= m_files.take(m_order.dequeue()).content.size();
        return id;
    }

    // Constant time in the value, so that the token cannot be timed out of the server.
    static bool sameToken(const QByteArray &given, const QByteArray &owner)
    {
        return !owner.isEmpty() && standin::sameSecret(given, owner);
    }

    static QString fileUrl(QUrl base, const QString &id)
    {
        base.setPath(QStringLiteral("/ai/files/") + id);
        return base.toString(QUrl::FullyEncoded);
    }

    struct StoredFile
    {
        QByteArray content;
        QByteArray token; // the qov_token of the request that made it
    };

    QHash<QString, StoredFile> m_files;
    QQueue<QString> m_order; // oldest first
    qint64 m_storedBytes = 0;
};

} // namespace

STANDIN_REGISTER_MODULE(SynthesisModule)
