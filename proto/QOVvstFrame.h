#pragma once

#include "proto/QOVvst.pb.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// The bridge link's frame: magic 0x5C17B9E4 and the payload length, both little-endian
// 32-bit, then one serialized QOVvstMsg. Plain C++ and libprotobuf only: the program and
// the plug-in compile the same code.
namespace qovvst {

constexpr std::uint32_t kFrameMagic = 0x5C17B9E4u;
constexpr std::size_t kFrameHeaderSize = 8;
// Until the link's proof is through (proto/QOVvstProof.h) nothing large may cross.
constexpr std::uint32_t kHelloPayloadLimit = 1024;

// Largest payload accepted after the proof: the project file limit (a project crosses
// whole in send_project_data) plus 1 MiB for the message around it. Clamped to the
// length field's range.
std::uint32_t linkPayloadLimit(std::uint64_t projectFileLimitBytes);

// A message with `topic` set and the one sub-message it names created, empty: the form
// every sender uses. An unknown topic returns the message with only the topic set.
// Any thread.
QOVvstMsg makeMessage(const std::string &topic);
// Whether `topic` names a sub-message field of QOVvstMsg.
bool isKnownTopic(const std::string &topic);

// The whole frame of `message`, ready for one write; empty when the message cannot be
// serialized (over 2 GiB). Any thread.
std::string writeFrame(const QOVvstMsg &message);
// The same in two steps, for a caller that keeps its own buffer: the frame's whole size (0
// when the message cannot be serialized), then the frame written into `out` of that size.
// Nothing may change the message in between (the second step uses the sizes the first
// cached). Any thread.
std::size_t frameSize(const QOVvstMsg &message);
bool writeFrameInto(const QOVvstMsg &message, char *out, std::size_t size);
// The 8 header bytes for a payload of `payloadLength` bytes.
std::string frameHeader(std::uint32_t payloadLength);

enum class FrameError {
    None,
    BadMagic, // the header did not start with kFrameMagic; errorValue() is the value read
    TooLong, // the declared length exceeds the limit; errorValue() is that length
};

// What one feed() did.
struct FeedResult
{
    FrameError error = FrameError::None;
    std::uint32_t errorValue = 0; // see FrameError
    std::size_t dispatched = 0; // frames handed to the handler
    std::size_t unparsable = 0; // frames whose payload did not parse: skipped
    bool ok() const { return error == FrameError::None; }
};

// The warning line for a reader error ("Magic number is not correct! 123", ...), empty
// for FrameError::None.
std::string errorText(FrameError error, std::uint32_t value);
// The warning line for `count` skipped payloads.
std::string unparsableText(std::size_t count);

// Incremental reader of one connection's byte stream. Bytes may arrive in any splits; each
// whole frame is parsed into a fresh message and handed to the handler once, in order. The
// buffer grows only as bytes arrive (a declared length is never reserved). A bad magic or
// a declared length above the limit puts the reader into a lasting error state: the caller
// drops the connection. A payload that does not parse is skipped and counted; an empty
// payload is the empty message and is dispatched.
// One thread at a time; the handler must not call feed() or reset() on the same reader,
// nor destroy it (drop the connection after feed() returns).
class FrameReader
{
public:
    using Handler = std::function<void(const QOVvstMsg &message)>;

    explicit FrameReader(std::uint32_t maxPayloadLength = kHelloPayloadLimit);

    // Applies from the next header read, also to frames still in the buffer; may be called
    // from the handler.
    void setMaxPayloadLength(std::uint32_t maxPayloadLength);
    std::uint32_t maxPayloadLength() const { return m_maxPayload; }

    // Takes `size` more bytes and dispatches every frame they complete. After an error it
    // takes nothing and returns that error again.
    FeedResult feed(const void *data, std::size_t size, const Handler &handler);

    FrameError error() const { return m_error; }
    std::uint32_t errorValue() const { return m_errorValue; }
    // Bytes received and not yet consumed: a frame cut short when the peer closes now.
    std::size_t bufferedBytes() const { return m_buffer.size() - m_consumed; }
    std::size_t bufferCapacity() const { return m_buffer.capacity(); }
    // Forgets buffered bytes and any error (a new connection); returns the bytes dropped.
    std::size_t reset();

private:
    std::string m_buffer;
    std::size_t m_consumed = 0;
    std::uint32_t m_maxPayload;
    FrameError m_error = FrameError::None;
    std::uint32_t m_errorValue = 0;
    // Parsed into again for every small frame: its fields keep their storage.
    QOVvstMsg m_message;
};

} // namespace qovvst
