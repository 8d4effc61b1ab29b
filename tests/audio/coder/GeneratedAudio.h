#pragma once

// Audio files made by Debian's ffmpeg at test time, for the decoder and the file tool. Only
// standard and test-support code, so the tests of the shared library can use it too.

#include "support/AudioCliTools.h"

#include <fstream>
#include <string>
#include <vector>

namespace qovtest {

// Writes path from ffmpeg's generated sources ("sine=f=440:r=44100:d=2", concatenated in
// order when there are several) with the given output arguments (codec, channels, ...).
inline bool makeAudioFile(const std::string &path, const std::vector<std::string> &sources,
    const std::vector<std::string> &outputArguments)
{
    std::vector<std::string> arguments = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
    for (const std::string &source : sources) {
        arguments.insert(arguments.end(), {"-f", "lavfi", "-i", source});
    }
    if (sources.size() > 1) {
        std::string graph;
        for (std::size_t i = 0; i < sources.size(); ++i)
            graph += "[" + std::to_string(i) + "]";
        graph += "concat=n=" + std::to_string(sources.size()) + ":v=0:a=1";
        arguments.insert(arguments.end(), {"-filter_complex", graph});
    }
    arguments.insert(arguments.end(), outputArguments.begin(), outputArguments.end());
    arguments.push_back(path);
    return runCommand(arguments).exitCode == 0;
}

inline bool writeTextFile(const std::string &path, const std::string &text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    return static_cast<bool>(file);
}

// The container's stated duration in seconds as ffprobe reads it (no decoding); -1 when it
// states none.
inline double probeStatedDuration(const std::string &path)
{
    const CommandResult run = runCommand({"ffprobe", "-v", "error", "-show_entries",
        "format=duration", "-of", "default=noprint_wrappers=1:nokey=1", path});
    if (run.exitCode != 0 || run.output.empty() || run.output.rfind("N/A", 0) == 0)
        return -1.0;
    return std::atof(run.output.c_str());
}

} // namespace qovtest
