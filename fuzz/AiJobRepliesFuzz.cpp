// What an acapella or tempo job reads of its server: the post reply's envelope, the push
// messages on the IM channel and the downloaded result file; and the cache name that a
// request id from outside becomes.
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>

#include "Component/Service/Synthesis/AiJob/AiJobSupport.h"
#include "Component/Service/Synthesis/SynthesisNetworkResult.h"
#include "support/FuzzSupport.h"

// Feeds the same bytes to each reader in turn: as a post reply, as a push message of two types, as
// a result document and as a request id. No input is rejected up front, so malformed JSON reaches
// the readers too. The checks compare the fields of each outcome with one another, and the
// loggable forms must not show a URL's query.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = qovfuzz::bytes(data, size);

    QString envelopeError;
    const SynthesisNetworkResult reply = SynthesisNetworkResult::fromBytes(input, envelopeError);
    const AiJobSupport::PostReply post = AiJobSupport::readPostReply(reply, envelopeError);
    QOV_FUZZ_CHECK(!(post.ready && post.refused));
    QOV_FUZZ_CHECK(post.refused || (reply.code == 200 && envelopeError.isEmpty()));
    const QJsonObject shownData = AiJobSupport::loggableReplyData(reply.data);
    QOV_FUZZ_CHECK(!QUrl(shownData.value(QStringLiteral("file_url")).toString()).hasQuery());

    // Input that is not a JSON object becomes an empty object here, so the reader is given an
    // object in either case.
    const QJsonValue message = QJsonDocument::fromJson(input).object();
    for (const QString &type : {QStringLiteral("vt-p"), QStringLiteral("vt-td")}) {
        const AiJobSupport::PushMessage push
            = AiJobSupport::readPushMessage(message, type, QStringLiteral("job-1"));
        // A message not meant for "job-1" must report neither success nor a file address.
        QOV_FUZZ_CHECK(push.forJob || (!push.success && push.fileUrl.isEmpty()));
        QOV_FUZZ_CHECK(!(push.success && !push.reason.isEmpty()));
    }

    QJsonObject document;
    const bool read = AiJobSupport::readResultDocument(input, &document);
    QOV_FUZZ_CHECK(read || document.isEmpty());
    // Qt's own parser is the measure: "[1]" is valid JSON but no object, so the read must fail.
    QOV_FUZZ_CHECK(read == QJsonDocument::fromJson(input).isObject());
    const QJsonObject shownBody = AiJobSupport::loggableBody(qovfuzz::jsonObject(input));
    QOV_FUZZ_CHECK(!shownBody.value(QStringLiteral("audio")).toString().contains(QLatin1Char('?')));

    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    const QString name = AiJobSupport::cacheBaseName(QString::fromUtf8(input));
    // The pattern refuses an empty name but lets ".." through, hence the separate test for a
    // leading dot.
    QOV_FUZZ_CHECK(plain.match(name).hasMatch() && !name.startsWith(QLatin1Char('.')));
    return 0;
}
