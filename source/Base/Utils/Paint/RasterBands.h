#pragma once

#include <QRect>
#include <QtGlobal>

#include <vector>

#include "Base/Utils/Paint/PaintUtils.h"

// Fills and image blits on a painter's raster image (PaintUtils::rasterTarget), kept in the
// order they are added and laid at flush band by band of a few device rows. Every pixel takes
// the same steps in the same order as if each had been laid at once, with the raster engine's
// blend, so the picture is the same; but a band stays in the processor's cache through all of
// them, where layer after layer over a whole screen would each stream the image through
// memory. Nothing may paint the image through a painter between adding and flush.
// GUI thread only.
class RasterBands
{
public:
    // Starts a batch on target, forgetting the last one; a null target (bits null)
    // collects nothing.
    void begin(const PaintUtils::RasterTarget &target);
    bool isActive() const { return m_active; }

    // The device pixels of cell (cut to the target's clip) set to an opaque premultiplied
    // pixel, or a translucent one laid over them.
    void fill(const QRect &cell, quint32 pixel);
    // A premultiplied image (device pixel ratio 1) of size laid over the target, its top-left
    // pixel on device pixel at, at full opacity. The bits must outlive the flush.
    void lay(const uchar *bits, qsizetype stride, const QPoint &at, const QSize &size);

    // Lays what was added so far, band by band, before a painter draws on the image; the
    // batch stays on its target for more.
    void flush();
    // Lays what was added so far, then collects nothing until begin.
    void end();

    // One step at once, as the bands lay it: cell's pixels (device pixels inside the image)
    // filled with pixel, or laid over by the image whose top-left pixel is on device pixel at.
    static void fillRows(const PaintUtils::RasterTarget &target, const QRect &cell, quint32 pixel);
    static void layRows(const PaintUtils::RasterTarget &target, const uchar *bits, qsizetype stride,
        const QPoint &at, const QRect &cell);

private:
    // A step cut to the clip, with its source pixel at the cut's top-left. Small, as a frame
    // stores thousands and reads each again for every band it meets.
    struct Step
    {
        qint16 left, top, right, bottom; // device pixels, inside the clip
        quint32 pixel; // for a fill
        qint32 stride;
        const uchar *source; // null: a fill of pixel
    };
    void add(const QRect &cell, const uchar *bits, qsizetype stride, const QPoint &at, quint32 pixel);

    void layBands();

    PaintUtils::RasterTarget m_target;
    bool m_active = false;
    std::vector<Step> m_steps;
    // The steps meeting each band, in the order they came: laying a band reads them in a row
    // rather than looking through the whole frame's steps for each band.
    std::vector<std::vector<quint32>> m_bands;
    // How many steps of each band are laid.
    std::vector<size_t> m_laid;
    int m_bandCount = 0;
    bool m_pending = false;
};
