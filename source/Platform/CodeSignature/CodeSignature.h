#pragma once

#include <QByteArray>
#include <QString>

// Stands in for the platform's code-signing check of the updater: an updater counts only
// with a detached Ed25519 signature of its executable beside it, "<name>.sig" (64 raw
// bytes), made with the publisher's key. The same key signs update packages as a whole
// (PackageManifest.h). GUI thread only (the key setting is not locked).
class CodeSignature
{
public:
    static constexpr qint64 kMaxSignedFileBytes = 512LL * 1024 * 1024;

    // The publisher's 32-byte public key: the built-in one unless a setting replaced it.
    static QByteArray publisherPublicKey();
    // An empty key restores the built-in one; a key of another length is refused.
    static bool setPublisherPublicKey(const QByteArray &publicKey);

    // "<filePath>.sig", beside the file.
    static QString signaturePathFor(const QString &filePath);
    // True only when the file and its signature read and the signature verifies with the
    // publisher's key.
    static bool isValidlySigned(const QString &filePath);
    static bool verify(
        const QString &filePath, const QString &signaturePath, const QByteArray &publicKey);
};
