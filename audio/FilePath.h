#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace qov {

// Any thread. The file named by a UTF-8 path; a relative path is taken from the working
// folder, and an empty path names no file (juce::File would otherwise assert or pick the
// working folder itself).
inline juce::File fileFromPath(const std::string &utf8Path)
{
    if (utf8Path.empty())
        return juce::File();
    return juce::File::getCurrentWorkingDirectory().getChildFile(
        juce::String::fromUTF8(utf8Path.data(), static_cast<int>(utf8Path.size())));
}

} // namespace qov
