#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"

namespace {

constexpr double kLyricPadding = 2.0;
// Lyrics repeat a lot ("la", "-"); bounded so a long session cannot grow it without end.
constexpr int kTextCacheLimit = 4096;

int lyricPixelSize(double rowHeight)
{
    return std::clamp(int(std::lround(rowHeight * 0.65)), 9, 14);
}

// A lyric rendered once per size and device pixel ratio: a frame full of notes blits small
// pixmaps instead of laying out and rasterising thousands of strings.
struct LyricText
{
    double width = 0.0;
    // Rendered on first paint at its ratio and cut to the glyphs' ink, which the blit of
    // every note then skips; inkOffset places it within the text's box. Null: no ink.
    QPixmap pixmap;
    QPointF inkOffset;
    double ratio = 0.0; // 0 until rendered
};

class LyricCache
{
public:
    LyricText &entry(int pixelSize, const QString &lyric)
    {
        if (pixelSize != m_pixelSize || m_entries.size() > kTextCacheLimit) {
            m_entries.clear();
            m_pixelSize = pixelSize;
            m_font = QFont();
            m_font.setPixelSize(pixelSize);
            m_metrics = QFontMetricsF(m_font);
            // Asked once per painted note; the metrics look it up through the font engine.
            m_textHeight = m_metrics.height();
        }
        auto it = m_entries.find(lyric);
        if (it == m_entries.end()) {
            LyricText text;
            text.width = m_metrics.horizontalAdvance(lyric);
            it = m_entries.insert(lyric, text);
        }
        return it.value();
    }

    const LyricText &rendered(LyricText &text, const QString &lyric, double ratio)
    {
        if (text.ratio == 0.0 || !qFuzzyCompare(text.ratio, ratio)) {
            const QSize size(int(std::ceil(text.width)) + 1, int(std::ceil(m_metrics.height())));
            QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setFont(m_font);
                painter.setPen(Qt::white);
                painter.drawText(QPointF(0, m_metrics.ascent()), lyric);
            }
            const QRect ink = inkRect(image);
            text.ratio = ratio;
            text.pixmap = QPixmap();
            text.inkOffset = QPointF(ink.x() / ratio, ink.y() / ratio);
            if (!ink.isEmpty()) {
                QImage cut = image.copy(ink);
                cut.setDevicePixelRatio(ratio);
                text.pixmap = QPixmap::fromImage(cut);
            }
        }
        return text;
    }

    double textHeight() const { return m_textHeight; }

private:
    // Device pixels with any alpha; empty when none.
    static QRect inkRect(const QImage &image)
    {
        int left = image.width();
        int right = -1;
        int top = image.height();
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    int m_pixelSize = -1;
    QFont m_font;
    QFontMetricsF m_metrics{QFont()};
    double m_textHeight = 0.0;
    QHash<QString, LyricText> m_entries;
};

LyricCache &lyricCache()
{
    static LyricCache cache;
    return cache;
}

double rowHeightOf(const RIRScaleAxisCalculator *calc)
{
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(calc);
    return calcY ? calcY->semitoneHeight() : RIRPianoScaleYAxisCalculator::kScaleBase;
}

} // namespace

QFont SingNoteGraphicsObject::lyricFont(double rowHeight)
{
    QFont font;
    font.setPixelSize(lyricPixelSize(rowHeight));
    return font;
}

bool SingNoteGraphicsObject::lyricShown() const
{
    if (viewShadowDelete() || isPreviewDelete())
        return false;
    const QString lyric = viewLyric();
    if (lyric.isEmpty())
        return false;
    const LyricText &text
        = lyricCache().entry(lyricPixelSize(rowHeightOf(scaleCalcY())), lyric);
    return noteRect().width() >= text.width + 2 * kLyricPadding;
}

void SingNoteGraphicsObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (viewShadowDelete() || isPreviewDelete())
        return;
    const QString lyric = viewLyric();
    if (lyric.isEmpty())
        return;
    const QRectF rect = noteRect();
    LyricCache &cache = lyricCache();
    LyricText &text = cache.entry(lyricPixelSize(rowHeightOf(scaleCalcY())), lyric);
    if (rect.width() < text.width + 2 * kLyricPadding)
        return;
    // The engine's device is the one the pixels land in (a window's backing store, an image):
    // its ratio is the one to render at, and asking it is cheap, while a widget answers
    // through its screen for every note.
    const QPaintEngine *engine = painter->paintEngine();
    const QPaintDevice *device = engine ? engine->paintDevice() : nullptr;
    if (!device)
        device = painter->device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const LyricText &shown = cache.rendered(text, lyric, ratio);
    if (shown.pixmap.isNull())
        return;
    painter->drawPixmap(
        QPointF(rect.left() + kLyricPadding, rect.center().y() - cache.textHeight() / 2)
            + shown.inkOffset,
        shown.pixmap);
}
