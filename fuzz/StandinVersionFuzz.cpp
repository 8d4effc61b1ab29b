// A request to the stand-in's version routes (GET /api/vx/conf/version, GET
// /files/upgrade/<name>, /__standin/version, /__standin/version/key, /sign and /reset): the
// control bodies that set the tip, the notice and the package with its signing, and the
// "lan" header the texts are translated by. A setting that the module takes is read back
// through the public routes with the input's headers.
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <sodium.h>

#include "support/FuzzSupport.h"
#include "support/StandinApiChecks.h"
#include "support/StandinRoutes.h"

namespace {

// Put in front of the decoded manifest before verifying; the newline belongs to the signed bytes.
// The sign route's signatures are checked without it.
const QByteArray kSignedContext = "QOV Studio update manifest 1\n";

// The sizes are compared first because libsodium reads a fixed number of bytes from both pointers,
// and a signature or key decoded from a reply may be shorter. crypto_sign_verify_detached returns
// 0 when the signature holds.
bool verifies(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES
        && crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.data()),
               reinterpret_cast<const unsigned char *>(message.data()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(key.data()))
        == 0;
}

// The same request on another route, without a body.
standin::HttpRequest sibling(
    const standin::HttpRequest &request, const QByteArray &method, const QString &path)
{
    // Copying keeps the headers and the transport, so the follow-up is answered under the same
    // conditions as the input; only what names the route or carries its data is replaced.
    standin::HttpRequest other = request;
    other.method = method;
    other.path = path;
    other.target = path.toUtf8();
    other.query.clear();
    other.body.clear();
    return other;
}

// Expects that these same routes have just accepted the request with status 200: the body is then
// taken as the current configuration, and each answer is compared with it.
void checkConfigured(qovfuzz::StandinRoutes &routes, const standin::HttpRequest &request,
    const QByteArray &publicKey)
{
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QJsonObject data = qovfuzz::envelopeData(qovfuzz::checkEnvelope(
        *routes.answer(sibling(request, "GET", QStringLiteral("/api/vx/conf/version")))));
    // A tip that is missing, not an object or {} reads as empty here, and the public answer must
    // then leave the key out altogether.
    QOV_FUZZ_CHECK(data.contains(QStringLiteral("tip"))
        == !body.value(QStringLiteral("tip")).toObject().isEmpty());
    QOV_FUZZ_CHECK(data.contains(QStringLiteral("notice"))
        == !body.value(QStringLiteral("notice")).toObject().isEmpty());
    const QString name = body.value(QStringLiteral("packageName")).toString();
    if (name.isEmpty())
        return;
    // The package is served whole under its name, and the tip names its digest.
    const QByteArray package
        = QByteArray::fromBase64(body.value(QStringLiteral("packageBase64")).toString().toLatin1());
    const standin::HttpReply served
        = *routes.answer(sibling(request, "GET", QStringLiteral("/files/upgrade/") + name));
    QOV_FUZZ_CHECK(served.status == 200 && served.body == package);
    const QJsonObject tip = data.value(QStringLiteral("tip")).toObject();
    const QJsonObject given = body.value(QStringLiteral("tip")).toObject();
    // A package can be set without a tip, and then there is no digest, address or signature to
    // compare.
    if (tip.isEmpty())
        return;
    // A field the body gives itself is not compared with the package. The test is contains(), so
    // even a null or empty "sha256" counts as given.
    if (!given.contains(QStringLiteral("sha256")))
        QOV_FUZZ_CHECK(tip.value(QStringLiteral("sha256")).toString().toLatin1()
            == QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex());
    if (!given.contains(QStringLiteral("resource_url")))
        QOV_FUZZ_CHECK(tip.value(QStringLiteral("resource_url"))
                           .toString()
                           .endsWith(QStringLiteral("/files/upgrade/") + name));
    // Signed by default: the manifest holds under the run's key.
    const QJsonObject signing = body.value(QStringLiteral("signing")).toObject();
    // The default also applies when "mode" is not a string: {"mode": 5} reads as "signed", while
    // {"mode": ""} stays empty and ends the check below.
    const QString mode = signing.value(QStringLiteral("mode")).toString(QStringLiteral("signed"));
    if (mode != QLatin1String("signed") || given.contains(QStringLiteral("package_manifest"))
        || given.contains(QStringLiteral("package_signature")))
        return;
    const QByteArray manifest = QByteArray::fromBase64(
        tip.value(QStringLiteral("package_manifest")).toString().toLatin1());
    const QByteArray signature = QByteArray::fromBase64(
        tip.value(QStringLiteral("package_signature")).toString().toLatin1());
    // The signature covers the context followed by the decoded manifest, not its base64 text.
    QOV_FUZZ_CHECK(
        !manifest.isEmpty() && verifies(signature, kSignedContext + manifest, publicKey));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::optional<standin::HttpRequest> request
        = qovfuzz::standinRequest(qovfuzz::bytes(data, size));
    if (!request)
        return 0;
    // The follow-up requests have to go through this same object, since they read back what the
    // input has just set.
    qovfuzz::StandinRoutes routes;
    const std::optional<standin::HttpReply> reply = routes.answer(*request);
    if (!reply)
        return 0;
    if (request->path.startsWith(QLatin1String("/files/upgrade/"))) {
        // The input is the first request to these routes, so no package has been set yet and every
        // name must be unknown.
        QOV_FUZZ_CHECK(reply->status == 404);
        return 0;
    }
    if (!request->path.startsWith(QLatin1String("/__standin/"))) {
        qovfuzz::checkEnvelope(*reply);
        return 0;
    }
    const QJsonObject answer = qovfuzz::checkControlReply(*reply);
    QOV_FUZZ_CHECK(reply->status == 200 || reply->status == 400);
    if (reply->status != 200)
        return 0;
    // Fetched through its own route, so that the key in a control answer and the signatures are
    // held against a separate reply.
    const standin::HttpReply key
        = *routes.answer(sibling(*request, "GET", QStringLiteral("/__standin/version/key")));
    const QByteArray publicKey = QByteArray::fromHex(
        qovfuzz::replyObject(key).value(QStringLiteral("publicKey")).toString().toLatin1());
    if (request->path == QLatin1String("/__standin/version")) {
        // The key was decoded from hex and is encoded again here, so the answer has to spell it in
        // lower case, as toHex() does.
        QOV_FUZZ_CHECK(
            answer.value(QStringLiteral("publicKey")).toString().toLatin1() == publicKey.toHex());
        checkConfigured(routes, *request, publicKey);
    } else if (request->path == QLatin1String("/__standin/version/sign")) {
        // A missing or non-string "base64" decodes to an empty message, and a reply of 200 must
        // carry a valid signature even for that.
        const QByteArray bytes = QByteArray::fromBase64(QJsonDocument::fromJson(request->body)
                                                            .object()
                                                            .value(QStringLiteral("base64"))
                                                            .toString()
                                                            .toLatin1());
        QOV_FUZZ_CHECK(verifies(
            QByteArray::fromBase64(answer.value(QStringLiteral("signature")).toString().toLatin1()),
            bytes, publicKey));
    }
    return 0;
}
