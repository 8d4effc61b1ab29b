#include "core/HttpRequestParser.h"

#include <QUrl>

#include <cctype>
#include <cstring>

namespace standin {

namespace {

bool isTokenChar(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

} // namespace

bool HttpRequestParser::isToken(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

namespace {

// Field values may hold visible characters, blanks and tabs, and obs-text; no controls.
bool isFieldValue(const QByteArray &text)
{
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

bool isTargetText(const QByteArray &text)
{
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f)
            return false;
    }
    return true;
}

bool isHexDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

bool isDigits(const QByteArray &text)
{
    if (text.isEmpty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

QByteArray trimmedBlanks(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text.at(begin) == ' ' || text.at(begin) == '\t'))
        ++begin;
    while (end > begin && (text.at(end - 1) == ' ' || text.at(end - 1) == '\t'))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

HttpRequestParser::Result HttpRequestParser::fail(int status, const QByteArray &text)
{
    m_stage = Stage::Failed;
    m_errorStatus = status;
    m_errorText = text;
    return Result::Failed;
}

HttpRequestParser::Line HttpRequestParser::takeLine(
    QByteArray &buffer, qsizetype limit, QByteArray *line)
{
    const qsizetype end = buffer.indexOf('\n');
    if (end < 0)
        return buffer.size() >= limit ? Line::TooLong : Line::Missing;
    if (end + 1 > limit)
        return Line::TooLong;
    *line = buffer.left(end);
    buffer.remove(0, end + 1);
    if (line->endsWith('\r'))
        line->chop(1);
    return Line::Taken;
}

// Head lines share one byte budget; running over it is 431, a stray CR is 400.
bool HttpRequestParser::takeHeadLine(QByteArray &buffer, QByteArray *line, Result *result)
{
    const qsizetype before = buffer.size();
    switch (takeLine(buffer, MaxHeadBytes - m_headBytes, line)) {
    case Line::Missing:
        *result = Result::NeedMore;
        return false;
    case Line::TooLong:
        *result = fail(431, "request head too large");
        return false;
    case Line::Taken:
        break;
    }
    m_headBytes += before - buffer.size();
    if (line->contains('\r')) {
        *result = fail(400, "bare CR in request head");
        return false;
    }
    return true;
}

HttpRequestParser::Result HttpRequestParser::parse(QByteArray &buffer)
{
    for (;;) {
        Result result = Result::NeedMore;
        QByteArray line;
        switch (m_stage) {
        case Stage::RequestLine:
            if (!takeHeadLine(buffer, &line, &result))
                return result;
            if (line.isEmpty())
                continue; // stray line breaks before a request are allowed
            result = parseRequestLine(line);
            if (result == Result::Failed)
                return result;
            m_stage = Stage::Headers;
            continue;
        case Stage::Headers:
            if (!takeHeadLine(buffer, &line, &result))
                return result;
            result = line.isEmpty() ? finishHead() : parseHeaderLine(line, true);
            if (result != Result::NeedMore)
                return result;
            continue;
        case Stage::FixedBody:
        case Stage::ChunkData: {
            if (buffer.isEmpty())
                return Result::NeedMore;
            const qsizetype n = static_cast<qsizetype>(qMin<qint64>(m_remaining, buffer.size()));
            m_request.body.append(buffer.constData(), n);
            buffer.remove(0, n);
            m_remaining -= n;
            if (m_remaining > 0)
                return Result::NeedMore;
            if (m_stage == Stage::ChunkData) {
                m_stage = Stage::ChunkDataEnd;
                continue;
            }
            m_stage = Stage::Done;
            return Result::Complete;
        }
        case Stage::ChunkSize:
            switch (takeLine(buffer, MaxChunkLineBytes, &line)) {
            case Line::Missing:
                return Result::NeedMore;
            case Line::TooLong:
                return fail(400, "chunk size line too long");
            case Line::Taken:
                break;
            }
            result = parseChunkSize(line);
            if (result == Result::Failed)
                return result;
            continue;
        case Stage::ChunkDataEnd:
            switch (takeLine(buffer, 2, &line)) {
            case Line::Missing:
                return Result::NeedMore;
            case Line::TooLong:
                return fail(400, "chunk data longer than its size");
            case Line::Taken:
                break;
            }
            if (!line.isEmpty())
                return fail(400, "chunk data longer than its size");
            m_stage = Stage::ChunkSize;
            continue;
        case Stage::Trailers:
            if (!takeHeadLine(buffer, &line, &result))
                return result;
            if (line.isEmpty()) {
                m_stage = Stage::Done;
                return Result::Complete;
            }
            // Trailers are checked like headers but not kept.
            result = parseHeaderLine(line, false);
            if (result == Result::Failed)
                return result;
            continue;
        case Stage::Done:
            return Result::Complete;
        case Stage::Failed:
            return Result::Failed;
        }
    }
}

HttpRequestParser::Result HttpRequestParser::parseRequestLine(const QByteArray &line)
{
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts.at(1).isEmpty())
        return fail(400, "malformed request line");
    const QByteArray &method = parts.at(0);
    const QByteArray &target = parts.at(1);
    const QByteArray &version = parts.at(2);
    if (!isToken(method))
        return fail(400, "malformed method");
    if (!isTargetText(target))
        return fail(400, "malformed request target");
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        const bool looksLikeVersion = version.size() == 8 && version.startsWith("HTTP/")
            && isDigits(version.mid(5, 1)) && version.at(6) == '.' && isDigits(version.mid(7, 1));
        if (looksLikeVersion)
            return fail(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
        return fail(400, "malformed HTTP version");
    }

    QByteArray originForm;
    if (target.startsWith('/')) {
        originForm = target;
    } else if (target == "*" && method == "OPTIONS") {
        originForm = target;
    } else if (target.toLower().startsWith("http://") || target.toLower().startsWith("https://")) {
        const QUrl url = QUrl::fromEncoded(target, QUrl::StrictMode);
        if (!url.isValid())
            return fail(400, "malformed absolute request target");
        originForm = url.path(QUrl::FullyEncoded).toLatin1();
        if (originForm.isEmpty())
            originForm = "/";
        if (url.hasQuery())
            originForm += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    } else {
        return fail(400, "malformed request target");
    }

    const qsizetype question = originForm.indexOf('?');
    const QByteArray rawPath = question < 0 ? originForm : originForm.left(question);
    m_request.method = method;
    m_request.target = target;
    m_request.version = version;
    m_request.path = QUrl::fromPercentEncoding(rawPath);
    m_request.query = question < 0 ? QString() : QString::fromLatin1(originForm.mid(question + 1));
    return Result::NeedMore;
}

HttpRequestParser::Result HttpRequestParser::parseHeaderLine(const QByteArray &line, bool keep)
{
    if (line.startsWith(' ') || line.startsWith('\t'))
        return fail(400, "folded header lines are not accepted");
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return fail(400, "malformed header line");
    const QByteArray name = line.left(colon);
    const QByteArray value = trimmedBlanks(line.mid(colon + 1));
    if (!isToken(name))
        return fail(400, "malformed header name");
    if (!isFieldValue(value))
        return fail(400, "control character in header value");
    if (++m_headerCount > MaxHeaderCount)
        return fail(431, "too many header fields");
    if (keep)
        m_request.headers.append(HttpHeader(name, value));
    return Result::NeedMore;
}

HttpRequestParser::Result HttpRequestParser::finishHead()
{
    const int hostCount = m_request.headerValues("Host").size();
    if (hostCount > 1 || (hostCount == 0 && m_request.version == "HTTP/1.1"))
        return fail(400, "an HTTP/1.1 request needs exactly one Host header");

    const QList<QByteArray> lengths = m_request.headerValues("Content-Length");
    const QList<QByteArray> codings = m_request.headerValues("Transfer-Encoding");
    bool chunked = false;
    qint64 length = 0;
    if (!codings.isEmpty()) {
        if (!lengths.isEmpty())
            return fail(400, "both Transfer-Encoding and Content-Length");
        if (m_request.version == "HTTP/1.0")
            return fail(400, "Transfer-Encoding in an HTTP/1.0 request");
        QList<QByteArray> items;
        for (const QByteArray &value : codings) {
            for (const QByteArray &item : value.split(','))
                items.append(trimmedBlanks(item).toLower());
        }
        if (items.isEmpty() || items.last() != "chunked")
            return fail(400, "request body length cannot be determined");
        if (items.size() != 1)
            return fail(501, "only the chunked transfer coding is supported");
        chunked = true;
    } else if (!lengths.isEmpty()) {
        QByteArray first;
        for (const QByteArray &value : lengths) {
            for (const QByteArray &item : value.split(',')) {
                const QByteArray digits = trimmedBlanks(item);
                if (!isDigits(digits) || digits.size() > 18)
                    return fail(400, "malformed Content-Length");
                if (first.isEmpty())
                    first = digits;
                else if (digits.toLongLong() != first.toLongLong())
                    return fail(400, "conflicting Content-Length values");
            }
        }
        length = first.toLongLong();
        if (length > MaxBodyBytes)
            return fail(413, "request body too large");
    }

    const QByteArray expect = trimmedBlanks(m_request.header("Expect")).toLower();
    if (!expect.isEmpty() && expect != "100-continue")
        return fail(417, "unsupported expectation");
    m_expectContinue = !expect.isEmpty() && (chunked || length > 0);

    if (chunked) {
        m_stage = Stage::ChunkSize;
        return Result::NeedMore;
    }
    if (length > 0) {
        m_remaining = length;
        m_stage = Stage::FixedBody;
        return Result::NeedMore;
    }
    m_stage = Stage::Done;
    return Result::Complete;
}

HttpRequestParser::Result HttpRequestParser::parseChunkSize(const QByteArray &line)
{
    const qsizetype semicolon = line.indexOf(';');
    const QByteArray digits = trimmedBlanks(semicolon < 0 ? line : line.left(semicolon));
    if (!isHexDigits(digits) || digits.size() > 15)
        return fail(400, "malformed chunk size");
    const qint64 size = digits.toLongLong(nullptr, 16);
    if (m_request.body.size() + size > MaxBodyBytes)
        return fail(413, "request body too large");
    if (size == 0) {
        m_stage = Stage::Trailers;
        return Result::NeedMore;
    }
    m_remaining = size;
    m_stage = Stage::ChunkData;
    return Result::NeedMore;
}

bool HttpRequestParser::expectsContinue() const
{
    const bool bodyPending = m_stage == Stage::FixedBody || m_stage == Stage::ChunkSize;
    return m_expectContinue && bodyPending && m_request.body.isEmpty();
}

HttpRequest HttpRequestParser::takeRequest()
{
    HttpRequest request = std::move(m_request);
    m_request = HttpRequest();
    m_stage = Stage::RequestLine;
    m_headBytes = 0;
    m_headerCount = 0;
    m_remaining = 0;
    m_expectContinue = false;
    return request;
}

} // namespace standin
