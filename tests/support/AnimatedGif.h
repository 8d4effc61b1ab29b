#pragma once

// Writes small looping animated GIFs, so that card tests and benchmarks get a movie with
// several frames without the built artwork. Colours are reduced to 3-3-2 bits per channel.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSaveFile>
#include <QString>

#include <cstdint>

namespace qovtest {

namespace gifdetail {

inline void putWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

inline std::uint8_t paletteIndex(QRgb rgb)
{
    return std::uint8_t((qRed(rgb) & 0xE0) | ((qGreen(rgb) >> 3) & 0x1C) | (qBlue(rgb) >> 6));
}

// LZW with nine-bit codes only: a clear code before the table would widen the codes, so no
// compression but any decoder reads it.
inline QByteArray imageData(const QImage &frame)
{
    constexpr int kClear = 256;
    constexpr int kEnd = 257;
    constexpr int kCodesPerClear = 250;
    QByteArray packed;
    std::uint32_t bits = 0;
    int bitCount = 0;
    const auto emitCode = [&](int code) {
        bits |= std::uint32_t(code) << bitCount;
        bitCount += 9;
        while (bitCount >= 8) {
            packed.append(char(bits & 0xFF));
            bits >>= 8;
            bitCount -= 8;
        }
    };
    int sinceClear = kCodesPerClear;
    for (int y = 0; y < frame.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(frame.constScanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            if (sinceClear == kCodesPerClear) {
                emitCode(kClear);
                sinceClear = 0;
            }
            emitCode(paletteIndex(line[x]));
            ++sinceClear;
        }
    }
    emitCode(kEnd);
    if (bitCount > 0)
        packed.append(char(bits & 0xFF));

    QByteArray out;
    out.append(char(8));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        out.append(char(block.size()));
        out.append(block);
    }
    out.append(char(0));
    return out;
}

} // namespace gifdetail

// The frames (all of the first frame's size) as a GIF looping for ever, each shown for
// delayCs hundredths of a second.
inline QByteArray animatedGif(const QList<QImage> &frames, int delayCs)
{
    if (frames.isEmpty())
        return {};
    const QSize size = frames.first().size();
    QByteArray out("GIF89a");
    gifdetail::putWord(out, size.width());
    gifdetail::putWord(out, size.height());
    out.append(char(0xF7)); // global table of 256 colours
    out.append(char(0));
    out.append(char(0));
    for (int index = 0; index < 256; ++index) {
        out.append(char((index & 0xE0) | ((index & 0xE0) >> 3) | ((index & 0xE0) >> 6)));
        const int green = (index & 0x1C) << 3;
        out.append(char(green | (green >> 3) | (green >> 6)));
        const int blue = (index & 0x03) << 6;
        out.append(char(blue | (blue >> 2) | (blue >> 4) | (blue >> 6)));
    }
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    for (const QImage &image : frames) {
        const QImage frame = image.convertToFormat(QImage::Format_RGB32).copy(QRect({0, 0}, size));
        out.append("\x21\xF9\x04\x00", 4);
        gifdetail::putWord(out, delayCs);
        out.append("\x00\x00", 2);
        out.append(char(0x2C));
        gifdetail::putWord(out, 0);
        gifdetail::putWord(out, 0);
        gifdetail::putWord(out, size.width());
        gifdetail::putWord(out, size.height());
        out.append(char(0));
        out.append(gifdetail::imageData(frame));
    }
    out.append(char(0x3B));
    return out;
}

inline bool writeAnimatedGif(const QString &path, const QList<QImage> &frames, int delayCs)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(animatedGif(frames, delayCs));
    return file.commit();
}

} // namespace qovtest
