// The headers of an audio file, walked before FFmpeg opens it on every decoder path.
#include <sstream>
#include <string>

#include "coder/AudioHeaderWalk.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Verdict = qov::AudioHeaderWalk::Verdict;
    std::istringstream in(std::string(reinterpret_cast<const char *>(data), size));
    const qov::AudioHeaderWalk walk = qov::AudioHeaderWalk::walk(in, size);
    // The header's promises: a reason exactly when refused, and what is refused for reaching
    // past the end does.
    QOV_FUZZ_CHECK(walk.refused() == !walk.message().empty());
    QOV_FUZZ_CHECK(walk.fileBytes == size);
    if (walk.verdict == Verdict::chunkPastEnd) {
        QOV_FUZZ_CHECK(walk.chunkOffset + 8 <= size);
        QOV_FUZZ_CHECK(walk.chunkBytes > size - walk.chunkOffset - 8);
    }
    if (walk.verdict == Verdict::tagPastEnd) {
        QOV_FUZZ_CHECK(walk.chunkOffset + 10 <= size);
        QOV_FUZZ_CHECK(walk.chunkBytes > size - walk.chunkOffset);
    }
    return 0;
}
