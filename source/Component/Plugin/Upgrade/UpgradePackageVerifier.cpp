/*
 * Decides whether an update may proceed, at two points. checkOffer judges the base64 manifest and
 * signature of an offer in memory; checkUnpacked judges an unpacked folder from the copies that
 * keep wrote beside it, so it cannot pass unless those are there. Both go through verifySigned
 * with the publisher's key and then require a version newer than the running one. The reason
 * travels as a Refusal, which messageFor turns into text for the user, while details go to the
 * log.
 */
#include "Component/Plugin/Upgrade/UpgradePackageVerifier.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Plugin/Upgrade/UpgradeChecker.h"
#include "Platform/CodeSignature/CodeSignature.h"

namespace {

// Base64 is a third larger than what it carries.
constexpr qsizetype kMaxManifestBase64 = PackageManifest::kMaxManifestBytes / 3 * 4 + 4;

// Empty stands for every failure: no text, text over maxChars, or invalid base64. verifySigned
// then reports Unsigned rather than BadSignature. The length is tested first so that oversized
// text is never decoded.
QByteArray decodeBase64(const QString &text, qsizetype maxChars)
{
    if (text.isEmpty() || text.size() > maxChars)
        return {};
    const QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Empty when the file is missing, larger than maxBytes or does not read whole.
QByteArray readSmallFile(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    // isFile follows links, so a link to a regular file is refused only by the isSymLink test.
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink() || file.size() > maxBytes
        || !file.open(QIODevice::ReadOnly))
        return {};
    return CappedRead::readWhole(file, maxBytes).value_or(QByteArray());
}

// QSaveFile writes to a temporary file that commit renames into place, so a failed or short write
// leaves an earlier file at path as it was.
bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return PrivateFolder::openOwnerOnly(file) && file.write(bytes) == bytes.size() && file.commit();
}

// Writes refusal only on failure, so callers set it to None first; the pointer must not be null.
std::optional<PackageManifest> verifySigned(const QByteArray &manifest, const QByteArray &signature,
    UpgradePackageVerifier::Refusal *refusal)
{
    if (manifest.isEmpty() || signature.isEmpty()) {
        *refusal = UpgradePackageVerifier::Refusal::Unsigned;
        return std::nullopt;
    }
    QString why;
    std::optional<PackageManifest> parsed = PackageManifest::fromSigned(
        manifest, signature, CodeSignature::publisherPublicKey(), &why);
    if (!parsed) {
        QOV_LOG_WARN << "update manifest refused:" << why;
        *refusal = UpgradePackageVerifier::Refusal::BadSignature;
    }
    return parsed;
}

} // namespace

std::optional<UpgradePackageVerifier::SignedPackage> UpgradePackageVerifier::checkOffer(
    const QString &manifestBase64, const QString &signatureBase64, const QString &offeredVersion,
    const QString &runningVersion, Refusal *refusal)
{
    Refusal ignored = Refusal::None;
    Refusal &verdict = refusal ? *refusal : ignored;
    verdict = Refusal::None;
    SignedPackage package;
    package.manifestBytes = decodeBase64(manifestBase64, kMaxManifestBase64);
    package.signature = decodeBase64(signatureBase64, 128);
    std::optional<PackageManifest> manifest
        = verifySigned(package.manifestBytes, package.signature, &verdict);
    if (!manifest)
        return std::nullopt;
    // The signed version decides: an old signed package offered as a new one is a downgrade.
    if (manifest->version() != offeredVersion
        || !UpgradeChecker::compareVersion(runningVersion, manifest->version())) {
        QOV_LOG_WARN << "update manifest for" << manifest->version() << "refused; offered"
                     << offeredVersion << "running" << runningVersion;
        verdict = Refusal::BadVersion;
        return std::nullopt;
    }
    package.manifest = std::move(*manifest);
    // Carries the raw bytes along with the parsed manifest, because keep must store exactly what
    // was signed for checkUnpacked to verify it again.
    return package;
}

QString UpgradePackageVerifier::keptManifestPath(const QString &unpackFolder)
{
    // cleanPath drops a trailing slash: "/a/new/" gives "/a/new.manifest", beside the folder.
    // Without it the file would land inside the tree that matchesTree compares.
    return QDir::cleanPath(unpackFolder) + QStringLiteral(".manifest");
}

QString UpgradePackageVerifier::keptSignaturePath(const QString &unpackFolder)
{
    return CodeSignature::signaturePathFor(keptManifestPath(unpackFolder));
}

bool UpgradePackageVerifier::keep(const QString &unpackFolder, const SignedPackage &package)
{
    const QString manifestPath = keptManifestPath(unpackFolder);
    const QString signaturePath = keptSignaturePath(unpackFolder);
    if (writeWhole(manifestPath, package.manifestBytes)
        && writeWhole(signaturePath, package.signature))
        return true;
    QOV_LOG_WARN << "update manifest could not be kept beside" << unpackFolder;
    // Half a pair is of no use, so both go when either write fails.
    QFile::remove(manifestPath);
    QFile::remove(signaturePath);
    return false;
}

void UpgradePackageVerifier::discard(const QString &unpackFolder)
{
    // The manifest and signature go first: if removing the folder stops halfway, checkUnpacked
    // refuses what is left as Unsigned.
    QFile::remove(keptManifestPath(unpackFolder));
    QFile::remove(keptSignaturePath(unpackFolder));
    // A link in the folder's place is removed, never followed.
    if (QFileInfo(unpackFolder).isSymLink())
        QFile::remove(unpackFolder);
    else
        QDir(unpackFolder).removeRecursively();
}

UpgradePackageVerifier::Refusal UpgradePackageVerifier::checkUnpacked(
    const QString &unpackFolder, const QString &runningVersion)
{
    Refusal verdict = Refusal::None;
    const QByteArray manifestBytes
        = readSmallFile(keptManifestPath(unpackFolder), PackageManifest::kMaxManifestBytes);
    // A signature file over 64 bytes reads as empty, which verifySigned reports as Unsigned.
    const QByteArray signature = readSmallFile(keptSignaturePath(unpackFolder), 64);
    const std::optional<PackageManifest> manifest
        = verifySigned(manifestBytes, signature, &verdict);
    if (!manifest)
        return verdict;
    if (!UpgradeChecker::compareVersion(runningVersion, manifest->version())) {
        QOV_LOG_WARN << "unpacked update" << manifest->version() << "is not newer than"
                     << runningVersion;
        return Refusal::BadVersion;
    }
    QString why;
    // Comparing the tree comes last, once the signature and version have shown that the manifest's
    // list may be relied on.
    if (!manifest->matchesTree(unpackFolder, &why)) {
        QOV_LOG_WARN << "unpacked update differs from its manifest:" << why;
        return Refusal::ContentMismatch;
    }
    return Refusal::None;
}

QString UpgradePackageVerifier::messageFor(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    // Both cases share one message; only BadSignature also leaves a line in the log.
    case Refusal::Unsigned:
    case Refusal::BadSignature:
        return QCoreApplication::translate(
            "UpgradeChecker", "更新包没有发布者的有效签名，已停止更新");
    case Refusal::BadVersion:
        return QCoreApplication::translate(
            "UpgradeChecker", "更新包的版本不是所提示的新版本，已停止更新");
    case Refusal::PackageMismatch:
        return QCoreApplication::translate("UpgradeChecker", "更新包与签名不符，已停止更新");
    case Refusal::ContentMismatch:
        return QCoreApplication::translate("UpgradeChecker", "更新包的内容与签名不符，已停止更新");
    }
    // Reached only by a value outside the enumerators, since every case above returns.
    return {};
}
