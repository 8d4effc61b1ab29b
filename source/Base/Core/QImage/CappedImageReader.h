#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

// What a picture from outside may weigh: its encoded bytes and the pixels its header
// declares.
struct CappedImageLimits
{
    static constexpr qint64 kDefaultMaxBytes = 32LL * 1024 * 1024;
    // Pictures are shown at most a few hundred pixels wide.
    static constexpr int kDefaultMaxSide = 4096;

    qint64 maxBytes = kDefaultMaxBytes;
    int maxSide = kDefaultMaxSide;
    // Width times height; 0 for maxSide squared.
    qint64 maxPixels = 0;

    qint64 pixelCap() const { return maxPixels > 0 ? maxPixels : qint64(maxSide) * maxSide; }
    bool fits(const QSize &size) const;
};

// The one decoder of pictures from outside the program: server downloads and files the user
// picks. A few header bytes may promise gigabytes of pixels, so the file size and the
// dimensions the header declares are checked before anything is decoded, and the decoder's
// allocation limit follows the same caps. Format from the content, never the name. Any
// thread (QImage only).
class CappedImageReader
{
public:
    using Limits = CappedImageLimits;

    enum class Refusal {
        None,
        // Missing, no regular file, or it cannot be opened.
        Unreadable,
        TooManyBytes,
        TooManyPixels,
        // Not a picture of a known format, or damaged.
        Undecodable,
    };

    // The first picture in the bytes; a null image, and the refusal, when it is outside the
    // limits or does not decode.
    static QImage read(const QByteArray &bytes, const Limits &limits, Refusal *refusal = nullptr);
    // As above for the file at path (resources included); a larger file is not read.
    static QImage read(const QString &path, const Limits &limits, Refusal *refusal = nullptr);
};
