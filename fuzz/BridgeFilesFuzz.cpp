// The files by which the studio and the bridge plug-in find each other, read where they are
// read: a port's token file (written by the plug-in, read by the studio before it connects)
// and the installed bundle's version file (read before offering an update).
// Input: byte 0 picks the file (bit 0: version file) and, for a token file, how it lies
// (bits 1-2: owner-only, open to the group, a folder, a link to an owner-only file); the
// rest is the file's content.
#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Component/AppInfo/AppInfo.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "proto/QOVvstToken.h"
#include "support/FuzzSupport.h"

namespace {

constexpr std::uint16_t kPort = 47011;

bool isHexToken(const std::string &text)
{
    if (text.size() != qovvst::kTokenHexLength)
        return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

void removeEntry(const std::string &path)
{
    if (::unlink(path.c_str()) != 0)
        ::rmdir(path.c_str());
}

bool writeFile(const std::string &path, const std::string &content, mode_t mode)
{
    removeEntry(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.data(), content.size()) == ssize_t(content.size())
        && ::fchmod(fd, mode) == 0;
    return ::close(fd) == 0 && written;
}

void checkToken(int placement, const std::string &content)
{
    const std::string folder = qovvst::tokenFolderPath();
    QOV_FUZZ_CHECK(!folder.empty());
    QOV_FUZZ_CHECK(qovvst::ensurePrivateFolder(folder.substr(0, folder.rfind('/')))
        && qovvst::ensurePrivateFolder(folder));
    const std::string path = qovvst::tokenFilePath(kPort);
    const std::string aside = folder + "/aside";
    qovvst::TokenError expected
        = isHexToken(content) ? qovvst::TokenError::None : qovvst::TokenError::BadContent;
    switch (placement) {
    case 0:
        QOV_FUZZ_CHECK(writeFile(path, content, 0600));
        break;
    case 1:
        QOV_FUZZ_CHECK(writeFile(path, content, 0640));
        expected = qovvst::TokenError::OpenMode;
        break;
    case 2:
        removeEntry(path);
        QOV_FUZZ_CHECK(::mkdir(path.c_str(), 0700) == 0);
        expected = qovvst::TokenError::NotRegular;
        break;
    default:
        QOV_FUZZ_CHECK(writeFile(aside, content, 0600));
        removeEntry(path);
        QOV_FUZZ_CHECK(::symlink(aside.c_str(), path.c_str()) == 0);
        expected = qovvst::TokenError::NotRegular;
        break;
    }

    const qovvst::TokenResult result = qovvst::readTokenFile(kPort);
    QOV_FUZZ_CHECK(result.error == expected);
    QOV_FUZZ_CHECK(result.path == path);
    QOV_FUZZ_CHECK(result.ok() == qovvst::tokenErrorText(result.error).empty());
    if (result.ok()) {
        QOV_FUZZ_CHECK(result.token == content);
        QOV_FUZZ_CHECK(qovvst::tokensEqual(result.token, content));
    } else {
        QOV_FUZZ_CHECK(result.token.empty());
    }
    QOV_FUZZ_CHECK(qovvst::removeTokenFile(kPort) == (placement != 2));
    removeEntry(path);
    removeEntry(aside);
}

void checkVersion(const QByteArray &content)
{
    const QString bundle = QOVBridgeService::installedVstPath();
    QDir().mkpath(bundle);
    QFile file(bundle + QStringLiteral("/version"));
    QOV_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QOV_FUZZ_CHECK(file.write(content) == content.size());
    file.close();

    const QString version = QOVBridgeService::readInstalledVstVersion();
    if (content.size() > QOVBridgeService::kMaxVersionFileBytes)
        QOV_FUZZ_CHECK(version.isEmpty());
    else
        QOV_FUZZ_CHECK(version == QString::fromUtf8(content).trimmed());

    // The order the update offer relies on: strict, and the same either way round.
    const AppInfo *appInfo = AppInfo::instance();
    const QString bundled = appInfo ? appInfo->vstCurrentVersion() : QStringLiteral("1.0.0");
    QOV_FUZZ_CHECK(!QOVBridgeService::compareVersion(version, version));
    QOV_FUZZ_CHECK(!(QOVBridgeService::compareVersion(version, bundled)
        && QOVBridgeService::compareVersion(bundled, version)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray content = qovfuzz::bytes(data + 1, size - 1);
    if ((data[0] & 0x01) != 0)
        checkVersion(content);
    else
        checkToken((data[0] >> 1) & 0x03, content.toStdString());
    return 0;
}
