// The one-shot sign-in file handed over at start-up: the stand-in's {uid, token, expiration}
// sign-in reply, read from a file of ours and deleted once read.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Feature/Login/SignInFile.h"
#include "support/FuzzSupport.h"

namespace {

void checkAccepted(const SignInFile::Result &result)
{
    if (!result.token) {
        QOV_FUZZ_CHECK(!result.error.isEmpty());
        return;
    }
    QOV_FUZZ_CHECK(result.error.isEmpty());
    QOV_FUZZ_CHECK(!result.token->token().isEmpty());
    for (const QChar c : result.token->token())
        QOV_FUZZ_CHECK(c.unicode() > 0x20 && c.unicode() < 0x7F);
    bool ok = false;
    QOV_FUZZ_CHECK(result.uid.toLongLong(&ok) >= 1 && ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    checkAccepted(SignInFile::parse(bytes));

    // The same bytes as a file: whatever they hold, a file of ours that was read is gone.
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("signin.json"));
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return 0;
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::fchmod(fd, 0600);
    ::close(fd);
    if (!written)
        return 0;
    const SignInFile::Result result = SignInFile::take(path);
    checkAccepted(result);
    if (bytes.size() <= SignInFile::kMaxSize)
        QOV_FUZZ_CHECK(!QFile::exists(path));
    QFile::remove(path);
    return 0;
}
