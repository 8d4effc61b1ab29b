/*
 * Turns a one-shot file into a user id and a login token. The path comes from the environment or
 * from the caller; the file is opened first and then checked through its descriptor, so the checks
 * and the read concern the same file. Its bytes are read with a size limit, the name is removed,
 * and the parser decides what the bytes are worth. Each failure ends in a Result with an error
 * text and a null token, so callers can test the token alone.
 */
#include "Feature/Login/SignInFile.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Component/Plugin/Login/LoginTokenDataModel.h"

namespace {

SignInFile::Result refused(const QString &why)
{
    SignInFile::Result result;
    result.error = why;
    return result;
}

// Printable ASCII without blanks: what goes into a header as it stands.
bool isHeaderSafe(const QString &text)
{
    // Spaces, control characters such as a line break (0x0A) and anything from 0x7F up fail. An
    // empty text passes, so callers test for that themselves.
    for (const QChar c : text) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false;
    }
    return true;
}

} // namespace

SignInFile::Result SignInFile::takeFromEnvironment()
{
    const QByteArray path = qgetenv(kFileVariable);
    // A variable that is set but empty counts as unset.
    if (path.isEmpty())
        return refused(QStringLiteral("no sign-in file"));
    return take(QFile::decodeName(path));
}

SignInFile::Result SignInFile::take(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW: a link is refused, not followed; O_NONBLOCK: a FIFO cannot hold us up.
    const int fd
        = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // With O_NOFOLLOW, open() fails with ELOOP when the last part of the path is a link, which
    // gets its own message.
    if (fd < 0) {
        return refused(errno == ELOOP ? QStringLiteral("the sign-in file is a link")
                                      : QStringLiteral("cannot open the sign-in file: %1")
                                            .arg(QString::fromLocal8Bit(strerror(errno))));
    }
    struct stat info
    {
    };
    // The first check that fails fills why, and an empty why means accepted. For mode 0640, 0640 &
    // 077 leaves 040, so the file is refused and the message shows "0640".
    QString why;
    if (::fstat(fd, &info) != 0)
        why = QStringLiteral("cannot inspect the sign-in file");
    else if (!S_ISREG(info.st_mode))
        why = QStringLiteral("the sign-in file is not a regular file");
    else if (info.st_uid != ::geteuid())
        why = QStringLiteral("the sign-in file belongs to another user");
    else if ((info.st_mode & 077) != 0)
        why = QStringLiteral("the sign-in file is open to other users (mode %1)")
                  .arg(info.st_mode & 0777, 4, 8, QLatin1Char('0'));
    else if (info.st_size > kMaxSize)
        why = QStringLiteral("the sign-in file is larger than %1 bytes").arg(kMaxSize);
    if (!why.isEmpty()) {
        ::close(fd);
        return refused(why);
    }

    // One byte more than allowed tells a file that grew after fstat.
    QByteArray bytes(int(kMaxSize) + 1, Qt::Uninitialized);
    qint64 total = 0;
    // read() may deliver less than asked, so the pieces are added up until the buffer is full or
    // nothing more comes. A call interrupted by a signal is repeated.
    while (total < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    // Once read it is spent: remove it, but only while the name still is the file read.
    struct stat now
    {
    };
    // Device and inode together identify a file. The descriptor is still open here, so the inode
    // number cannot have passed to a new file in the meantime.
    if (::lstat(native.constData(), &now) == 0 && now.st_dev == info.st_dev
        && now.st_ino == info.st_ino)
        ::unlink(native.constData());
    ::close(fd);
    // Tested after the removal, so a file that grew past the limit is deleted as well as refused.
    // Exactly 4096 bytes pass; 4097 fill the buffer and fail.
    if (total > kMaxSize)
        return refused(QStringLiteral("the sign-in file is larger than %1 bytes").arg(kMaxSize));
    bytes.truncate(int(total));
    return parse(bytes);
}

SignInFile::Result SignInFile::parse(const QByteArray &bytes)
{
    if (bytes.size() > kMaxSize)
        return refused(QStringLiteral("the sign-in file is larger than %1 bytes").arg(kMaxSize));
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return refused(QStringLiteral("the sign-in file is not a JSON object"));
    const QJsonObject object = document.object();

    const QJsonValue uidValue = object.value(QStringLiteral("uid"));
    QString uid;
    // The uid may be a JSON number or a string. Numbers stop at 2^53 - 1, up to which a double
    // holds whole numbers exactly, and the range is tested before the cast because casting a
    // larger double could be undefined. 1.5 fails because it casts back to 1.
    if (uidValue.isDouble()) {
        const double number = uidValue.toDouble();
        if (number >= 1 && number <= 9007199254740991.0 && number == double(qint64(number)))
            uid = QString::number(qint64(number));
    } else if (uidValue.isString()) {
        const QString text = uidValue.toString();
        bool ok = false;
        if (text.size() <= 16 && text.toLongLong(&ok) >= 1 && ok)
            uid = text;
    }
    if (uid.isEmpty())
        return refused(QStringLiteral("the sign-in file has no valid \"uid\""));

    // toString() gives an empty string for a missing key or a value of another type, so both end
    // in the same refusal.
    const QString token = object.value(QStringLiteral("token")).toString();
    if (token.isEmpty() || !isHeaderSafe(token))
        return refused(QStringLiteral("the sign-in file has no valid \"token\""));
    const QString expiration = object.value(QStringLiteral("expiration")).toString();
    if (expiration.isEmpty() || !isHeaderSafe(expiration))
        return refused(QStringLiteral("the sign-in file has no valid \"expiration\""));

    // The token object is made only after all three fields have passed, so a Result never carries
    // a half-filled login.
    Result result;
    result.uid = uid;
    result.token = std::make_unique<LoginTokenDataModel>();
    result.token->setToken(token);
    result.token->setExpiration(expiration);
    return result;
}
