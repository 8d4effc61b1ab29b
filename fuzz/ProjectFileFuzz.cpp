// Project files (".qovp") as the studio opens them and as the bridge hands them over.
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIOPrivate/ProjectFileLimits.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "support/FuzzSupport.h"

namespace {

void parse(const QByteArray &bytes)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    // As the bridge hands bytes over: without a path.
    const ProjectInfo info = ProjectFileIO::parseProject(bytes, QString(), &error);
    QOV_FUZZ_CHECK(error == ProjectFileIO::NoError || error == ProjectFileIO::InvalidFile
        || error == ProjectFileIO::NotSupportedFileVersion);
    if (error != ProjectFileIO::NoError)
        return;
    // What the reader let through stays inside its caps.
    QOV_FUZZ_CHECK(info.duration >= 1 && info.duration <= ProjectFileLimits::kMaxTick);
    qint64 singTicks = 0;
    for (const auto &track : info.tracks) {
        QOV_FUZZ_CHECK(track);
        const auto sing = std::dynamic_pointer_cast<SingTrackInfo>(track);
        if (!sing)
            continue;
        for (const auto &pattern : sing->patterns) {
            QOV_FUZZ_CHECK(pattern);
            QOV_FUZZ_CHECK(ProjectFileLimits::isTickInRange(qint64(pattern->pos)));
            QOV_FUZZ_CHECK(ProjectFileLimits::isTickInRange(qint64(pattern->dur)));
            singTicks += qMax(0, pattern->dur);
        }
    }
    QOV_FUZZ_CHECK(singTicks <= ProjectFileLimits::kMaxSingPatternTicks);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    // As a file; then as the content of a sound envelope, which mutations of a packed file
    // seldom are (its base64 and zstd frame rarely survive one).
    parse(bytes);
    parse(FileCrypto::pack(bytes));
    return 0;
}
