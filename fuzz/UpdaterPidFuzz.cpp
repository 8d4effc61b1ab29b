// The updater record an earlier run left, as the next launch reads it before it signals
// anything.
#include <QFile>

#include "Platform/ProcessControl/ProcessControl.h"
#include "Platform/ProcessControl/ProcessRecord.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    const std::optional<ProcessRecord> parsed = ProcessRecord::fromBytes(bytes);
    if (parsed) {
        // Never a group, init or everyone; exactly one text per record.
        QOV_FUZZ_CHECK(parsed->isValid());
        QOV_FUZZ_CHECK(parsed->pid() > 1 && parsed->pid() <= ProcessRecord::kMaxPid);
        QOV_FUZZ_CHECK(parsed->executable().startsWith(QLatin1Char('/')));
        QOV_FUZZ_CHECK(parsed->toBytes() == bytes);
        // Reading /proc only; nothing is signalled here.
        ProcessControl::runsExecutable(parsed->pid(), parsed->executable());
    }

    const QString path = qovfuzz::writeTempFile(QStringLiteral("QovStudioUpdate.pid"), bytes);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const std::optional<ProcessRecord> read = ProcessRecord::read(path);
    // The file says what its bytes say, no more.
    QOV_FUZZ_CHECK(read.has_value() == parsed.has_value());
    if (read)
        QOV_FUZZ_CHECK(read->pid() == parsed->pid() && read->executable() == parsed->executable());
    return 0;
}
