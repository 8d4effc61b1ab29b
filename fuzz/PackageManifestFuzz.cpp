// The publisher's update manifest, as the version reply's tip carries it and as it is kept
// beside an unpacked update.
#include <QStringList>

#include "Platform/CodeSignature/PackageManifest.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    // No key signs fuzz input: whatever the bytes, the signature check refuses them.
    QOV_FUZZ_CHECK(!PackageManifest::fromSigned(bytes, QByteArray(64, '\0'), QByteArray(32, '\1')));

    const std::optional<PackageManifest> manifest = PackageManifest::parse(bytes);
    if (!manifest)
        return 0;
    QOV_FUZZ_CHECK(!manifest->version().isEmpty());
    QOV_FUZZ_CHECK(manifest->packageSha256().size() == 32);
    QOV_FUZZ_CHECK(
        manifest->files().size() + manifest->folders().size() <= 2 * PackageManifest::kMaxEntries);
    // Every path stays inside the unpacked folder and names one thing only.
    for (const PackageManifest::File &file : manifest->files()) {
        QOV_FUZZ_CHECK(file.sha256.size() == 32);
        QOV_FUZZ_CHECK(file.sizeBytes >= 0 && file.sizeBytes <= PackageManifest::kMaxFileBytes);
        QOV_FUZZ_CHECK(!manifest->folders().contains(file.path));
        const QStringList parts = file.path.split(QLatin1Char('/'));
        for (const QString &part : parts)
            QOV_FUZZ_CHECK(
                !part.isEmpty() && part != QLatin1String(".") && part != QLatin1String(".."));
    }
    for (const QString &folder : manifest->folders())
        QOV_FUZZ_CHECK(!folder.isEmpty() && !folder.startsWith(QLatin1Char('/')));
    return 0;
}
