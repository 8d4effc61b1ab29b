#include "support/StandinSignIn.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/StandinServer.h"

namespace qovtest {

QString writeSignInFile(const StandinServer &standin, qint64 uid, const QString &path)
{
    QByteArray body;
    if (!standin.control("POST", QStringLiteral("/__standin/api/accounts"),
            QJsonDocument(QJsonObject {{"uid", uid}}).toJson(), 201, &body))
        return QStringLiteral("the stand-in did not sign uid %1 in: %2")
            .arg(uid)
            .arg(standin.errorString());

    const QByteArray native = QFile::encodeName(path);
    ::unlink(native.constData());
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QStringLiteral("cannot create the sign-in file ") + path;
    // The umask of a test may be anything; the program refuses anything but 0600.
    ::fchmod(fd, 0600);
    const bool written = ::write(fd, body.constData(), size_t(body.size())) == body.size();
    ::close(fd);
    return written ? QString() : QStringLiteral("cannot write the sign-in file ") + path;
}

} // namespace qovtest
