#pragma once

#include "core/HttpRequest.h"

#include <QByteArray>

namespace standin {

// Incremental HTTP/1.x request parser: feed it whatever arrived, it takes what it can.
// Accepts Content-Length and chunked bodies; everything it cannot trust ends in a failure
// with the status to answer (400, 413, 417, 431, 501, 505). Main thread only.
class HttpRequestParser
{
public:
    enum class Result { NeedMore, Complete, Failed };

    static constexpr qsizetype MaxHeadBytes = 64 * 1024; // request line, headers and trailers
    static constexpr int MaxHeaderCount = 256;
    static constexpr qint64 MaxBodyBytes = 64LL * 1024 * 1024;
    static constexpr qsizetype MaxChunkLineBytes = 1024;

    // Removes the consumed bytes from buffer. After Complete call takeRequest(), which also
    // makes the parser ready for the next request; after Failed the connection is done.
    Result parse(QByteArray &buffer);
    HttpRequest takeRequest();

    int errorStatus() const { return m_errorStatus; }
    QByteArray errorText() const { return m_errorText; }

    // RFC 9110 token: method and header-name syntax.
    static bool isToken(const QByteArray &text);

    // The head asked for "100-continue" and its body has not started yet.
    bool expectsContinue() const;

private:
    enum class Stage {
        RequestLine,
        Headers,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailers,
        Done,
        Failed
    };
    enum class Line { Taken, Missing, TooLong };

    Result fail(int status, const QByteArray &text);
    // Takes one line ending in LF (a CR before it is dropped); limit counts the LF.
    static Line takeLine(QByteArray &buffer, qsizetype limit, QByteArray *line);
    bool takeHeadLine(QByteArray &buffer, QByteArray *line, Result *result);
    Result parseRequestLine(const QByteArray &line);
    Result parseHeaderLine(const QByteArray &line, bool keep);
    Result finishHead();
    Result parseChunkSize(const QByteArray &line);

    Stage m_stage = Stage::RequestLine;
    HttpRequest m_request;
    qsizetype m_headBytes = 0;
    int m_headerCount = 0;
    qint64 m_remaining = 0;
    bool m_expectContinue = false;
    int m_errorStatus = 0;
    QByteArray m_errorText;
};

} // namespace standin
