// The crash note an earlier launch left (and the torn one a crash while writing it leaves),
// as the next launch takes it.
#include <QFile>

#include "Platform/CrashDump/internal/CrashNote.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const QString path = qovfuzz::writeTempFile(QStringLiteral("crash_note"), bytes);
    qovfuzz::writeTempFile(QStringLiteral("crash_note.tmp"), bytes);
    CrashNote::Note note;
    const bool taken = CrashNote::take(path, &note);
    QOV_FUZZ_CHECK(!taken || !note.dumpPath.isEmpty());
    // Taken or not, the note is read once only.
    QOV_FUZZ_CHECK(!QFile::exists(path));
    QOV_FUZZ_CHECK(!QFile::exists(path + QStringLiteral(".tmp")));
    return 0;
}
