// Bytes from a client of the stand-in server, as its request parser takes them.
#include <QByteArray>
#include <QJsonDocument>

#include <algorithm>
#include <vector>

#include "core/HttpRequestParser.h"
#include "support/FuzzSupport.h"

namespace {

// What the parser made of a byte stream: each request as its recorder keeps it, then the
// failure status or 0 when it waits for more.
struct Outcome
{
    std::vector<QByteArray> requests;
    int failure = 0;

    bool operator==(const Outcome &other) const
    {
        return requests == other.requests && failure == other.failure;
    }
};

// Feeds the stream in pieces of the given size, as a socket may deliver it.
Outcome parse(const QByteArray &stream, qsizetype pieceSize)
{
    Outcome outcome;
    standin::HttpRequestParser parser;
    QByteArray buffer;
    for (qsizetype at = 0; at < stream.size(); at += pieceSize) {
        buffer.append(stream.mid(at, pieceSize));
        for (;;) {
            const standin::HttpRequestParser::Result result = parser.parse(buffer);
            if (result == standin::HttpRequestParser::Result::NeedMore)
                break;
            if (result == standin::HttpRequestParser::Result::Failed) {
                QOV_FUZZ_CHECK(parser.errorStatus() >= 400 && parser.errorStatus() < 600);
                outcome.failure = parser.errorStatus();
                return outcome;
            }
            outcome.requests.push_back(
                QJsonDocument(parser.takeRequest().toJson()).toJson(QJsonDocument::Compact));
        }
    }
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray stream = qovfuzz::bytes(data, size);
    const Outcome whole = parse(stream, std::max<qsizetype>(stream.size(), 1));
    // Where the network splits the bytes changes nothing.
    QOV_FUZZ_CHECK(parse(stream, 1) == whole);
    QOV_FUZZ_CHECK(parse(stream, 7) == whole);
    return 0;
}
