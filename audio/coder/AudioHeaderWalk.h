#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace qov {

// A walk over the headers of an audio file whose stated sizes FFmpeg allocates from without
// asking how much of the file is left, made before FFmpeg opens it: the ID3v2 tags at the start
// of any file (FFmpeg reads them before the format's own reader and sizes frame buffers from a
// tag's stated length), and the chunks of a RIFF WAVE file (RIFF, RIFX, RF64 or BW64, after those
// tags), whose LIST/INFO, bext and id3 chunks it reads by their stated sizes. A tag or chunk
// stating more bytes than follow it is refused. The sample data alone may run past the end
// (recordings cut short, files written as a stream): FFmpeg reads it as it comes and stops at
// the end. The rest of other files is not walked.
//
// Reads headers only; any thread.
struct AudioHeaderWalk
{
    enum class Verdict {
        notWave, // not a RIFF WAVE file, or not readable: for FFmpeg to judge
        sound, // every chunk and tag ends within the file
        truncatedHeader, // the file ends inside the RIFF header or the ds64 chunk
        chunkPastEnd, // a chunk states more bytes than the file holds after it
        tagPastEnd, // an ID3v2 tag states more bytes than the file holds after it
    };

    Verdict verdict = Verdict::notWave;
    std::uint64_t chunkOffset = 0; // where the refused chunk or ID3v2 tag starts
    std::string chunkTag; // the chunk's four characters, unprintable ones as '?'
    std::uint64_t chunkBytes = 0; // the size it states
    std::uint64_t fileBytes = 0;

    bool refused() const
    {
        return verdict == Verdict::truncatedHeader || verdict == Verdict::chunkPastEnd
            || verdict == Verdict::tagPastEnd;
    }
    // Why the file is refused, one line for the log; empty when it is not.
    std::string message() const;

    // Walks the first byteCount bytes of in, from its start.
    static AudioHeaderWalk walk(std::istream &in, std::uint64_t byteCount);
    // Walks the file at path (UTF-8); notWave when it is no regular file or cannot be read.
    static AudioHeaderWalk walkFile(const std::string &path);
};

} // namespace qov
