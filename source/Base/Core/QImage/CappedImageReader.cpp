/*
 * Decodes pictures under caps on bytes and pixels, cheapest check first. A path is checked and
 * read into memory, then handed to the overload for bytes, which compares the byte count, the size
 * the header declares and, after decoding, the real size. Each refusal leaves through refuse, so a
 * null image and its reason go together.
 */
#include "Base/Core/QImage/CappedImageReader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <limits>

#include "Base/Core/File/CappedRead.h"
#include "Base/Core/Log/QOVLog.h"

namespace {

// The widest pixel a decoder makes is 8 bytes (16 bits a channel): no picture within the
// caps is refused by the allocation limit alone.
constexpr qint64 kPixelsPerMiB = 1024 * 1024 / 8;

int allocationLimitMiB(const CappedImageLimits &limits)
{
    const qint64 pixels = limits.pixelCap();
    // Rounded up, so that a partial MiB is still granted: the default 4096 x 4096 is 16777216
    // pixels, over 131072 exactly 128 MiB, while 200000 pixels give 2.
    const qint64 mib = pixels / kPixelsPerMiB + (pixels % kPixelsPerMiB != 0 ? 1 : 0);
    // At least 1, because QImageReader takes a limit of 0 as no limit at all.
    return int(std::clamp<qint64>(mib, 1, std::numeric_limits<int>::max()));
}

QImage refuse(CappedImageReader::Refusal why, CappedImageReader::Refusal *refusal)
{
    if (refusal)
        *refusal = why;
    return QImage();
}

} // namespace

bool CappedImageLimits::fits(const QSize &size) const
{
    // Widened before multiplying: two large int sides would overflow an int product.
    return size.width() <= maxSide && size.height() <= maxSide
        && qint64(size.width()) * size.height() <= pixelCap();
}

QImage CappedImageReader::read(const QByteArray &bytes, const Limits &limits, Refusal *refusal)
{
    if (bytes.size() > limits.maxBytes) {
        QOV_LOG_WARN << "picture refused:" << bytes.size() << "bytes, more than" << limits.maxBytes;
        return refuse(Refusal::TooManyBytes, refusal);
    }
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return refuse(Refusal::Undecodable, refusal);
    // The reader keeps a pointer to buffer and reads from it on demand, so buffer must outlive it.
    QImageReader reader(&buffer);
    reader.setAllocationLimit(allocationLimitMiB(limits));
    // Asks for the size without decoding the pixels. An invalid size means the format cannot tell,
    // and the check after decoding decides.
    const QSize declared = reader.size();
    if (declared.isValid() && !limits.fits(declared)) {
        QOV_LOG_WARN << "picture refused: it declares" << declared << "pixels, more than"
                     << limits.maxSide << "a side or" << limits.pixelCap() << "in all";
        return refuse(Refusal::TooManyPixels, refusal);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        QOV_LOG_WARN << "picture refused:" << reader.errorString();
        return refuse(Refusal::Undecodable, refusal);
    }
    // A format that tells no size beforehand is measured once decoded.
    if (!limits.fits(image.size())) {
        QOV_LOG_WARN << "picture refused: it holds" << image.size() << "pixels";
        return refuse(Refusal::TooManyPixels, refusal);
    }
    // Written on success too, so a variable reused from an earlier call does not keep an old
    // refusal.
    if (refusal)
        *refusal = Refusal::None;
    return image;
}

QImage CappedImageReader::read(const QString &path, const Limits &limits, Refusal *refusal)
{
    // A pipe or a device named like a picture would block the reader or never end.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return refuse(Refusal::Unreadable, refusal);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(Refusal::Unreadable, refusal);
    const std::optional<QByteArray> bytes = CappedRead::readWhole(file, limits.maxBytes);
    if (!bytes) {
        QOV_LOG_WARN << "picture refused:" << path << "is larger than" << limits.maxBytes
                     << "bytes";
        return refuse(Refusal::TooManyBytes, refusal);
    }
    // The path plays no further part: the content alone decides the format, and the pixel caps are
    // applied there.
    return read(*bytes, limits, refusal);
}
