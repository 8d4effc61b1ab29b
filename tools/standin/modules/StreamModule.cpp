// Bodies without end, for clients that must stop reading on their own: any method on
// "/stream/endless" answers 200 with a body that never ends and no length (the server
// makes it only as fast as the client takes it); "/stream/announced" does the same under
// a Content-Length of 1 TiB.
#include "core/ModuleRegistry.h"

namespace {

constexpr qint64 kAnnouncedBytes = qint64(1) << 40;
constexpr int kPieceBytes = 64 * 1024;

QByteArray piece()
{
    static const QByteArray bytes = [] {
        const QByteArray line = "endless body of the stand-in server\n";
        QByteArray filled;
        filled.reserve(kPieceBytes);
        while (filled.size() < kPieceBytes)
            filled += line;
        filled.truncate(kPieceBytes);
        return filled;
    }();
    return bytes;
}

standin::HttpReply endless(qint64 announcedBytes)
{
    standin::HttpReply reply;
    reply.headers.append(standin::HttpHeader("Content-Type", "application/octet-stream"));
    reply.stream = piece;
    reply.streamLength = announcedBytes;
    return reply;
}

class StreamModule : public standin::RouteModule
{
public:
    void registerRoutes(standin::RouteTable &routes) override
    {
        routes.addBuiltIn("*", QStringLiteral("/stream/endless"),
            [](const standin::HttpRequest &) { return endless(-1); });
        routes.addBuiltIn("*", QStringLiteral("/stream/announced"),
            [](const standin::HttpRequest &) { return endless(kAnnouncedBytes); });
    }
};

} // namespace

STANDIN_REGISTER_MODULE(StreamModule)
