/*
 * Renders the key column off screen and compares pixels with expected colours in three layouts:
 * the plain keyboard, the scale rows and the folded scale rows. A test first sets its state on
 * m_calc and m_keys, then builds a Painted, whose constructor renders once; a later state change
 * needs a new Painted. Probe positions are logical widget coordinates that Painted scales to
 * device pixels, so the same tables serve pixel ratios 1 and 2.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <functional>

#include "KeyColumnFixture.h"
#include "support/ColourProbe.h"

namespace {

const QColor kWhite(Qt::white);
const QColor kBlackKey(0x1A, 0x1B, 0x1F);
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kRule(0x64, 0x68, 0x76);

// The column painted into an image of the given pixel ratio, probed in its own coordinates.
class Painted
{
public:
    Painted(PianoRollWidget *keys, double dpr)
        : m_dpr(dpr)
        , m_image((QSizeF(keys->size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied)
    {
        m_image.setDevicePixelRatio(dpr);
        // Magenta marks what the widget leaves unpainted: it fails a probe for the colours above,
        // and its grey value of 127 stays under the 160 of hasBrightPixel().
        m_image.fill(Qt::magenta);
        keys->render(&m_image);
    }
    QColor at(double x, double y) const
    {
        return m_image.pixelColor(int(x * m_dpr), int(y * m_dpr));
    }
    // Whether a pixel of the rectangle is brighter than the strip's background: label text.
    bool hasBrightPixel(QRectF rect) const
    {
        for (int y = int(rect.top() * m_dpr); y < int(rect.bottom() * m_dpr); ++y) {
            for (int x = int(rect.left() * m_dpr); x < int(rect.right() * m_dpr); ++x) {
                // Only y is checked, because a label rectangle may overhang the image at the top
                // or bottom; x must lie inside the image.
                if (y >= 0 && y < m_image.height() && qGray(m_image.pixel(x, y)) > 160)
                    return true;
            }
        }
        return false;
    }
    // The label rule of a line: the rule colour at x 5 within a device pixel of the line.
    bool hasRuleAt(double line) const
    {
        for (int dy = -1; dy <= 1; ++dy) {
            // The line is cut to a whole logical pixel before scaling: 100.6 at ratio 2 gives
            // device row 200, so rows 199 to 201 are searched.
            const int y = int(int(line) * m_dpr) + dy;
            if (qovtest::channelDistance(m_image.pixelColor(int(5 * m_dpr), y), kRule) <= 1)
                return true;
        }
        return false;
    }

private:
    double m_dpr;
    QImage m_image;
};

QColor dimmed(const QColor &c)
{
    return qovtest::over(Qt::black, 0.3, c);
}

class KeyColumnPaintTest : public KeyColumnFixture, public ::testing::WithParamInterface<double>
{
protected:
    // The lower edge of a row. Rows count upwards while y grows downwards, so y(row + 1) is the
    // upper edge; with folding on, the argument is a folded row, not a pitch.
    double y(double row) const { return m_calc->getPaintYForSemitone(row); }
    double middle(double row) const { return y(row + 0.5); }
    // The text part of a label above its line.
    QRectF labelArea(double line) const
    {
        const int h = QFontMetrics(m_keys->font()).height();
        // Ends a pixel above the line to leave the rule out, and at x 28 to stay off the keys,
        // whose white would count as text.
        return QRectF(0, line - h, 28, h - 1);
    }

    struct Probe
    {
        const char *what;
        double x;
        double y;
        QColor colour;
    };
    void expectProbes(const Painted &image, const QList<Probe> &probes)
    {
        for (const Probe &p : probes) {
            SCOPED_TRACE(p.what);
            const QColor got = image.at(p.x, p.y);
            // The tolerance of 2 absorbs rounding in the blended colours; EXPECT lets the
            // remaining probes run after a mismatch.
            EXPECT_LE(qovtest::channelDistance(got, p.colour), 2)
                << got.name().toStdString() << " wanted " << p.colour.name().toStdString();
        }
    }
};

} // namespace

TEST_P(KeyColumnPaintTest, PlainKeyboard)
{
    const double dpr = GetParam();
    m_keys->setHoverPitch(64); // E4
    const Painted image(m_keys.get(), dpr);
    // White keys are 12/7 rows high: the G6 key holds pitch 91 and reaches into F#6's top.
    const double wk = m_keys->whiteKeyHeight();
    // White keys count 7 to an octave, so 53 = 7 * 7 + 4 is pitch 7 * 12 + 7 = 91. Its bottom lies
    // at 53 * 12 / 7 = 90.86 rows, inside row 90.
    const double g6Bottom = m_keys->getPaintYForWhiteKey(53);
    // At x 40 a probe meets the black key, at x 70 the white key beside it: the middle of row 61
    // is 61.5, still within C4, which spans 60 to 61.71.
    expectProbes(image,
        {
            {"white key D4", 70, middle(62), kWhite},
            {"black key C#4", 40, middle(61), kBlackKey},
            {"white beside C#4", 70, middle(61), kWhite},
            {"hovered E4", 70, middle(64), qovtest::over(kTrackColour, 0.5, kWhite)},
            {"strip", 20, middle(66), kBackground},
            {"F6 bright", 70, middle(89), kWhite},
            {"G6 dimmed", 70, g6Bottom - wk / 2, dimmed(kWhite)},
            {"F#6 top seventh dimmed", 40, y(91) + 1, dimmed(kBlackKey)},
            {"F#6 below the band", 40, y(90) - 2, kBlackKey},
            {"E2 bright", 70, middle(40), kWhite},
            {"D2 dimmed", 70, middle(38), dimmed(kWhite)},
            {"strip dimmed", 20, middle(20), dimmed(kBackground)},
        });
    // Every C and the hovered key carry a label; D4 does not.
    for (int pitch : {0, 48, 60, 64, 120}) {
        SCOPED_TRACE(pitch);
        EXPECT_TRUE(image.hasBrightPixel(labelArea(y(pitch))));
        // The rule of pitch 0 lies on the bottom edge; dimmed rules are darker.
        if (pitch >= 40 && pitch <= 90) {
            EXPECT_TRUE(image.hasRuleAt(y(pitch)));
        }
    }
    EXPECT_FALSE(image.hasBrightPixel(labelArea(y(62))));
    EXPECT_FALSE(image.hasRuleAt(y(62)));
}

TEST_P(KeyColumnPaintTest, PressedKeyInTrackColour)
{
    const Painted before(m_keys.get(), GetParam());
    EXPECT_FALSE(before.hasRuleAt(y(62)));
    mouse(m_keys.get(), QEvent::MouseButtonPress, QPointF(60, middle(62)), Qt::LeftButton,
        Qt::LeftButton);
    const Painted image(m_keys.get(), GetParam());
    expectProbes(image, {{"pressed D4", 70, middle(62), kTrackColour}});
    // D4 is no C and had no rule before, so this one comes from the press.
    EXPECT_TRUE(image.hasRuleAt(y(62)));
    mouse(m_keys.get(), QEvent::MouseButtonRelease, QPointF(60, middle(62)), Qt::LeftButton,
        Qt::NoButton);
}

TEST_P(KeyColumnPaintTest, ScaleRows)
{
    m_calc->setMusicalScaleOn(true); // C major
    m_keys->setMusicalScale();
    {
        const Painted image(m_keys.get(), GetParam());
        expectProbes(image,
            {
                {"tonic C4", 50, middle(60), kTrackColour},
                {"D4 key", 50, middle(62), kWhite},
                {"D4 stripe", 80, middle(62), kTrackColour},
                {"C#4 key", 50, middle(61), kBlackKey},
                {"C#4 no stripe", 80, middle(61), kBlackKey},
                {"row 90", 50, middle(90), kBlackKey},
                {"row 91 dimmed", 50, middle(91), dimmed(kWhite)},
                {"row 40", 50, middle(40), kWhite},
                {"row 39 dimmed", 50, middle(38), dimmed(kWhite)},
            });
        EXPECT_TRUE(image.hasRuleAt(y(60)));
        EXPECT_FALSE(image.hasRuleAt(y(62)));
    }
    // Another key moves the labels and the track-coloured rows to its tonics.
    m_calc->setCurrPrimaryTone(2);
    m_keys->setHoverPitch(62);
    const Painted image(m_keys.get(), GetParam());
    expectProbes(image,
        {
            {"hovered tonic D4", 50, middle(62), qovtest::over(kTrackColour, 0.5, kWhite)},
            {"tonic D5", 50, middle(74), kTrackColour},
            {"C4 now a scale tone", 50, middle(60), kWhite},
        });
    EXPECT_TRUE(image.hasRuleAt(y(62)));
    EXPECT_TRUE(image.hasRuleAt(y(74)));
    EXPECT_FALSE(image.hasRuleAt(y(60)));
}

TEST_P(KeyColumnPaintTest, FoldedRows)
{
    m_calc->setMusicalScaleOn(true); // C major
    // C#4 is outside C major; being in the used set is what gives it a row once folding is on.
    m_calc->setCurrNotePitchSet({61});
    m_calc->setMusicalScaleFoldOn(true);
    m_keys->setMusicalScale();
    // An ASSERT, since the probes mean nothing if the column's height does not match the folded
    // rows.
    ASSERT_EQ(m_keys->sizeHint().height(), int(m_calc->toneCount() * m_calc->semitoneHeight()));
    const auto rowOf
        = [this](int pitch) { return m_calc->getMSFoldOnToneForNormalTone(pitch, false); };
    m_keys->setHoverPitch(60);
    const Painted image(m_keys.get(), GetParam());
    // Dimming goes by pitch, not by folded row: E2 is pitch 40 and stays bright although its
    // folded row number is well below 40.
    expectProbes(image,
        {
            {"used C#4 without stripe", 80, middle(rowOf(61)), kBlackKey},
            {"used C#4 key", 50, middle(rowOf(61)), kBlackKey},
            {"D4 stripe", 80, middle(rowOf(62)), kTrackColour},
            {"hovered tonic C4", 50, middle(rowOf(60)), qovtest::over(kTrackColour, 0.5, kWhite)},
            {"tonic C5", 50, middle(rowOf(72)), kTrackColour},
            {"F6 bright", 50, middle(rowOf(89)), kWhite},
            {"G6 dimmed", 50, middle(rowOf(91)), dimmed(kWhite)},
            {"E2 bright", 50, middle(rowOf(40)), kWhite},
            {"D2 dimmed", 50, middle(rowOf(38)), dimmed(kWhite)},
        });
    EXPECT_TRUE(image.hasRuleAt(y(rowOf(72))));
    EXPECT_FALSE(image.hasRuleAt(y(rowOf(62))));
}

INSTANTIATE_TEST_SUITE_P(Ratios, KeyColumnPaintTest, ::testing::Values(1.0, 2.0),
    [](const ::testing::TestParamInfo<double> &info) {
        // Test names may not contain a dot, hence the words. A third ratio needs its own name
        // here, as it would also become dpr2 and gtest rejects duplicates.
        return info.param == 1.0 ? std::string("dpr1") : std::string("dpr2");
    });
