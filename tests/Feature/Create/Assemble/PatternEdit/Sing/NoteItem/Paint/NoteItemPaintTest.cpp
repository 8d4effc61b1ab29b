// What a note item paints and where: the language mark, the phoneme row and its colours,
// the elided phoneme form, and the rectangles hit testing and repaints use. The item is
// painted alone into an image, its origin at a fixed point, and probed there.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>

#include "../../PianoRollFixture.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/LanguageStr.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/ColourProbe.h"

namespace {

using LanguageNS::Language;

const QColor kRed(0xEB, 0x57, 0x57);
const QColor kBlack(Qt::black);
const QColor kYellow(0xFC, 0xBD, 0x31);
const QPoint kOrigin(20, 60);
const QColor kBackground(60, 60, 60);

QColor alphaF(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

// Scene ticks, Chinese on a Chinese track: "la" [0,1920), "la" [1920,3840), "-" [3840,5760).
class NoteItemPaintTest : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        QList<SVSTestSupport::NoteSpec> specs;
        for (int i = 0; i < 3; ++i) {
            SVSTestSupport::NoteSpec spec = SVSTestSupport::span(1920 * i, 1920);
            spec.lyric = i == 2 ? QStringLiteral("-") : QStringLiteral("la");
            spec.language = Language::CHN;
            specs.append(spec);
        }
        return specs;
    }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        track()->setDefaultLanguage(Language::CHN);
    }

    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }

    QImage blank(int width) const
    {
        QImage image(width, 120, QImage::Format_RGB32);
        image.fill(kBackground);
        return image;
    }
    QImage paint(SingNoteGraphicsObject *item)
    {
        QImage image = blank(int(item->noteRect().width()) + 2 * kOrigin.x());
        QPainter painter(&image);
        painter.translate(kOrigin);
        item->paint(&painter, nullptr, nullptr);
        return image;
    }
    // An item-local point in the painted image.
    static QPoint at(const QPointF &local) { return (local + kOrigin).toPoint(); }
    // Text drawn in an item-local box as the phoneme row draws it.
    void drawText(QImage &image, const QRectF &box, const QString &text, const QColor &colour,
        int flags) const
    {
        QPainter painter(&image);
        painter.translate(kOrigin);
        painter.setFont(NoteLRCEditBaseProxyItem::font());
        painter.setPen(colour);
        painter.drawText(box, flags, text);
    }
    // The image's pixels inside an item-local rectangle equal the expected image's.
    static bool sameIn(const QImage &a, const QImage &b, const QRectF &local)
    {
        const QRect r = local.translated(kOrigin).toAlignedRect();
        return a.copy(r) == b.copy(r);
    }
    // Colour of the language mark: its left edge, half-way down.
    QColor indicatorColour(SingNoteGraphicsObject *item)
    {
        const QImage image = paint(item);
        const double side = SingNoteGraphicsObject::langIndicatorRectSize().width();
        return image.pixelColor(at(QPointF(0, -24 - side / 2)));
    }
};

// Red for a note its language cannot sing, black for a singable note in another language
// than the track's, none otherwise, none where the lyric does not fit or on a "-" note.
TEST_F(NoteItemPaintTest, LanguageIndicator)
{
    const struct
    {
        const char *name;
        Language noteLanguage;
        QString lyric;
        QString syllable; // phonemes of the user's own, parsed in the note's language
        int dur;
        const QColor *expected; // null: no mark
    } cases[] = {
        {"SameLanguage", Language::CHN, QStringLiteral("la"), {}, 1920, nullptr},
        {"OtherLanguage", Language::JPN, QStringLiteral("ra"), {}, 1920, &kBlack},
        {"UnknownLyric", Language::CHN, QStringLiteral("qqq"), {}, 1920, &kRed},
        {"OwnSyllableOverridesLyric", Language::CHN, QStringLiteral("qqq"),
            QStringLiteral("n i"), 1920, nullptr},
        {"LyricDoesNotFit", Language::CHN, QStringLiteral("qqq"), {}, 10, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<SingNote> n = note(0);
        n->setLanguage(c.noteLanguage);
        n->setLyric(c.lyric);
        n->setSyllable(c.syllable.isEmpty() ? Syllable()
                                            : Syllable::fromString(c.noteLanguage, c.syllable));
        SingNoteGraphicsObject *it = item(0);
        it->beginPreview();
        it->setPreviewDur(c.dur);
        EXPECT_EQ(it->shouldShowLangIndicator(), c.expected != nullptr);
        const QColor expected = c.expected ? *c.expected : kBackground;
        EXPECT_EQ(indicatorColour(it), expected) << indicatorColour(it).name().toStdString();
        it->setPreview(false);
    }
    // A continuation note never carries the mark.
    note(2)->setLanguage(Language::JPN);
    EXPECT_FALSE(item(2)->shouldShowLangIndicator());
    EXPECT_TRUE(item(2)->langIndicatorRect().isEmpty());
}

// Each phoneme label in its colour: white at half alpha normally, red when the language
// lacks it (also for a vowel), yellow for the vowels of a syllable holding several; the
// pitch tools keep the hues at lower alpha. A syllable the user set is led by "*".
TEST_F(NoteItemPaintTest, PhonemeColours)
{
    const QColor normal = alphaF(Qt::white, 0.5);
    const QColor red = kRed;
    const QColor yellow = kYellow;
    const struct
    {
        const char *name;
        QStringList head;
        QString vowel;
        QStringList tail;
        PianoTools::ToolMode mode;
        QList<QColor> colours; // one per phoneme, in order
    } cases[] = {
        {"OneVowel", {QStringLiteral("n")}, QStringLiteral("i"), {}, PianoTools::PTM_Mouse,
            {normal, normal}},
        {"TwoVowels", {QStringLiteral("a")}, QStringLiteral("i"), {}, PianoTools::PTM_Mouse,
            {yellow, yellow}},
        {"Unsupported", {QStringLiteral("qz")}, QStringLiteral("i"), {QStringLiteral("a")},
            PianoTools::PTM_Mouse, {red, yellow, yellow}},
        // "e" is a vowel the language does not offer: red wins.
        {"UnsupportedVowel", {QStringLiteral("e")}, QStringLiteral("i"), {},
            PianoTools::PTM_Mouse, {red, yellow}},
        {"PitchTools", {QStringLiteral("qz")}, QStringLiteral("i"), {QStringLiteral("a")},
            PianoTools::PTM_Pitch,
            {QColor(0xEB, 0x57, 0x57, 128), QColor(0xFC, 0xBD, 0x31, 128)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Syllable syllable;
        syllable.setHeadConsonants(c.head);
        syllable.setVowel(c.vowel);
        syllable.setTailConsonants(c.tail);
        note(0)->setSyllable(syllable);
        m_state->setToolMode(c.mode);
        SingNoteGraphicsObject *it = item(0);
        const QStringList phonemes = syllable.phonemes();
        QList<QColor> colours = c.colours;
        if (c.mode == PianoTools::PTM_Pitch)
            colours = {colours[0], colours[1], colours[1]};
        ASSERT_EQ(colours.size(), phonemes.size());

        const QImage painted = paint(it);
        QImage expected = blank(painted.width());
        const int star = NoteLRCEditBaseProxyItem::fontWidth(QStringLiteral("*"));
        const QColor starColour = c.mode == PianoTools::PTM_Pitch
            ? alphaF(Qt::white, 0.3)
            : normal;
        drawText(expected, QRectF(0, -17, star, 13), QStringLiteral("*"), starColour,
            Qt::AlignLeft | Qt::AlignVCenter);
        double x = star;
        for (qsizetype i = 0; i < phonemes.size(); ++i) {
            const QString label = QStringLiteral("[%1]").arg(phonemes[i]);
            const int width = NoteLRCEditBaseProxyItem::fontWidth(label);
            drawText(expected, QRectF(x, -17, width, 13), label, colours[i],
                Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);
            x += width;
        }
        EXPECT_TRUE(sameIn(painted, expected, QRectF(0, -17, x + 2, 13)));
        EXPECT_FALSE(sameIn(painted, blank(painted.width()), QRectF(0, -17, x + 2, 13)));
    }
    m_state->setToolMode(PianoTools::PTM_Mouse);
}

// Phonemes wider than the note show as one elided string in the normal colour, "* " first
// for a syllable the user set; the widths come from the font.
TEST_F(NoteItemPaintTest, ElidedPhonemes)
{
    Syllable syllable;
    syllable.setHeadConsonants({QStringLiteral("qz"), QStringLiteral("zh")});
    syllable.setVowel(QStringLiteral("uang"));
    syllable.setTailConsonants({QStringLiteral("a")});
    note(0)->setSyllable(syllable);
    const QString text = syllable.toString();
    const QString view = SingPatternEditUtils::formatSyllableStrToViewStr(text);
    const int full = NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(text);
    const QFont font = NoteLRCEditBaseProxyItem::font();
    ASSERT_EQ(full, QFontMetrics(font).horizontalAdvance(view));

    SingNoteGraphicsObject *it = item(0);
    it->beginPreview();
    // Half the phonemes' width, still wide enough for the lyric.
    const double pxPerTick = it->noteRect().width() / 1920;
    it->setPreviewDur(int(std::ceil(full / 2.0 / pxPerTick)));
    ASSERT_TRUE(it->lyricShown());
    const double w = it->noteRect().width();
    ASSERT_LT(w, full);

    const QImage painted = paint(it);
    QImage expected = blank(painted.width());
    const QString elided = QFontMetrics(font).elidedText(
        QStringLiteral("* ") + view, Qt::ElideRight, int(std::trunc(w)));
    EXPECT_TRUE(elided.startsWith(QStringLiteral("* [")));
    EXPECT_TRUE(elided.endsWith(QChar(0x2026)));
    drawText(expected, QRectF(0, -17, w, 13), elided, alphaF(Qt::white, 0.5),
        Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_TRUE(sameIn(painted, expected, QRectF(0, -17, w, 13)));
    // The phoneme mouse zone ends with the note.
    EXPECT_EQ(it->syllableMouseRect(), QRectF(0, -17, w, 17));
}

// The rectangles: the phoneme row is always part of the item, its mouse zone no wider than
// the phonemes and absent on a "-" note; the shadow joins the bounds; no scene, no bounds.
TEST_F(NoteItemPaintTest, Rectangles)
{
    note(0)->setSyllable(Syllable::fromString(Language::CHN, QStringLiteral("l a")));
    SingNoteGraphicsObject *lyricNote = item(0);
    const double w = lyricNote->noteRect().width();
    const double h = m_state->scaleCalcY()->semitoneHeight();
    const int phonemes = NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(
        QStringLiteral("l a"));
    ASSERT_LT(phonemes, w);
    EXPECT_EQ(lyricNote->syllableMouseRect(), QRectF(0, -17, phonemes, 17));
    EXPECT_EQ(lyricNote->graphemeRect(), QRectF(4, 0, w - 4, h));
    EXPECT_EQ(lyricNote->syllableRect(), QRectF(0, -17, w, 13));
    EXPECT_EQ(lyricNote->boundingRect(), QRectF(0, -17, w + 1, h + 18));
    EXPECT_TRUE(lyricNote->shape().contains(QPointF(phonemes - 1, -10)));
    EXPECT_FALSE(lyricNote->shape().contains(QPointF(phonemes + 1, -10)));

    SingNoteGraphicsObject *tenuto = item(2);
    EXPECT_EQ(tenuto->syllableStrToPaint(), QStringLiteral("-"));
    EXPECT_TRUE(tenuto->syllableMouseRect().isEmpty());
    EXPECT_TRUE(tenuto->headConsonantRectSum().isEmpty());
    EXPECT_FALSE(tenuto->shape().contains(QPointF(2, -10)));
    EXPECT_EQ(tenuto->boundingRect(), QRectF(0, -17, w + 1, h + 18));

    // A note cut to half keeps its former extent as a shadow inside its bounds.
    SingNoteGraphicsObject *cut = item(1);
    cut->beginPreview();
    cut->setPreviewDur(960);
    cut->setPreviewShadowDur(1920);
    ASSERT_TRUE(cut->showShadow());
    EXPECT_EQ(cut->shadowNoteRect(), QRectF(0, 0, w, h));
    EXPECT_DOUBLE_EQ(cut->boundingRect().width(), w + 1);
    cut->setPreview(false);
    EXPECT_TRUE(cut->shadowNoteRect().isEmpty());

    // Head consonants widen the lyric note's block to the left.
    note(1)->setHeadConsonants({120});
    SingNoteGraphicsObject *head = item(1);
    const double consonant = w * 120 / 1920;
    EXPECT_NEAR(head->headConsonantRectSum().left(), -consonant, 1e-6);
    EXPECT_NEAR(head->blockRect().left(), -consonant, 1e-6);
    EXPECT_TRUE(head->shape().contains(QPointF(-consonant / 2, h / 2)));

    SingNoteGraphicsObject loose(note(0));
    EXPECT_EQ(loose.boundingRect(), QRectF());
    EXPECT_TRUE(loose.shape().isEmpty());
}

// The in-place editors are made when first opened, not with every note; until then the
// phoneme row shows what the editor would start from.
TEST_F(NoteItemPaintTest, EditorsAreMadeWhenFirstOpened)
{
    note(0)->setSyllable(Syllable::fromString(Language::CHN, QStringLiteral("l a")));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(item(i)->childItems().isEmpty()) << i;

    const struct
    {
        const char *name;
        int index;
        QString shown;
    } cases[] = {
        {"own phonemes", 0, QStringLiteral("l a")},
        {"default phonemes", 1, note(1)->defaultSyllable().toString()},
        {"continuation", 2, QStringLiteral("-")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SingNoteGraphicsObject *noteItem = item(c.index);
        ASSERT_FALSE(c.shown.isEmpty());
        EXPECT_EQ(noteItem->syllableStrToPaint(), c.shown);
        const QImage before = paint(noteItem);
        NoteLRCEditSyllableProxyItem *editor = noteItem->syllableEdit();
        EXPECT_EQ(noteItem->childItems().size(), 1);
        EXPECT_EQ(editor->entityText(), c.shown);
        EXPECT_EQ(noteItem->syllableStrToPaint(), c.shown);
        EXPECT_EQ(paint(noteItem), before);
    }
}

// The three steps of the item's paint, each alone: the mark only in its square, the lyric
// only in its box, the phonemes only in their row; together they are paint(). In the pitch
// tools the mark is drawn at half opacity, and the painter's opacity is given back.
TEST_F(NoteItemPaintTest, PaintStepsDrawTheirOwnParts)
{
    const auto inkBounds = [](const QImage &image) {
        QRect ink;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixelColor(x, y) != kBackground)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        return QRectF(ink).translated(-QPointF(kOrigin));
    };
    note(0)->setLanguage(Language::JPN);
    note(0)->setLyric(QStringLiteral("ra"));
    SingNoteGraphicsObject *it = item(0);
    ASSERT_TRUE(it->shouldShowLangIndicator());
    ASSERT_TRUE(it->needShowLyric());
    // The default phonemes show while the note has none of its own.
    ASSERT_FALSE(it->syllableStrToPaint().isEmpty());

    for (const PianoTools::ToolMode mode : {PianoTools::PTM_Mouse, PianoTools::PTM_Pitch}) {
        SCOPED_TRACE(int(mode));
        m_state->setToolMode(mode);
        const SingNoteGraphicsObject::TextPlan plan = it->textPlan(1.0);
        const int width = int(it->noteRect().width()) + 2 * kOrigin.x();
        const std::function<void(QPainter &)> steps[] = {
            [&](QPainter &p) { it->drawLangIndicator(&p, plan); },
            [&](QPainter &p) { it->drawGrapheme(&p, plan); },
            [&](QPainter &p) { it->drawSyllable(&p, plan); },
        };
        // Antialiased edges and glyphs reach a pixel out.
        const QRectF boxes[] = {it->langIndicatorRect().adjusted(-1, -1, 1, 1),
            it->graphemeRect().adjusted(-1, -1, 1, 1), it->syllableRect().adjusted(-1, -1, 1, 1)};
        QImage together = blank(width);
        {
            QPainter all(&together);
            all.translate(kOrigin);
            all.setRenderHint(QPainter::Antialiasing, false);
            for (qsizetype i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                QImage alone = blank(width);
                QPainter painter(&alone);
                painter.translate(kOrigin);
                painter.setRenderHint(QPainter::Antialiasing, false);
                steps[i](painter);
                EXPECT_EQ(painter.opacity(), 1.0);
                painter.end();
                const QRectF ink = inkBounds(alone);
                EXPECT_FALSE(ink.isEmpty());
                EXPECT_TRUE(boxes[i].contains(ink))
                    << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
                steps[i](all);
            }
        }
        EXPECT_EQ(together, paint(it));
        // The mark is black, fully or half over the background.
        const double side = SingNoteGraphicsObject::langIndicatorRectSize().width();
        const QColor mark = together.pixelColor(at(QPointF(0, -24 - side / 2)));
        EXPECT_EQ(mark, mode == PianoTools::PTM_Mouse ? kBlack : QColor(30, 30, 30))
            << mark.name().toStdString();
    }
    m_state->setToolMode(PianoTools::PTM_Mouse);
}

// The mark's square fits every language's mark and sits 24 px above the block.
TEST_F(NoteItemPaintTest, IndicatorSquare)
{
    const QFontMetricsF metrics(SingNoteGraphicsObject::langIndicatorFont());
    double width = 0;
    double height = 0;
    for (Language language : {Language::CHN, Language::JPN, Language::ENG}) {
        const QRectF box = metrics.boundingRect(getLanguageIndicatorStr(language));
        width = std::max(width, box.width());
        height = std::max(height, box.height());
    }
    const double side = std::max(width + 2, height);
    EXPECT_EQ(SingNoteGraphicsObject::langIndicatorRectSize(), QSizeF(side, side));
    EXPECT_EQ(SingNoteGraphicsObject::langIndicatorFont().pixelSize(), 9);
    note(0)->setLanguage(Language::JPN);
    note(0)->setLyric(QStringLiteral("ra"));
    EXPECT_EQ(item(0)->langIndicatorRect(), QRectF(0, -24 - side, side, side));
    EXPECT_EQ(item(0)->langIndicatorText(), getLanguageIndicatorStr(Language::JPN));
}

} // namespace
