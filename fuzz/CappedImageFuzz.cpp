// A picture from outside (an avatar, a singer's picture, a feedback screenshot) through the one
// capped decoder, from memory and from a file, and through the avatar's square crop.
#include <QImage>
#include <QPixmap>

#include "Base/Core/QImage/CappedImageReader.h"
#include "Base/Core/QPixmap/QPixmapHelper.h"
#include "support/FuzzSupport.h"

using Refusal = CappedImageReader::Refusal;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = qovfuzz::bytes(data, size);
    // The defaults, and caps small enough for the mutations to cross them.
    static const CappedImageReader::Limits kLimits[] = {{}, {2048, 64, 1024}};
    for (const CappedImageReader::Limits &limits : kLimits) {
        Refusal refusal = Refusal::Unreadable;
        const QImage image = CappedImageReader::read(bytes, limits, &refusal);
        QOV_FUZZ_CHECK(image.isNull() == (refusal != Refusal::None));
        QOV_FUZZ_CHECK((bytes.size() > limits.maxBytes) == (refusal == Refusal::TooManyBytes));
        if (!image.isNull())
            QOV_FUZZ_CHECK(limits.fits(image.size()));
    }

    const QString path = qovfuzz::writeTempFile(QStringLiteral("picture.png"), bytes);
    Refusal fromMemory = Refusal::Unreadable;
    const QImage image = CappedImageReader::read(bytes, kLimits[0], &fromMemory);
    Refusal fromFile = Refusal::Unreadable;
    const QImage read = CappedImageReader::read(path, kLimits[0], &fromFile);
    QOV_FUZZ_CHECK(fromFile == fromMemory && read.size() == image.size());

    const QPixmap square = QPixmapHelper::pixmapToSquare(path);
    QOV_FUZZ_CHECK(square.isNull() == image.isNull());
    if (!square.isNull())
        QOV_FUZZ_CHECK(square.width() == square.height()
            && square.width() == qMin(image.width(), image.height()));
    return 0;
}
