/*
 * Collects rectangle fills and premultiplied image blits as steps and lays them on a raster image
 * in bands of 32 device rows. add cuts a step to the clip, stores it once in m_steps and puts its
 * index on the list of each band it meets; layBands walks those lists from top to bottom and hands
 * the pieces to fillRows or layRows. Bands share no rows and keep the order of adding, so
 * overlapping steps blend as they would one by one. begin has to come first, since fill and lay
 * drop their input while no batch is active, and flush or end writes the collected steps.
 */
#include "Base/Utils/Paint/RasterBands.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "Base/Utils/Paint/SourceOver.h"

namespace {

// Device rows a band covers: a band of a full-HD-wide image is ~200 KB, well inside a
// core's cache next to the small images laid on it.
constexpr int kBandRows = 32;
constexpr size_t kPrefetchAhead = 6;

#ifdef QOV_SOURCE_OVER_AVX2
// Opaque rows of eight pixels or more, eight a store, the last one overlapping the one before.
__attribute__((target("avx2"))) void fillOpaqueRowsAvx2(
    uchar *row, const uchar *end, qsizetype stride, int width, quint32 pixel)
{
    // The last store starts at width - 8, so a width under 8 would write in front of the row;
    // fillRows checks this. A width of 20 gets stores at 0, 8 and 12, and writing pixels 12 to 15
    // twice changes nothing.
    const __m256i value = _mm256_set1_epi32(int(pixel));
    for (; row != end; row += stride) {
        auto *d = reinterpret_cast<quint32 *>(row);
        for (int x = 0; x + 8 < width; x += 8)
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + x), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + width - 8), value);
    }
}
#endif

// Rows of an image laid over the target's, width pixels a row, as the raster engine blends
// them for QPainter::drawImage at full opacity.
void layImageRows(uchar *destRow, qsizetype destStride, const uchar *sourceRow,
    qsizetype sourceStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        auto *d = reinterpret_cast<quint32 *>(destRow);
        const auto *s = reinterpret_cast<const quint32 *>(sourceRow);
        int x = 0;
#ifdef __SSE2__
        for (; x + 4 <= width; x += 4) {
            const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + x));
            // Clear pixels leave d as it is.
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, _mm_setzero_si128())) == 0xffff)
                continue;
            auto *to = reinterpret_cast<__m128i *>(d + x);
            _mm_storeu_si128(to, SourceOver::pixels4(source, _mm_loadu_si128(to)));
        }
        // The last few pixels as one padded group: clear pixels change nothing.
        if (const int left = width - x; left > 1) {
            // Copied to local arrays because a load or store of four pixels at x would reach past
            // the row's end. With 3 pixels left, the fourth lane stays 0 in both.
            alignas(16) quint32 under[4] = {};
            alignas(16) quint32 over[4] = {};
            for (int i = 0; i < left; ++i) {
                over[i] = s[x + i];
                under[i] = d[x + i];
            }
            const __m128i blended
                = SourceOver::pixels4(_mm_load_si128(reinterpret_cast<__m128i *>(over)),
                    _mm_load_si128(reinterpret_cast<__m128i *>(under)));
            _mm_store_si128(reinterpret_cast<__m128i *>(under), blended);
            for (int i = 0; i < left; ++i)
                d[x + i] = under[i];
            // The row is finished, so the loop below only gets a single leftover pixel, or the
            // whole row in a build without SSE2.
            x = width;
        }
#endif
        for (; x < width; ++x) {
            if (const quint32 pixel = s[x])
                d[x] = SourceOver::pixel(pixel, d[x]);
        }
        destRow += destStride;
        sourceRow += sourceStride;
    }
}

#ifdef QOV_SOURCE_OVER_AVX2
// layImageRows eight pixels at a time, the rest of a row as one padded group of eight.
__attribute__((target("avx2"))) void layImageRowsAvx2(uchar *destRow, qsizetype destStride,
    const uchar *sourceRow, qsizetype sourceStride, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        auto *d = reinterpret_cast<quint32 *>(destRow);
        const auto *s = reinterpret_cast<const quint32 *>(sourceRow);
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            const __m256i source = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + x));
            if (_mm256_testz_si256(source, source))
                continue;
            auto *to = reinterpret_cast<__m256i *>(d + x);
            _mm256_storeu_si256(to, SourceOver::pixels8(source, _mm256_loadu_si256(to)));
        }
        // The rest through a mask: its lanes past the row are neither read nor written.
        if (const int left = width - x; left > 0) {
            // Lane i is set where i < left: with 3 pixels left, lanes 0 to 2. The other lanes load
            // as 0, so the test for a clear group sees only pixels of the row.
            const __m256i mask = _mm256_cmpgt_epi32(
                _mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
            const __m256i source
                = _mm256_maskload_epi32(reinterpret_cast<const int *>(s + x), mask);
            if (!_mm256_testz_si256(source, source)) {
                auto *to = reinterpret_cast<int *>(d + x);
                _mm256_maskstore_epi32(
                    to, mask, SourceOver::pixels8(source, _mm256_maskload_epi32(to, mask)));
            }
        }
        destRow += destStride;
        sourceRow += sourceStride;
    }
}
#endif

} // namespace

// Does no clipping: the cell must lie inside the image and must not be empty, since the loops stop
// only when the row pointer equals end, which lies before the start for a negative height.
void RasterBands::fillRows(const PaintUtils::RasterTarget &target, const QRect &cell, quint32 pixel)
{
    const int width = cell.width();
    uchar *row = target.bits + cell.top() * target.stride + qsizetype(cell.left()) * 4;
    uchar *const end = row + cell.height() * target.stride;
#ifdef QOV_SOURCE_OVER_AVX2
    // The processor is asked once, on the first call that gets here.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && width >= 8 && (pixel >> 24) == 255) {
        fillOpaqueRowsAvx2(row, end, target.stride, width, pixel);
        return;
    }
#endif
    // An opaque pixel replaces what lies below, so these rows are stored without being read.
    if ((pixel >> 24) == 255) {
        for (; row != end; row += target.stride) {
            auto *d = reinterpret_cast<quint32 *>(row);
            int x = 0;
#ifdef __SSE2__
            const __m128i value = _mm_set1_epi32(int(pixel));
            for (; x + 4 <= width; x += 4)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(d + x), value);
#endif
            for (; x < width; ++x)
                d[x] = pixel;
        }
        return;
    }
    for (; row != end; row += target.stride) {
        auto *d = reinterpret_cast<quint32 *>(row);
        int x = 0;
#ifdef __SSE2__
        const __m128i source = _mm_set1_epi32(int(pixel));
        for (; x + 4 <= width; x += 4) {
            auto *to = reinterpret_cast<__m128i *>(d + x);
            _mm_storeu_si128(to, SourceOver::pixels4(source, _mm_loadu_si128(to)));
        }
#endif
        for (; x < width; ++x)
            d[x] = SourceOver::pixel(pixel, d[x]);
    }
}

void RasterBands::layRows(const PaintUtils::RasterTarget &target, const uchar *bits,
    qsizetype stride, const QPoint &at, const QRect &cell)
{
    uchar *destRow = target.bits + cell.top() * target.stride + qsizetype(cell.left()) * 4;
    // The source starts at the cell's offset from at: an image at (10, 20) and a cell starting at
    // (14, 52) begin 32 rows down and 4 pixels, 16 bytes, in. The cell must lie within both
    // images.
    const uchar *sourceRow
        = bits + (cell.top() - at.y()) * stride + qsizetype(cell.left() - at.x()) * 4;
#ifdef QOV_SOURCE_OVER_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        layImageRowsAvx2(destRow, target.stride, sourceRow, stride, cell.width(), cell.height());
        return;
    }
#endif
    layImageRows(destRow, target.stride, sourceRow, stride, cell.width(), cell.height());
}

void RasterBands::begin(const PaintUtils::RasterTarget &target)
{
    // Goes by the last batch's band count, so it has to run before m_bandCount changes below;
    // lists past that count are already empty.
    for (int band = 0; band < m_bandCount; ++band)
        m_bands[size_t(band)].clear();
    m_steps.clear();
    m_pending = false;
    // The steps keep device pixels in 16 bits; a larger image goes the painter's way.
    const bool fits = target.bits && !target.clip.isEmpty() && target.clip.left() >= 0
        && target.clip.top() >= 0 && target.clip.right() <= SHRT_MAX
        && target.clip.bottom() <= SHRT_MAX;
    // An unfit target becomes a null one with no bands, and fill and lay then collect nothing.
    m_target = fits ? target : PaintUtils::RasterTarget();
    m_active = fits;
    // Rounded up: a clip 100 rows high gives (100 + 31) / 32 = 4 bands, the last with 4 rows.
    m_bandCount = m_active ? (m_target.clip.height() + kBandRows - 1) / kBandRows : 0;
    // Grown only, so that the bands keep their room from frame to frame.
    if (m_bands.size() < size_t(m_bandCount))
        m_bands.resize(size_t(m_bandCount));
    m_laid.assign(size_t(m_bandCount), 0);
}

void RasterBands::add(
    const QRect &cell, const uchar *bits, qsizetype stride, const QPoint &at, quint32 pixel)
{
    const QRect &clip = m_target.clip;
    const int l = std::max(cell.left(), clip.left());
    const int t = std::max(cell.top(), clip.top());
    const int r = std::min(cell.right(), clip.right());
    const int b = std::min(cell.bottom(), clip.bottom());
    // QRect's right and bottom are the last pixels inside, so an empty cell has right = left - 1
    // and drops out here like one outside the clip.
    if (l > r || t > b)
        return;
    const QRect c(QPoint(l, t), QPoint(r, b));
    const auto index = quint32(m_steps.size());
    // The source pointer moves along with the cut: an image at x = -5 against a clip starting at 0
    // begins 5 pixels, 20 bytes, into its row.
    const uchar *source
        = bits ? bits + (c.top() - at.y()) * stride + qsizetype(c.left() - at.x()) * 4 : nullptr;
    // The 16-bit casts lose nothing, as begin accepts only clips within 0 to SHRT_MAX and the cell
    // is already cut to the clip.
    m_steps.push_back({qint16(c.left()), qint16(c.top()), qint16(c.right()), qint16(c.bottom()),
        pixel, qint32(stride), source});
    // Bands count from the clip's top: with the clip at row 10, a cell over rows 40 to 80 meets
    // bands 30 / 32 = 0 to 70 / 32 = 2, and its index goes on all three lists.
    const int top = m_target.clip.top();
    const int last = (c.bottom() - top) / kBandRows;
    for (int band = (c.top() - top) / kBandRows; band <= last; ++band)
        m_bands[size_t(band)].push_back(index);
    m_pending = true;
}

void RasterBands::fill(const QRect &cell, quint32 pixel)
{
    // A premultiplied pixel of zero alpha would change nothing, so it takes up no step.
    if (m_active && (pixel >> 24) != 0)
        add(cell, nullptr, 0, QPoint(), pixel);
}

void RasterBands::lay(const uchar *bits, qsizetype stride, const QPoint &at, const QSize &size)
{
    if (m_active && bits)
        add(QRect(at, size), bits, stride, at, 0);
}

void RasterBands::layBands()
{
    const int clipTop = m_target.clip.top();
    for (int band = 0; band < m_bandCount; ++band) {
        const std::vector<quint32> &indices = m_bands[size_t(band)];
        const int rowsTop = clipTop + band * kBandRows;
        const int rowsBottom = rowsTop + kBandRows - 1;
        // Starts behind the steps an earlier flush laid; laying a translucent one again would
        // blend it twice.
        for (size_t i = m_laid[size_t(band)]; i < indices.size(); ++i) {
            // A band's steps lie all over the frame's: fetched a few ahead, they are in the
            // cache by their turn.
            if (i + kPrefetchAhead < indices.size())
                __builtin_prefetch(&m_steps[indices[i + kPrefetchAhead]]);
            const Step &step = m_steps[indices[i]];
            // Cuts the step to the band's rows: rows 40 to 80 under a clip top of 10 are laid as
            // 40 to 41, 42 to 73 and 74 to 80.
            const int top = std::max(int(step.top), rowsTop);
            const QRect cell(QPoint(step.left, top),
                QPoint(step.right, std::min(int(step.bottom), rowsBottom)));
            if (step.source) {
                // step.source belongs to step.top, so a later band skips the rows above its piece:
                // 34 of them for the piece starting at 74. With the cell's own corner as at,
                // layRows adds no further offset.
                const uchar *source = step.source + qsizetype(top - step.top) * step.stride;
                layRows(m_target, source, step.stride, cell.topLeft(), cell);
            } else {
                fillRows(m_target, cell, step.pixel);
            }
        }
        m_laid[size_t(band)] = indices.size();
    }
}

void RasterBands::flush()
{
    // The steps stay stored after laying, as m_bands holds indices into m_steps; begin drops both
    // together.
    if (m_pending)
        layBands();
    m_pending = false;
}

void RasterBands::end()
{
    if (m_pending)
        layBands();
    m_pending = false;
    // Turned off only after laying. With m_pending false as well, a second end does nothing.
    m_active = false;
}
