/*
 * Turns raw bytes into a juce::String, so that the converter is only ever given well-formed UTF-8.
 * A strict sequence check drives two passes: the first looks for a fault and converts the input
 * directly when there is none, the second starts at that fault and builds a repaired copy.
 */
#include "ProjectText.h"

#include <cstring>

namespace ProjectText {

namespace {

// Length of the well-formed UTF-8 sequence at `p` (at most `left` bytes), 0 when there is
// none: no overlong forms, no surrogates, nothing above U+10FFFF.
std::size_t sequenceLength(const unsigned char *p, std::size_t left)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte decides the range: after E0, 80..9F would be overlong; after ED, A0..BF
        // would be a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Tested before any later byte is read, so E2 82 at the very end gives 0 instead of a read
    // past it.
    if (length > left)
        return 0;
    if (p[1] < low || p[1] > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

juce::String fromUtf8(const char *data, std::size_t size)
{
    if (!data || size == 0)
        return {};
    const void *zero = std::memchr(data, 0, size);
    if (zero)
        size = std::size_t(static_cast<const char *>(zero) - data);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);

    // Well-formed text, the usual case, converts in one step.
    std::size_t at = 0;
    while (at < size) {
        const std::size_t length = sequenceLength(bytes + at, size - at);
        if (length == 0)
            break;
        at += length;
    }
    if (at == size)
        return juce::String::fromUTF8(data, int(size));

    juce::MemoryOutputStream repaired;
    repaired.write(data, at);
    while (at < size) {
        const std::size_t length = sequenceLength(bytes + at, size - at);
        if (length == 0) {
            repaired.write("\xEF\xBF\xBD", 3);
            // Stepping one byte finds the next good sequence soonest: E2 82 41 becomes two
            // replacement characters, then "A".
            ++at;
        } else {
            repaired.write(data + at, length);
            at += length;
        }
    }
    return juce::String::fromUTF8(static_cast<const char *>(repaired.getData()),
        int(repaired.getDataSize()));
}

} // namespace ProjectText
