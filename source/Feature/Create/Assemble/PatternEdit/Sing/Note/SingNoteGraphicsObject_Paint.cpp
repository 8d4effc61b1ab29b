#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QApplication>
#include <QFontMetrics>
#include <QPainterPath>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "Base/Utils/Paint/PaintUtils.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGroupUI.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "Test/Unit/TestConfigs.h"
#include "Test/Unit/TestManager.h"

namespace {

// Lyrics repeat a lot ("la", "-"); bounded so a long session cannot grow it without end.
constexpr int kTextCacheLimit = 4096;

// The phoneme row: 13 px high, its top 17 px above the block.
constexpr double kSyllableTop = -17.0;
constexpr double kSyllableHeight = 13.0;
// The language mark's bottom edge lies this far above the block.
constexpr double kIndicatorGap = 24.0;
constexpr double kGraphemeInset = 4.0;
// The lyric shows when the block is at least its width plus this.
constexpr int kLyricMargin = 4;

const QColor kUnsupportedPhone(0xEB, 0x57, 0x57);
const QColor kMultiVowel(0xFC, 0xBD, 0x31);

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

QColor withAlphaF(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Phoneme colours; index 0 for the note tools, 1 for the pitch tools.
const QColor &normalPhoneColour(bool pitchMode)
{
    static const QColor colours[2] = {withAlphaF(Qt::white, 0.5), withAlphaF(Qt::white, 0.3)};
    return colours[pitchMode ? 1 : 0];
}

const QColor &unsupportedPhoneColour(bool pitchMode)
{
    static const QColor colours[2] = {withAlpha(kUnsupportedPhone, 255),
        withAlpha(kUnsupportedPhone, 128)};
    return colours[pitchMode ? 1 : 0];
}

const QColor &multiVowelColour(bool pitchMode)
{
    static const QColor colours[2] = {withAlpha(kMultiVowel, 255), withAlpha(kMultiVowel, 128)};
    return colours[pitchMode ? 1 : 0];
}

// Device pixels with any alpha; empty when none.
QRect inkRect(const QImage &image)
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

// The pixels of rect in image (its ink), widened on the right with clear pixels to a
// multiple of eight: the scene's text pass lays such rows eight pixels at a time, and clear
// pixels draw nothing in any painter.
QImage inkCopy(const QImage &image, const QRect &rect)
{
    constexpr int kGroup = 8;
    const int width = (rect.width() + kGroup - 1) / kGroup * kGroup;
    QImage copy = image.copy(QRect(rect.topLeft(), QSize(width, rect.height())));
    copy.setDevicePixelRatio(image.devicePixelRatio());
    return copy;
}

// A lyric rendered once per colour and device pixel ratio: a frame full of notes blits small
// images instead of laying out and rasterising thousands of strings.
struct LyricText
{
    // Rendered on first paint at its ratio and cut to the glyphs' ink, which the blit of
    // every note then skips; inkOffset places it within the text's box. Null: no ink.
    QImage image;
    QPointF inkOffset;
    double ratio = 0.0; // 0 until rendered
};

class LyricCache
{
public:
    // The lyric in the editor font and the colour, its box's top-left corner at the origin.
    const LyricText &rendered(const QString &lyric, const QColor &colour, double ratio)
    {
        if (m_entries.size() > kTextCacheLimit)
            m_entries.clear();
        if (!m_ready) {
            m_font = NoteLRCEditBaseProxyItem::font();
            m_metrics = QFontMetricsF(m_font);
            m_ready = true;
        }
        LyricText &text = m_entries[qMakePair(colour.rgba(), lyric)];
        if (text.ratio == 0.0 || !qFuzzyCompare(text.ratio, ratio)) {
            const QSize size(int(std::ceil(m_metrics.horizontalAdvance(lyric))) + 1,
                int(std::ceil(m_metrics.height())));
            QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setFont(m_font);
                painter.setPen(colour);
                painter.drawText(QPointF(0, m_metrics.ascent()), lyric);
            }
            const QRect ink = inkRect(image);
            text.ratio = ratio;
            text.image = QImage();
            text.inkOffset = QPointF(ink.x() / ratio, ink.y() / ratio);
            if (!ink.isEmpty()) {
                text.image = inkCopy(image, ink);
            }
        }
        return text;
    }

    double textHeight() const { return m_metrics.height(); }

private:
    bool m_ready = false;
    QFont m_font;
    QFontMetricsF m_metrics{QFont()};
    QHash<QPair<QRgb, QString>, LyricText> m_entries;
};

// The language mark (a rounded square with its letter), rendered once per letter, colour and
// device pixel ratio: its curve and CJK text cost far more to draw per note than a blit.
class BadgeCache
{
public:
    const QImage &rendered(const QString &letter, const QColor &fill, double side, double ratio)
    {
        QImage &badge = m_entries[qMakePair(fill.rgba(), letter)];
        if (badge.isNull() || !qFuzzyCompare(badge.devicePixelRatio(), ratio)) {
            const int deviceSide = int(std::ceil(side * ratio));
            QImage image(deviceSide, deviceSide, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::Antialiasing, true);
                painter.setPen(Qt::NoPen);
                painter.setBrush(fill);
                const QRectF box(0, 0, side, side);
                painter.drawRoundedRect(box, 2, 2, Qt::AbsoluteSize);
                painter.setPen(Qt::white);
                painter.setFont(SingNoteGraphicsObject::langIndicatorFont());
                painter.drawText(box, Qt::AlignCenter, letter);
            }
            badge = inkCopy(image, image.rect());
        }
        return badge;
    }

private:
    QHash<QPair<QRgb, QString>, QImage> m_entries;
};

// The phoneme row (its labels, their colours, or the elided text where they do not fit),
// rendered once per row and device pixel ratio: laying out and rasterising a few labels per
// note costs a screen of notes many frames' time.
struct PhonemeRow
{
    // Cut to the ink; inkOffset places it from the row's top-left corner. Null: no ink.
    QImage image;
    QPointF inkOffset;
};

class PhonemeRowCache
{
public:
    // text as syllableStrToPaint() gives it (neither "-" nor, without the star, empty);
    // elideWidth the width the elided text is drawn in (the block's), or -1 where the
    // labels fit.
    const PhonemeRow &rendered(const QString &text, bool star, LanguageNS::Language language,
        bool pitchMode, double elideWidth, double ratio)
    {
        if (m_entries.size() > kTextCacheLimit)
            m_entries.clear();
        const Key key {text, star, int(language), pitchMode, elideWidth, ratio};
        if (const auto found = m_entries.constFind(key); found != m_entries.cend())
            return *found;
        return *m_entries.insert(key, render(key));
    }

private:
    struct Key
    {
        QString text;
        bool star = false;
        int language = 0;
        bool pitchMode = false;
        double elideWidth = -1;
        double ratio = 1.0;
        bool operator==(const Key &o) const
        {
            return text == o.text && star == o.star && language == o.language
                && pitchMode == o.pitchMode && elideWidth == o.elideWidth && ratio == o.ratio;
        }
        friend size_t qHash(const Key &k, size_t seed = 0)
        {
            return qHashMulti(seed, k.text, k.star, k.language, k.pitchMode, k.elideWidth, k.ratio);
        }
    };

    // The labels drawn as the row's own drawText calls would, the row's top at 0.
    static PhonemeRow render(const Key &key)
    {
        const QFont &font = SingNoteGraphicsObject::syllableFont();
        const QColor &normal = normalPhoneColour(key.pitchMode);
        const auto language = LanguageNS::Language(key.language);
        struct Label
        {
            QRectF box;
            QString text;
            QColor colour;
            int flags;
        };
        QList<Label> labels;
        if (key.elideWidth >= 0) {
            QString view = SingPatternEditUtils::formatSyllableStrToViewStr(key.text);
            if (key.star)
                view.prepend(QStringLiteral("* "));
            const QString elided = QFontMetrics(font).elidedText(
                view, Qt::ElideRight, int(std::trunc(key.elideWidth)));
            labels.append({QRectF(0, 0, key.elideWidth, kSyllableHeight), elided, normal,
                Qt::AlignLeft | Qt::AlignVCenter});
        } else {
            const LanguageUtils *utils = LanguageUtils::instance();
            const QStringList phonemes = key.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const auto isVowel = [&](const QString &phone) {
                return utils && utils->isVowel(language, phone);
            };
            const auto vowels = std::count_if(phonemes.cbegin(), phonemes.cend(), isVowel);
            double x = 0;
            if (key.star) {
                const QString mark = QStringLiteral("*");
                const int width = NoteLRCEditBaseProxyItem::fontWidth(mark);
                labels.append({QRectF(0, 0, width, kSyllableHeight), mark, normal,
                    Qt::AlignLeft | Qt::AlignVCenter});
                x = width;
            }
            for (const QString &phone : phonemes) {
                const QString label = QStringLiteral("[%1]").arg(phone);
                const int width = NoteLRCEditBaseProxyItem::fontWidth(label);
                const QColor &colour = !utils || !utils->isSupportedPhone(language, phone)
                    ? unsupportedPhoneColour(key.pitchMode)
                    : vowels >= 2 && isVowel(phone) ? multiVowelColour(key.pitchMode)
                                                    : normal;
                // Drawn as plain text: a phoneme such as "<img …>" stays text.
                labels.append({QRectF(x, 0, width, kSyllableHeight), label, colour,
                    Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter});
                x += width;
            }
        }
        QRectF extent;
        for (const Label &label : std::as_const(labels))
            extent |= label.box;
        PhonemeRow row;
        if (extent.isEmpty())
            return row;
        const QSize size(int(std::ceil(extent.right())) + 1, int(std::ceil(kSyllableHeight)));
        QImage image((QSizeF(size) * key.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(key.ratio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setFont(font);
            for (const Label &label : std::as_const(labels)) {
                painter.setPen(label.colour);
                painter.drawText(label.box, label.flags, label.text);
            }
        }
        const QRect ink = inkRect(image);
        if (ink.isEmpty())
            return row;
        row.image = inkCopy(image, ink);
        row.inkOffset = QPointF(ink.x() / key.ratio, ink.y() / key.ratio);
        return row;
    }

    QHash<Key, PhonemeRow> m_entries;
};

PhonemeRowCache &phonemeRowCache()
{
    static PhonemeRowCache cache;
    return cache;
}

LyricCache &lyricCache()
{
    static LyricCache cache;
    return cache;
}

BadgeCache &badgeCache()
{
    static BadgeCache cache;
    return cache;
}

bool isPitchMode(const SingPatternEditState *state)
{
    return state && state->toolMode() == PianoTools::PTM_Pitch;
}

} // namespace

// ---- texts and fonts --------------------------------------------------------------------------

QFont SingNoteGraphicsObject::langIndicatorFont()
{
    static const QFont font = [] {
        QFont f = QApplication::font();
        f.setPixelSize(9);
        return f;
    }();
    return font;
}

const QFont &SingNoteGraphicsObject::graphemeFont()
{
    return NoteLRCEditBaseProxyItem::font();
}

const QFont &SingNoteGraphicsObject::syllableFont()
{
    return NoteLRCEditBaseProxyItem::font();
}

QSizeF SingNoteGraphicsObject::langIndicatorRectSize()
{
    // Its font is fixed once, and every item asks several times per frame.
    static const QSizeF size = [] {
        const QFontMetricsF metrics(langIndicatorFont());
        double width = 0;
        double height = 0;
        for (const LanguageNS::Language language : {LanguageNS::Language::CHN,
                 LanguageNS::Language::JPN, LanguageNS::Language::ENG}) {
            const QRectF bounds = metrics.boundingRect(getLanguageIndicatorStr(language));
            width = std::max(width, bounds.width());
            height = std::max(height, bounds.height());
        }
        const double side = std::max(width + 2, height);
        return QSizeF(side, side);
    }();
    return size;
}

LanguageNS::Language SingNoteGraphicsObject::language() const
{
    return m_note ? m_note->language() : LanguageNS::Language::INVALID;
}

QString SingNoteGraphicsObject::langIndicatorText() const
{
    return getLanguageIndicatorStr(language());
}

QString SingNoteGraphicsObject::syllableStrToPaint() const
{
    if (viewIsTenuto())
        return QStringLiteral("-");
    if (m_syllableEdit || m_hasLyricEditors) {
        // What the editor shows (or would show, before it is made) follows the note's own
        // texts alone.
        if (!m_note)
            return NoteLRCEditSyllableProxyItem::entityTextOf(this);
        const LanguageTexts asked {m_note->lyric(), m_note->syllable(), m_note->language()};
        LanguageMemo<QString> &memo = m_syllableTextMemo;
        if (!memo.valid || !(memo.asked == asked))
            memo = {asked, NoteLRCEditSyllableProxyItem::entityTextOf(this), true};
        return memo.answer;
    }
    if (m_preview)
        return m_previewSyllable.toString();
    return m_note ? m_note->syllable().toString() : QString();
}

bool SingNoteGraphicsObject::lyricShown() const
{
    // A note removed in the shown state (covered by another or deleted in preview) must not
    // put its lyric over the note that took its place.
    if (viewShadowDelete() || isPreviewDelete())
        return false;
    return noteRect().width()
        >= NoteLRCEditBaseProxyItem::fontWidth(viewLyric()) + kLyricMargin;
}

bool SingNoteGraphicsObject::shouldShowLangIndicator() const
{
    const SingPatternEditState *editState = m_state;
    if (!editState || !editState->currTrack() || viewIsTenuto() || !needShowLyric())
        return false;
    if (!isIndicatorPass())
        return true;
    return language() != editState->currTrackLanguage();
}

// ---- painting -----------------------------------------------------------------------------------

void SingNoteGraphicsObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const TestConfigs *configs = TestManager::instance()->configs();
    if (configs && !configs->showNote())
        return;
    // The plan is empty, and nothing drawn, off an editor's scene or without a pattern
    // and track; its mark only where shouldShowLangIndicator() holds, its lyric and phonemes
    // only where the lyric shows.
    const TextPlan plan = textPlan(PaintUtils::devicePixelRatio(painter));
    painter->setRenderHint(QPainter::Antialiasing, false);
    drawLangIndicator(painter, plan);
    drawGrapheme(painter, plan);
    drawSyllable(painter, plan);
}

SingNoteGraphicsObject::TextPlan SingNoteGraphicsObject::textPlan(double ratio) const
{
    TextPlan plan;
    const SingPatternEditState *editState = m_state;
    if (!QGraphicsItem::scene() || !editState || !editState->currPattern()
        || !editState->currTrack())
        return plan;
    const bool mouseTool = editState->toolMode() == PianoTools::PTM_Mouse;
    if (shouldShowLangIndicator()) {
        const double side = langIndicatorRectSize().width();
        plan.badge = badgeCache().rendered(langIndicatorText(),
            isIndicatorPass() ? QColor(0, 0, 0) : kUnsupportedPhone, side, ratio);
        plan.badgeAt = QPointF(0.0, -kIndicatorGap - side);
        plan.badgeOpacity = mouseTool ? 1.0 : 0.5;
    }
    if (!needShowLyric())
        return plan;
    if (const QString lyric = viewLyric(); !lyric.isEmpty()) {
        const QColor colour = mouseTool ? QColor(0x1A, 0x1B, 0x1F)
                                        : withAlphaF(editState->currTrack()->color(), 0.9);
        LyricCache &cache = lyricCache();
        const LyricText &shown = cache.rendered(lyric, colour, ratio);
        // Left-aligned and vertically centred in graphemeRect(), as drawText would place it.
        const QRectF box = graphemeRect();
        plan.lyric = shown.image;
        plan.lyricAt
            = QPointF(box.left(), box.center().y() - cache.textHeight() / 2) + shown.inkOffset;
    }
    const QString text = syllableStrToPaint();
    const bool star
        = m_note && !m_note->isTenutoNote() && !m_note->syllable().vowel().isEmpty();
    plan.phonemes = text != QLatin1String("-") && (star || !text.isEmpty());
    if (plan.phonemes) {
        const double w = noteRect().width();
        const bool fits = NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(text) <= w;
        const PhonemeRow &row = phonemeRowCache().rendered(
            text, star, language(), isPitchMode(editState), fits ? -1.0 : w, ratio);
        plan.phonemeRow = row.image;
        plan.phonemeRowAt = QPointF(0.0, kSyllableTop) + row.inkOffset;
    }
    return plan;
}

const SingNoteGraphicsObject::PaintRecord &SingNoteGraphicsObject::paintRecord(
    quint64 generation, double ratio, bool withTexts)
{
    PaintRecord &record = m_paintRecord;
    if (record.generation == generation && generation != 0)
        return record;
    record = PaintRecord();
    record.generation = generation;
    record.visible = isVisible();
    record.selected = isSelected();
    record.body = !viewShadowDelete() && !isPreviewDelete();
    record.shadow = showShadow();
    record.tenuto = viewIsTenuto();
    record.consonants = !viewHeadConsonants().isEmpty() || !viewTailConsonants().isEmpty();
    PlacedTexts &placed = record.placed;
    placed.plain = !parentItem() && transform().isIdentity();
    placed.opacity = effectiveOpacity();
    placed.origin = pos();
    const auto toScene = [&](const QRectF &rect) {
        return placed.plain ? rect.translated(placed.origin) : mapRectToScene(rect);
    };
    record.block = toScene(noteRect());
    if (record.shadow)
        record.shadowBlock = toScene(shadowNoteRect());
    placed.area = toScene(paintArea());
    if (withTexts) {
        placed.plan = textPlan(ratio);
        record.texts
            = !placed.plan.badge.isNull() || !placed.plan.lyric.isNull() || placed.plan.phonemes;
    }
    return record;
}

QRectF SingNoteGraphicsObject::paintArea() const
{
    // The block, shadow and head-consonant area the scene draws, the language mark above
    // and the phoneme row between; antialiased outlines and glyphs reach past them.
    const QRectF block = noteRect();
    const double side = langIndicatorRectSize().width();
    QRectF area(0.0, -kIndicatorGap - side, std::max(block.width(), side),
        block.height() + kIndicatorGap + side);
    if (showShadow())
        area |= shadowNoteRect();
    // Only an item the scene lists has a group (not one being added or destroyed).
    if (const SingPatternEditGraphicsScene *on = scene(); on && on->containsNoteItem(this))
        area |= headConsonantRectSum();
    return area.adjusted(-2, -2, 2, 2);
}

// ---- geometry ---------------------------------------------------------------------------------

QRectF SingNoteGraphicsObject::noteRect() const
{
    // Painting asks several times per item and frame; going through the calculators each
    // time is a large share of a full screen's cost.
    const int pos = viewPos();
    const int end = viewEnd();
    const void *onScene = QGraphicsItem::scene();
    if (m_noteRectValid && pos == m_noteRectPos && end == m_noteRectEnd
        && onScene == m_noteRectScene)
        return m_noteRectCache;
    const double width = getPaintXForTick(end) - getPaintXForTick(pos);
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    const double height = calcY ? calcY->semitoneHeight() : 0.0;
    m_noteRectCache = QRectF(0.0, 0.0, std::max(0.0, width), height);
    m_noteRectPos = pos;
    m_noteRectEnd = end;
    m_noteRectScene = onScene;
    m_noteRectValid = true;
    return m_noteRectCache;
}

QRectF SingNoteGraphicsObject::shadowNoteRect() const
{
    if (!showShadow())
        return {};
    const double origin = getPaintXForTick(viewPos());
    const int start = viewShadowPosSnapshot();
    const double left = getPaintXForTick(start) - origin;
    const double right = getPaintXForTick(start + viewShadowDur()) - origin;
    return {left, 0.0, std::max(0.0, right - left), noteRect().height()};
}

bool SingNoteGraphicsObject::showShadow() const
{
    if (viewShadowDelete())
        return true;
    const int start = viewShadowPosSnapshot();
    return start != viewPos() || start + viewShadowDur() != viewEnd();
}

QRectF SingNoteGraphicsObject::headConsonantRectSum() const
{
    // Only a group's lyric note carries the area, and its head lengths are the group's.
    if (!QGraphicsItem::scene() || !m_state || isDragCopyPreviewItem() || viewIsTenuto()
        || viewShadowDelete() || isPreviewDelete() || viewHeadConsonants().isEmpty())
        return {};
    const SingNoteGroupUI group = SingNoteGroupUI::getNoteGroupUIFor(m_state, this, true);
    if (group.isEmpty() || group.notes().first() != m_note)
        return {};
    return group.headConsonantRectSum();
}

QRectF SingNoteGraphicsObject::blockRect() const
{
    return noteRect() | headConsonantRectSum();
}

QRectF SingNoteGraphicsObject::graphemeRect() const
{
    const QRectF block = noteRect();
    return {kGraphemeInset, 0.0, block.width() - kGraphemeInset, block.height()};
}

QRectF SingNoteGraphicsObject::syllableRect() const
{
    return {0.0, kSyllableTop, noteRect().width(), kSyllableHeight};
}

QRectF SingNoteGraphicsObject::syllableMouseRect() const
{
    const QString text = syllableStrToPaint();
    if (text == QLatin1String("-"))
        return {};
    const double width = std::min(
        double(NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(text)), noteRect().width());
    return {0.0, kSyllableTop, width, -kSyllableTop};
}

QRectF SingNoteGraphicsObject::langIndicatorRect() const
{
    if (!shouldShowLangIndicator())
        return {};
    const double side = langIndicatorRectSize().width();
    return {0.0, -kIndicatorGap - side, side, side};
}

QRectF SingNoteGraphicsObject::rect() const
{
    return blockRect() | langIndicatorRect() | syllableRect() | syllableMouseRect();
}

QRectF SingNoteGraphicsObject::boundingRect() const
{
    if (!QGraphicsItem::scene())
        return {};
    if (!m_boundsValid) {
        m_bounds = (rect() | shadowNoteRect()).adjusted(0, 0, 1, 1);
        m_boundsValid = true;
    }
    return m_bounds;
}

QPainterPath SingNoteGraphicsObject::shape() const
{
    QPainterPath path;
    if (!QGraphicsItem::scene())
        return path;
    path.addRect(blockRect());
    const QRectF phonemes = syllableMouseRect();
    if (!phonemes.isEmpty())
        path.addRect(phonemes);
    return path;
}

int SingNoteGraphicsObject::rowOf(int pitch) const
{
    const auto *calcY = qobject_cast<const RIRPianoScaleYAxisCalculator *>(scaleCalcY());
    if (calcY && calcY->isMusicalScaleOn() && calcY->isMusicalScaleFoldOn()) {
        const int row = calcY->getMSFoldOnToneForNormalTone(pitch, false);
        // Outside the scale: a row of its own above the folded ones.
        return row >= 0 ? row : calcY->toneCount() + 1;
    }
    return pitch;
}
