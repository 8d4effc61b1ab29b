// A singer's or seed's picture as the cache holds it after a download, read the way the
// singer lists read it.
#include <QFile>
#include <QImage>

#include "Component/Plugin/Singer/SingerThumbnailCache.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    // The cache names files by the address's suffix; the reader must not trust it.
    static const QString kNames[] = {QStringLiteral("https://127.0.0.1/head.png"),
        QStringLiteral("https://127.0.0.1/head.jpg"), QStringLiteral("https://127.0.0.1/head")};
    for (const QString &url : kNames) {
        const QString path = SingerThumbnailCache::filePath(url);
        QFile file(path);
        QOV_FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QOV_FUZZ_CHECK(file.write(bytes) == bytes.size());
        file.close();
        int applied = 0;
        const bool ok = SingerThumbnailCache::applyCached(path, [&applied](const QImage &image) {
            ++applied;
            QOV_FUZZ_CHECK(!image.isNull());
            QOV_FUZZ_CHECK(image.width() <= SingerThumbnailCache::kMaxImageSide
                && image.height() <= SingerThumbnailCache::kMaxImageSide);
        });
        QOV_FUZZ_CHECK(applied == (ok ? 1 : 0));
        const QImage image = SingerThumbnailCache::readImage(path);
        QOV_FUZZ_CHECK(image.isNull() != ok);
        QFile::remove(path);
    }
    return 0;
}
