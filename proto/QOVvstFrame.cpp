/*
 * Packs a QOVvstMsg into a length-prefixed frame and cuts a received byte stream back into
 * messages. Sending measures first and writes second: frameSize() caches the sizes that
 * writeFrameInto() serializes with, and writeFrame() runs both on a buffer of its own. Receiving
 * gathers bytes in FrameReader until a header and its whole payload are there. A framing error
 * stays set until reset().
 */
#include "proto/QOVvstFrame.h"

#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <limits>

namespace qovvst {

namespace {

constexpr std::uint64_t kEnvelopeAllowance = std::uint64_t(1) << 20;
// A buffer emptied after a large frame gives its memory back above this.
constexpr std::size_t kKeptCapacity = std::size_t(64) << 10;

void putLittleEndian(char *out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = char((value >> (8 * i)) & 0xFFu);
}

void putHeader(char *out, std::uint32_t payloadLength)
{
    putLittleEndian(out, kFrameMagic);
    putLittleEndian(out + 4, payloadLength);
}

std::uint32_t getLittleEndian(const char *in)
{
    std::uint32_t value = 0;
    // The unsigned cast matters where char is signed: 0xE4 would widen to 0xFFFFFFE4 and spoil the
    // bytes gathered so far.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | std::uint8_t(in[i]);
    return value;
}

const google::protobuf::FieldDescriptor *subMessageField(const std::string &topic)
{
    if (topic.empty())
        return nullptr;
    const google::protobuf::FieldDescriptor *field
        = QOVvstMsg::descriptor()->FindFieldByName(topic);
    // The topic must name a field that is itself a message: "topic" is a field too, but a scalar
    // one, and is refused here.
    if (!field || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE)
        return nullptr;
    return field;
}

} // namespace

std::uint32_t linkPayloadLimit(std::uint64_t projectFileLimitBytes)
{
    const std::uint64_t max = std::numeric_limits<std::uint32_t>::max();
    // Testing against the reduced maximum keeps the sum below within 32 bits: 100 MiB gives
    // 104857600 + 1048576 = 105906176, and anything from 4293918719 up gives 4294967295.
    if (projectFileLimitBytes >= max - kEnvelopeAllowance)
        return std::uint32_t(max);
    return std::uint32_t(projectFileLimitBytes + kEnvelopeAllowance);
}

QOVvstMsg makeMessage(const std::string &topic)
{
    QOVvstMsg message;
    message.set_topic(topic);
    // MutableMessage() marks the sub-message as present even while it is empty, so a receiver's
    // has_ check succeeds.
    if (const auto *field = subMessageField(topic))
        message.GetReflection()->MutableMessage(&message, field);
    return message;
}

bool isKnownTopic(const std::string &topic)
{
    return subMessageField(topic) != nullptr;
}

std::string frameHeader(std::uint32_t payloadLength)
{
    std::string header(kFrameHeaderSize, '\0');
    putHeader(header.data(), payloadLength);
    return header;
}

std::size_t frameSize(const QOVvstMsg &message)
{
    const std::size_t length = message.ByteSizeLong();
    // 0 can stand for failure, as a real frame has at least the 8 header bytes.
    if (length > std::size_t(std::numeric_limits<int>::max()))
        return 0;
    return kFrameHeaderSize + length;
}

bool writeFrameInto(const QOVvstMsg &message, char *out, std::size_t size)
{
    // The short size is tested first because the subtraction would wrap below 8. A size that
    // differs from the one last cached is refused before a byte is written.
    if (size < kFrameHeaderSize
        || size - kFrameHeaderSize != std::size_t(std::max(message.GetCachedSize(), 0)))
        return false;
    const std::size_t length = size - kFrameHeaderSize;
    putHeader(out, std::uint32_t(length));
    auto *payload = reinterpret_cast<std::uint8_t *>(out + kFrameHeaderSize);
    return message.SerializeWithCachedSizesToArray(payload) == payload + length;
}

std::string writeFrame(const QOVvstMsg &message)
{
    const std::size_t size = frameSize(message);
    if (size == 0)
        return {};
    std::string frame(size, '\0');
    if (!writeFrameInto(message, frame.data(), size))
        return {};
    return frame;
}

std::string errorText(FrameError error, std::uint32_t value)
{
    switch (error) {
    case FrameError::None:
        return {};
    case FrameError::BadMagic:
        return "Magic number is not correct! " + std::to_string(value);
    case FrameError::TooLong:
        return "Frame length over the limit: " + std::to_string(value);
    }
    return {};
}

std::string unparsableText(std::size_t count)
{
    if (count == 0)
        return {};
    return "Skipped " + std::to_string(count) + " bridge message(s) that did not parse";
}

FrameReader::FrameReader(std::uint32_t maxPayloadLength)
    : m_maxPayload(maxPayloadLength)
{ }

void FrameReader::setMaxPayloadLength(std::uint32_t maxPayloadLength)
{
    m_maxPayload = maxPayloadLength;
}

std::size_t FrameReader::reset()
{
    const std::size_t dropped = bufferedBytes();
    // Swapping with a temporary gives the storage back, which clear() need not do. The payload
    // limit stays as last set.
    std::string().swap(m_buffer);
    m_consumed = 0;
    m_error = FrameError::None;
    m_errorValue = 0;
    return dropped;
}

// With 5-byte payloads a frame takes 13 bytes: 20 bytes dispatch one frame and leave 7, too few
// for a header, for the next call.
FeedResult FrameReader::feed(const void *data, std::size_t size, const Handler &handler)
{
    FeedResult result;
    if (m_error != FrameError::None) {
        result.error = m_error;
        result.errorValue = m_errorValue;
        return result;
    }
    // Growth follows the bytes that arrived, never a declared length.
    if (size > 0)
        m_buffer.append(static_cast<const char *>(data), size);

    while (m_buffer.size() - m_consumed >= kFrameHeaderSize) {
        const char *head = m_buffer.data() + m_consumed;
        const std::uint32_t magic = getLittleEndian(head);
        if (magic != kFrameMagic) {
            // Skipping ahead in 4-byte steps never finds a stream that is off by 1 to 3
            // bytes: the link is lost.
            m_error = FrameError::BadMagic;
            m_errorValue = magic;
            break;
        }
        const std::uint32_t length = getLittleEndian(head + 4);
        if (length > m_maxPayload) {
            m_error = FrameError::TooLong;
            m_errorValue = length;
            break;
        }
        if (m_buffer.size() - m_consumed - kFrameHeaderSize < length)
            break;
        // A large message (a project) gets a message of its own, so that its storage
        // goes with it.
        QOVvstMsg large;
        // The handler's reference holds only during its call: the next small frame overwrites
        // m_message, and a large one dies with this pass.
        QOVvstMsg &message = length > kKeptCapacity ? large : m_message;
        const bool parsed = message.ParseFromArray(head + kFrameHeaderSize, int(length));
        // Counted as consumed before the parse result is looked at, so a bad payload is stepped
        // over and the next header is still found.
        m_consumed += kFrameHeaderSize + length;
        if (!parsed) {
            ++result.unparsable;
            continue;
        }
        ++result.dispatched;
        if (handler)
            handler(message);
    }

    // Erasing once after the loop avoids moving the remaining bytes for every frame. On an error
    // the offending header stays buffered.
    if (m_consumed > 0) {
        m_buffer.erase(0, m_consumed);
        m_consumed = 0;
        if (m_buffer.empty() && m_buffer.capacity() > kKeptCapacity)
            std::string().swap(m_buffer);
    }
    result.error = m_error;
    result.errorValue = m_errorValue;
    return result;
}

} // namespace qovvst
