#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The publisher's signed word on one update package: the version it installs, the zip's
// size and SHA-256, and every file and folder the zip unpacks to. Whoever answers the
// version request chooses the bytes; only this manifest, signed with the publisher's key,
// says which bytes may be unpacked and run.
//
// The manifest is UTF-8 JSON (other keys are ignored):
//   {"format": 1, "version": "1.9.0", "package": {"size": <bytes>, "sha256": "<hex>"},
//    "files": [{"path": "a/b.sh", "size": <bytes>, "sha256": "<hex>"}, ...],
//    "folders": ["a", ...]}
// Paths are relative to the unpacked folder, '/'-separated, without empty, "." or ".."
// parts, backslashes or control characters; a folder that holds a listed file need not be
// listed. Nothing else may be in the unpacked folder: no other file or folder, no link.
//
// The signature is Ed25519 (libsodium), detached, 64 raw bytes, over kSignedContext
// followed by the manifest's bytes exactly as delivered, made with the publisher's key
// (CodeSignature::publisherPublicKey). The context keeps a signed updater program from
// passing for a manifest.
//
// An instance is plain data; any thread.
class PackageManifest
{
public:
    struct File
    {
        QString path;
        qint64 sizeBytes = 0;
        QByteArray sha256; // 32 raw bytes
    };

    static constexpr qint64 kMaxManifestBytes = 16LL * 1024 * 1024;
    // Files and folders, those implied by deeper paths included.
    static constexpr qsizetype kMaxEntries = 200000;
    static constexpr qint64 kMaxFileBytes = 4LL * 1024 * 1024 * 1024;
    static constexpr qsizetype kMaxPathLength = 1024;
    static constexpr qsizetype kMaxVersionLength = 64;
    static constexpr char kSignedContext[] = "QOV Studio update manifest 1\n";

    // The manifest's form only, not its signature; empty with *error (English, for logs)
    // when it is no manifest.
    static std::optional<PackageManifest> parse(
        const QByteArray &manifest, QString *error = nullptr);
    // True only when the signature is 64 bytes and verifies over the manifest with the
    // 32-byte key.
    static bool verifySignature(
        const QByteArray &manifest, const QByteArray &signature, const QByteArray &publicKey);
    // The signature first, then the form.
    static std::optional<PackageManifest> fromSigned(const QByteArray &manifest,
        const QByteArray &signature, const QByteArray &publicKey, QString *error = nullptr);
    // kSignedContext followed by the manifest: the bytes the publisher signs.
    static QByteArray signedMessage(const QByteArray &manifest);

    QString version() const { return m_version; }
    qint64 packageSizeBytes() const { return m_packageSizeBytes; }
    QByteArray packageSha256() const { return m_packageSha256; }
    const QList<File> &files() const { return m_files; }
    // Every folder: the listed ones and those that hold a listed file or folder.
    const QSet<QString> &folders() const { return m_folders; }

    // Whether the file at the path has the package's size and SHA-256. Reads it whole.
    bool matchesPackage(const QString &packagePath, QString *why = nullptr) const;
    // Whether the folder holds exactly the listed files, byte for byte, and folders, and
    // nothing else: no other entry, no link, no special file. The folder itself must be a
    // real folder, not a link. Reads every file whole.
    bool matchesTree(const QString &folder, QString *why = nullptr) const;

private:
    struct Walk;

    QString m_version;
    qint64 m_packageSizeBytes = 0;
    QByteArray m_packageSha256;
    QList<File> m_files;
    QHash<QString, qsizetype> m_fileIndex;
    QSet<QString> m_folders;
};
