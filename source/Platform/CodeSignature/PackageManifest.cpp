/*
 * Turns a manifest's bytes into a checked list of files and folders, and compares a package file
 * or an unpacked folder with that list. fromSigned checks the signature before parse sees the
 * bytes; parse alone proves only the form. parse fills m_files, m_fileIndex (path to position in
 * m_files) and m_folders together, and Walk looks up in them what it finds on disk. matchesTree
 * opens the root, lets Walk recurse and then compares counts, so extra entries fail during the
 * walk and missing ones after it.
 */
#include "Platform/CodeSignature/PackageManifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Base/Core/File/ScopedFd.h"

namespace {

constexpr int kFormat = 1;
constexpr qsizetype kSha256Bytes = 32;
constexpr qint64 kReadChunkBytes = 256 * 1024;

// Always returns false, so a check can report and return in one statement. The target may be null
// when the caller wants no reason.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

// A count of bytes as JSON gives it: a whole number from 0 to max.
bool readSize(const QJsonValue &value, qint64 max, qint64 *size)
{
    if (!value.isDouble())
        return false;
    const double number = value.toDouble();
    // The range is checked before the cast, since converting a double that does not fit is
    // undefined. Limits such as kMaxFileBytes lie far below 2^53, so every whole number up to them
    // is exact as a double. 1.5 is refused because floor gives 1.
    if (!(number >= 0.0) || number > static_cast<double>(max) || std::floor(number) != number)
        return false;
    *size = static_cast<qint64>(number);
    return true;
}

bool readSha256(const QJsonValue &value, QByteArray *digest)
{
    // A value that is no string gives an empty text here, which the length check refuses.
    const QString hex = value.toString();
    if (hex.size() != kSha256Bytes * 2)
        return false;
    // fromHex skips what is not a hex digit: 63 digits and one stray character would still give 32
    // bytes. So each character is checked first.
    for (const QChar c : hex) {
        const char16_t u = c.unicode();
        const bool isHex
            = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!isHex)
            return false;
    }
    *digest = QByteArray::fromHex(hex.toLatin1());
    return digest->size() == kSha256Bytes;
}

// Relative, '/'-separated, and unable to leave the folder or to mean two things.
bool isCleanPath(const QString &path)
{
    // The length counts UTF-16 units, not bytes.
    if (path.isEmpty() || path.size() > PackageManifest::kMaxPathLength)
        return false;
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == '\\')
            return false;
    }
    // A lone surrogate names no file.
    if (QString::fromUtf8(path.toUtf8()) != path)
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    // A leading, trailing or doubled slash shows up as an empty part: "/a" splits into "" and "a".
    // That refuses absolute paths too.
    for (const QString &part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

// "a/b/c" gives "a/b"; "a" gives an empty string, which ends the climb in addFolderChain.
QString parentOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

using Fd = ScopedFd;

// Reads the open file to its end; false when reading fails or it holds other than sizeBytes.
bool sha256OfFd(int fd, qint64 sizeBytes, QByteArray *digest)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(kReadChunkBytes, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), static_cast<size_t>(buffer.size()));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        total += got;
        // Stops as soon as the file proves longer than listed, so a growing file cannot keep the
        // loop going.
        if (total > sizeBytes)
            return false;
        hash.addData(QByteArrayView(buffer.constData(), static_cast<qsizetype>(got)));
    }
    if (total != sizeBytes)
        return false;
    *digest = hash.result();
    return true;
}

} // namespace

// Fills result step by step but hands it out only at the end; any failed check returns nothing, so
// callers never see a half-read manifest.
std::optional<PackageManifest> PackageManifest::parse(const QByteArray &manifest, QString *error)
{
    if (manifest.isEmpty() || manifest.size() > kMaxManifestBytes) {
        fail(error, QStringLiteral("manifest empty or too large"));
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(manifest, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        fail(error, QStringLiteral("manifest is no JSON object"));
        return std::nullopt;
    }
    const QJsonObject root = document.object();
    const QJsonValue format = root.value(QLatin1String("format"));
    // JSON numbers are doubles, so 1 and 1.0 both pass, while the string "1" does not.
    if (!format.isDouble() || format.toDouble() != kFormat) {
        fail(error, QStringLiteral("unknown manifest format"));
        return std::nullopt;
    }

    PackageManifest result;
    const QJsonValue version = root.value(QLatin1String("version"));
    result.m_version = version.toString();
    if (!version.isString() || result.m_version.isEmpty()
        || result.m_version.size() > kMaxVersionLength) {
        fail(error, QStringLiteral("manifest has no version"));
        return std::nullopt;
    }
    // A missing or wrongly typed "package" becomes an empty object, whose undefined values
    // readSize then refuses.
    const QJsonObject package = root.value(QLatin1String("package")).toObject();
    if (!readSize(package.value(QLatin1String("size")), kMaxFileBytes, &result.m_packageSizeBytes)
        || !readSha256(package.value(QLatin1String("sha256")), &result.m_packageSha256)) {
        fail(error, QStringLiteral("manifest names no package size and digest"));
        return std::nullopt;
    }

    const QJsonValue filesValue = root.value(QLatin1String("files"));
    const QJsonValue foldersValue = root.value(QLatin1String("folders"));
    // "folders" may be left out, but a null or any other type that is no array is refused.
    if (!filesValue.isArray() || !(foldersValue.isArray() || foldersValue.isUndefined())) {
        fail(error, QStringLiteral("manifest lists no files"));
        return std::nullopt;
    }
    const QJsonArray files = filesValue.toArray();
    const QJsonArray folders = foldersValue.toArray();
    // A first bound on what is listed outright, before anything is built from it. Folders implied
    // by paths are counted later, in addFolderChain.
    if (files.size() + folders.size() > kMaxEntries) {
        fail(error, QStringLiteral("manifest lists too many entries"));
        return std::nullopt;
    }

    result.m_files.reserve(files.size());
    for (const QJsonValue &value : files) {
        const QJsonObject entry = value.toObject();
        File file;
        const QJsonValue path = entry.value(QLatin1String("path"));
        file.path = path.toString();
        if (!path.isString() || !isCleanPath(file.path)
            || !readSize(entry.value(QLatin1String("size")), kMaxFileBytes, &file.sizeBytes)
            || !readSha256(entry.value(QLatin1String("sha256")), &file.sha256)) {
            fail(error, QStringLiteral("manifest has a bad file entry"));
            return std::nullopt;
        }
        // A second entry would overwrite the index of the first, and m_files.size() could then
        // never equal the number of files seen on disk.
        if (result.m_fileIndex.contains(file.path)) {
            fail(error, QStringLiteral("manifest lists a file twice: %1").arg(file.path));
            return std::nullopt;
        }
        // Inserted before the append, so the size is the position the file is about to take: 0 for
        // the first.
        result.m_fileIndex.insert(file.path, result.m_files.size());
        result.m_files.append(file);
    }
    // A folder listed twice does no harm, as the set built below keeps it once.
    QStringList listedFolders;
    for (const QJsonValue &value : folders) {
        const QString path = value.toString();
        if (!value.isString() || !isCleanPath(path)) {
            fail(error, QStringLiteral("manifest has a bad folder entry"));
            return std::nullopt;
        }
        listedFolders.append(path);
    }

    // Every folder on the way to an entry, so that a file never stands where a folder must.
    // Deep paths multiply into many folders: their count and length are bounded as well.
    qsizetype entries = result.m_files.size();
    qint64 folderChars = 0;
    // Climbs from a folder to its top and stops at the first one already known, whose parents went
    // in with it. For "a/b/c.sh" and "a/b/d.sh" the first file adds "a/b" and "a", the second
    // nothing. The character bound matters for deep paths: 512 one-letter parts imply 511 folders
    // of 261121 characters together, so the 65th such path under a top folder of its own exceeds
    // 16 MiB.
    auto addFolderChain = [&](QString folder) {
        while (!folder.isEmpty() && !result.m_folders.contains(folder)) {
            folderChars += folder.size();
            if (++entries > kMaxEntries || folderChars > kMaxManifestBytes)
                return false;
            result.m_folders.insert(folder);
            folder = parentOf(folder);
        }
        return true;
    };
    // Once false it stays false and the remaining calls are skipped; m_folders may then be
    // incomplete, but result is dropped.
    bool bounded = true;
    for (const QString &folder : std::as_const(listedFolders))
        bounded = bounded && addFolderChain(folder);
    for (const File &file : std::as_const(result.m_files))
        bounded = bounded && addFolderChain(parentOf(file.path));
    if (!bounded) {
        fail(error, QStringLiteral("manifest lists too many folders"));
        return std::nullopt;
    }
    // Runs after all chains are built, so the order of entries does not matter: files "a" and
    // "a/b" clash because "a" is then in both m_folders and m_fileIndex.
    for (const QString &folder : std::as_const(result.m_folders)) {
        if (result.m_fileIndex.contains(folder)) {
            fail(error, QStringLiteral("manifest lists a file where a folder is: %1").arg(folder));
            return std::nullopt;
        }
    }
    return result;
}

bool PackageManifest::verifySignature(
    const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey)
{
    // libsodium reads a fixed number of bytes from the signature and key pointers, so the lengths
    // must be right before the call. sodium_init returns 1 when it has already run; only a
    // negative result is a failure.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES
        || manifest.size() > kMaxManifestBytes || sodium_init() < 0)
        return false;
    const QByteArray message = signedMessage(manifest);
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

std::optional<PackageManifest> PackageManifest::fromSigned(const QByteArray &manifest,
    const QByteArray &signature, const QByteArray &publicKey, QString *error)
{
    // The order matters: the JSON parser gets only bytes the publisher has signed.
    if (!verifySignature(manifest, signature, publicKey)) {
        fail(error, QStringLiteral("manifest not signed by the publisher"));
        return std::nullopt;
    }
    return parse(manifest, error);
}

QByteArray PackageManifest::signedMessage(const QByteArray &manifest)
{
    // Built from a C string, so the terminating zero is not part of the signed bytes. A signing
    // tool must produce exactly this sequence.
    return QByteArray(kSignedContext) + manifest;
}

bool PackageManifest::matchesPackage(const QString &packagePath, QString *why) const
{
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(why, QStringLiteral("package cannot be read"));
    // Cheap check first: a file of the wrong size is refused without being hashed.
    if (file.size() != m_packageSizeBytes)
        return fail(why, QStringLiteral("package size differs from the manifest"));
    // A failed read gives an empty digest, which cannot equal the 32 bytes that parse stored.
    const QByteArray digest = [&file]() -> QByteArray {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        return hash.addData(&file) ? hash.result() : QByteArray();
    }();
    if (digest != m_packageSha256)
        return fail(why, QStringLiteral("package digest differs from the manifest"));
    return true;
}

// One pass over the unpacked folder. Descends only into folders the manifest lists, by
// descriptor and never through a link, so nothing planted is followed or read.
struct PackageManifest::Walk
{
    // Borrowed, like why: a Walk must not outlive the manifest it checks against.
    const PackageManifest &manifest;
    QString *why;
    qsizetype filesSeen = 0;
    qsizetype foldersSeen = 0;

    // Lists one folder and passes each name to entry, which calls back here for subfolders. The
    // prefix is the folder's path relative to the root, empty for the root itself. The depth stays
    // bounded because entry descends only into paths in m_folders.
    bool folder(int dirFd, const QString &prefix)
    {
        // fdopendir takes the descriptor it is given.
        const int listFd = ::dup(dirFd);
        // closedir later closes the copy, while dirFd stays open for the lookups in entry and
        // remains the caller's to close.
        DIR *dir = listFd < 0 ? nullptr : ::fdopendir(listFd);
        if (!dir) {
            if (listFd >= 0)
                ::close(listFd);
            return fail(why, QStringLiteral("cannot list %1").arg(prefix));
        }
        bool ok = true;
        while (ok) {
            // readdir returns null both at the end and on an error; only errno, cleared
            // beforehand, tells them apart.
            errno = 0;
            const dirent *item = ::readdir(dir);
            if (!item) {
                if (errno != 0)
                    ok = fail(why, QStringLiteral("cannot list %1").arg(prefix));
                break;
            }
            const QByteArray name(item->d_name);
            if (name == "." || name == "..")
                continue;
            ok = entry(dirFd, prefix, name);
        }
        ::closedir(dir);
        return ok;
    }

    bool entry(int dirFd, const QString &prefix, const QByteArray &name)
    {
        // Bytes that are no UTF-8 become replacement characters, so converting back gives a
        // different name, which the check below notices.
        const QString text = QString::fromUtf8(name);
        const QString path = prefix.isEmpty() ? text : prefix + QLatin1Char('/') + text;
        // A name that is no UTF-8 cannot be one the manifest lists.
        if (text.toUtf8() != name)
            return fail(why, QStringLiteral("unlisted entry: %1").arg(path));
        struct stat info
        {
        };
        // Without following, a link reports its own type, and so ends at the "link or special
        // file" check instead of passing for its target.
        if (::fstatat(dirFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return fail(why, QStringLiteral("cannot read %1").arg(path));
        if (S_ISDIR(info.st_mode)) {
            if (!manifest.m_folders.contains(path))
                return fail(why, QStringLiteral("unlisted folder: %1").arg(path));
            // The name may have been replaced since fstatat; O_NOFOLLOW and O_DIRECTORY make the
            // open fail if it is now a link or no folder.
            const Fd sub(
                ::openat(dirFd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub.get() < 0)
                return fail(why, QStringLiteral("cannot open %1").arg(path));
            ++foldersSeen;
            return folder(sub.get(), path);
        }
        if (!S_ISREG(info.st_mode))
            return fail(why, QStringLiteral("link or special file: %1").arg(path));
        const auto index = manifest.m_fileIndex.constFind(path);
        if (index == manifest.m_fileIndex.constEnd())
            return fail(why, QStringLiteral("unlisted file: %1").arg(path));
        const File &listed = manifest.m_files.at(*index);
        // Spares reading a file that cannot match. sha256OfFd counts the bytes again, since the
        // file may change after this check.
        if (info.st_size != listed.sizeBytes)
            return fail(why, QStringLiteral("file size differs: %1").arg(path));
        const Fd file(::openat(dirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        QByteArray digest;
        if (file.get() < 0 || !sha256OfFd(file.get(), listed.sizeBytes, &digest))
            return fail(why, QStringLiteral("file cannot be read whole: %1").arg(path));
        if (digest != listed.sha256)
            return fail(why, QStringLiteral("file content differs: %1").arg(path));
        // Counted only once size and digest match, so filesSeen is the number of files proved, not
        // merely found.
        ++filesSeen;
        return true;
    }
};

bool PackageManifest::matchesTree(const QString &folder, QString *why) const
{
    const Fd root(::open(
        QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (root.get() < 0)
        return fail(why, QStringLiteral("no unpacked folder"));
    // The root itself is not counted in foldersSeen, just as m_folders has no empty path.
    Walk walk {*this, why};
    if (!walk.folder(root.get(), QString()))
        return false;
    // Each name appears once in a folder, so equal counts mean everything listed was there.
    if (walk.filesSeen != m_files.size() || walk.foldersSeen != m_folders.size())
        return fail(why, QStringLiteral("listed files or folders are missing"));
    return true;
}
