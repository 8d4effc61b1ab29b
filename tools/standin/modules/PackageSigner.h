#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace standin {

// Plays the publisher for update packages: writes the manifest of a zip (the version, the
// zip's size and SHA-256, every file and folder "unzip -x '__MACOSX/*'" makes of it, links
// left out) and signs it with Ed25519 over "QOV Studio update manifest 1\n" followed by the
// manifest, as the program's PackageManifest expects.
//
// The key pair is made for this run only and is a test key: nothing but a test trusts it.
// Tests read the public key from the version module's control route. Main thread only.
class PackageSigner
{
public:
    // How a test wants the package's manifest and signature spoiled, or not.
    struct Options
    {
        enum class Mode {
            Signed, // a manifest signed with the run's key
            None, // neither manifest nor signature
            Unsigned, // a manifest without signature
            Corrupt, // a manifest whose signature has one bit flipped
            ForeignKey, // a manifest signed with a key nobody trusts
        };
        Mode mode = Mode::Signed;
        QString version; // the version the manifest names
        QStringList omitFiles; // left out of the manifest: extra after unpacking
        QStringList alterFiles; // listed with a wrong digest: changed after unpacking
        bool wrongPackageDigest = false; // the manifest names other zip bytes
    };

    struct Result
    {
        QByteArray manifest; // empty: none
        QByteArray signature; // empty: none
        QString error; // set when the options could not be applied
    };

    // The options from a control body's "signing" object; empty error when they read.
    static Options readOptions(const QJsonObject &signing, QString *error);

    // The run's public key, 32 raw bytes.
    QByteArray publicKey();
    // A detached signature of the bytes themselves, as the publisher ships beside its
    // updater program ("<program>.sig").
    QByteArray signFile(const QByteArray &bytes);
    Result sign(const QByteArray &zip, const Options &options);

private:
    void makeKeys();

    QByteArray m_publicKey;
    QByteArray m_secretKey;
    QByteArray m_foreignSecretKey;
};

} // namespace standin
