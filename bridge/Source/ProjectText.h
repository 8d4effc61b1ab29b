#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The project document as it crosses the host's state and the link: UTF-8 bytes.
namespace ProjectText {

// The text of `size` bytes up to the first zero byte. Bytes that are not UTF-8 become
// U+FFFD each, so a damaged state still loads and nothing is read past `size`.
juce::String fromUtf8(const char *data, std::size_t size);

} // namespace ProjectText
