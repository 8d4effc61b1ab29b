#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "Platform/CodeSignature/PackageManifest.h"

// Decides whether an update package may be downloaded, unpacked and its updater started,
// on the publisher's signed manifest (its format and signature: PackageManifest.h).
//
// The manifest reaches the program in the version reply's tip, beside the package URL:
//   "package_manifest":  the manifest's bytes, base64
//   "package_signature": the 64-byte Ed25519 signature of them, base64
// The tip's own "sha256" vouches for nothing. Once a package is unpacked and matches, both
// are kept beside the unpacked folder, "<folder>.manifest" and "<folder>.manifest.sig", so
// that the restart checks the folder again before anything in it runs.
// Any thread (the key setting it reads is GUI-thread only).
class UpgradePackageVerifier
{
public:
    enum class Refusal {
        None,
        Unsigned, // no manifest or no signature
        BadSignature, // not signed with the publisher's key, or no manifest inside
        BadVersion, // the signed version is not the offered one or not newer than the running
        PackageMismatch, // the downloaded bytes are not the signed package
        ContentMismatch, // the unpacked folder differs from the signed list
    };

    struct SignedPackage
    {
        QByteArray manifestBytes;
        QByteArray signature;
        PackageManifest manifest;
    };

    // The tip's manifest and signature (base64): signed by the publisher, well formed, and
    // for the offered version, which must be newer than the running one.
    static std::optional<SignedPackage> checkOffer(const QString &manifestBase64,
        const QString &signatureBase64, const QString &offeredVersion,
        const QString &runningVersion, Refusal *refusal);

    static QString keptManifestPath(const QString &unpackFolder);
    static QString keptSignaturePath(const QString &unpackFolder);
    // Writes the manifest and signature beside the folder, whole and owner-only; false when
    // either could not be written, and then neither is left.
    static bool keep(const QString &unpackFolder, const SignedPackage &package);
    // Removes the folder and what keep wrote beside it.
    static void discard(const QString &unpackFolder);

    // The restart's check: the kept manifest still verifies with the publisher's key, its
    // version is newer than the running one, and the folder holds exactly what it lists.
    // Reads every unpacked file; blocks meanwhile.
    static Refusal checkUnpacked(const QString &unpackFolder, const QString &runningVersion);

    // What the user is told.
    static QString messageFor(Refusal refusal);
};
