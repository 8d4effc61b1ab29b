#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace qov {

// A walk over the chunk headers of a RIFF WAVE file (RIFF, RIFX, RF64 or BW64, after the ID3v2
// tags FFmpeg skips at the start of any file), made before FFmpeg opens it. FFmpeg's WAV
// reader sizes buffers from what some chunks state (LIST/INFO, bext) without asking how much
// of the file is left, so a chunk stating more bytes than follow it is refused here. The sample
// data alone may run past the end (recordings cut short, files written as a stream): FFmpeg
// reads it as it comes and stops at the end. Other files are not walked.
//
// Reads the headers only; any thread.
struct RiffWaveWalk
{
    enum class Verdict {
        notWave, // not a RIFF WAVE file, or not readable: for FFmpeg to judge
        sound, // every chunk ends within the file
        truncatedHeader, // the file ends inside the RIFF header or the ds64 chunk
        chunkPastEnd, // a chunk states more bytes than the file holds after it
    };

    Verdict verdict = Verdict::notWave;
    std::uint64_t chunkOffset = 0; // where the refused chunk starts
    std::string chunkTag; // its four characters, unprintable ones as '?'
    std::uint64_t chunkBytes = 0; // the size it states
    std::uint64_t fileBytes = 0;

    bool refused() const
    {
        return verdict == Verdict::truncatedHeader || verdict == Verdict::chunkPastEnd;
    }
    // Why the file is refused, one line for the log; empty when it is not.
    std::string message() const;

    // Walks the first byteCount bytes of in, from its start.
    static RiffWaveWalk walk(std::istream &in, std::uint64_t byteCount);
    // Walks the file at path (UTF-8); notWave when it is no regular file or cannot be read.
    static RiffWaveWalk walkFile(const std::string &path);
};

} // namespace qov
