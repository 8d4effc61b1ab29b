#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>
#include <system_error>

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

// Any thread. Whether a UTF-8 path names a regular file, through any links; a relative path
// is taken from the working folder. Audio is opened from these only, anything else counts as
// missing: opening a FIFO waits for a writer, and reading a device may never end.
inline bool isRegularFile(const std::string &utf8Path)
{
    std::error_code error;
    return !utf8Path.empty() && std::filesystem::is_regular_file(utf8Path, error);
}

} // namespace qov
