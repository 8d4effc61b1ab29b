/*
 * Tests the mapping between pitches, rows and y positions on a piano axis, both with all 128 rows
 * and folded down to the tones of a scale. Folding builds a list of rows from the key, the scale
 * and the pitches of the current notes, and later lookups translate between a pitch and its row.
 * The setters alone do not rebuild that list, so the tests set their inputs first and then switch
 * folding on.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"
#include "support/LogCapture.h"

namespace {

using Y = RIRPianoScaleYAxisCalculator;

TEST(PianoScaleYAxisCalculatorTest, StartsUnfoldedOnTheEditableRange)
{
    Y calc(nullptr, 1);
    EXPECT_EQ(calc.scaleBase(), 19);
    EXPECT_EQ(calc.toneCount(), 128);
    EXPECT_FALSE(calc.isMusicalScaleFoldOn());
    EXPECT_FALSE(calc.isMusicalScaleOn());
    EXPECT_EQ(calc.currPrimaryTone(), 0);
    EXPECT_EQ(calc.currMusicalScaleConf(), "Major");
    // Unfolded, the lowest and highest pitch are the same as the limits for editable notes, 40 and
    // 90.
    EXPECT_EQ(calc.maxPitch(), 90);
    EXPECT_EQ(calc.minPitch(), 40);
    EXPECT_EQ(SingPatternEditUtils::SVSClientConfigs::noteMaxPitch(), 90);
    EXPECT_EQ(SingPatternEditUtils::SVSClientConfigs::noteMinPitch(), 40);
}

TEST(PianoScaleYAxisCalculatorTest, RowsAreBetween13And128Pixels)
{
    Y calc(nullptr, 1);
    // Height is the base of 19 times the factor, held between 13 and 128, so 1900 becomes 128 and
    // 0 becomes 13.
    calc.setScaleFactor(100);
    EXPECT_DOUBLE_EQ(calc.semitoneHeight(), 128);
    calc.setScaleFactor(0);
    EXPECT_DOUBLE_EQ(calc.semitoneHeight(), 13);
    EXPECT_DOUBLE_EQ(calc.minSemitoneHeight(), 13);
}

TEST(PianoScaleYAxisCalculatorTest, MapsRowsAndY)
{
    Y calc(nullptr, 2); // 38 px rows
    // Rows run downwards from the highest pitch, and a whole pitch maps to the bottom of its row:
    // (128 - 127) * 38 = 38.
    EXPECT_DOUBLE_EQ(calc.getPaintYForSemitone(127), 38);
    EXPECT_DOUBLE_EQ(calc.getPaintYForSemitone(0), 128 * 38);
    // The inverse keeps the fraction: 128 - 57 / 38 = 126.5.
    EXPECT_DOUBLE_EQ(calc.getSemitoneForPaintY(57), 126.5);
    EXPECT_DOUBLE_EQ(calc.getPaintYForSemitone(127, 10, 1), 10);
    EXPECT_DOUBLE_EQ(calc.getSemitoneForPaintY(15, 10, 1), 126.5);
    // Twelve rows in 456 px are 38 px each, and 38 / 19 gives a factor of 2.
    EXPECT_DOUBLE_EQ(calc.calculateScaleFactor(72, 60, 456), 2);
}

// A pitch is judged by its distance from the key within an octave. The remainder must not be
// negative: -3 in key 11 is -14, which counts as 10 and is not in major.
TEST(PianoScaleYAxisCalculatorTest, ScaleTonesFollowKeyAndMode)
{
    Y calc(nullptr, 1);
    const struct
    {
        int key;
        const char *scale;
        int pitch;
        bool tone;
    } cases[] = {
        {0, "Major", 60, true},
        {0, "Major", 61, false},
        {0, "Major", 71, true},
        {0, "Major", -1, true}, // B below C -1
        {0, "Major", -2, false},
        {0, "Major", -12, true},
        {0, "Major", -13, true},
        {11, "Major", -1, true}, // B major: -1 is its key
        {11, "Major", -3, false}, // A is not in B major
        {2, "Dorian", 62, true},
        {2, "Dorian", 63, false},
        {2, "Dorian", 64, true},
        {2, "Dorian", 72, true}, // the minor seventh above D
        {9, "Minor Blues", 63, true}, // A: the flat fifth
        {7, "Japanese Insen", 68, true},
        {7, "Japanese Insen", 69, false},
        {0, "Arabic", 61, true},
        {0, "Hirajoshi", 64, false},
    };
    for (const auto &c : cases) {
        calc.setCurrPrimaryTone(c.key);
        calc.setCurrMusicalScaleConf(c.scale);
        EXPECT_EQ(calc.isMusicalScaleTone(c.pitch), c.tone)
            << "key " << c.key << " " << c.scale << " pitch " << c.pitch;
    }
}

TEST(PianoScaleYAxisCalculatorTest, EveryOfferedScaleIsKnown)
{
    Y calc(nullptr, 1);
    const QStringList names = {"Major", "Major Pentatonic", "Harmonic Major", "Minor",
        "Melodic Minor", "Minor Pentatonic", "Harmonic Minor", "Minor Blues", "Dorian",
        "Mixolydian", "Lydian", "Phrygian", "Locrian", "Hirajoshi", "Japanese Insen", "Arabic"};
    for (const QString &name : names) {
        // Created anew for each name, so a warning is counted against the scale that caused it.
        LogCapture log;
        calc.setCurrMusicalScaleConf(name);
        EXPECT_EQ(log.count(QtWarningMsg), 0) << name.toStdString();
        EXPECT_TRUE(calc.isMusicalScaleTone(0)) << name.toStdString();
    }
}

TEST(PianoScaleYAxisCalculatorTest, UnknownScaleWarnsAndCountsAsMajor)
{
    Y calc(nullptr, 1);
    LogCapture log;
    calc.setCurrMusicalScaleConf("Bebop");
    EXPECT_EQ(log.count(QtWarningMsg), 1);
    // The unknown name is kept as given; only the tones fall back to major.
    EXPECT_EQ(calc.currMusicalScaleConf(), "Bebop");
    std::vector<int> tones;
    for (int pitch = 0; pitch < 12; ++pitch) {
        if (calc.isMusicalScaleTone(pitch))
            tones.push_back(pitch);
    }
    EXPECT_EQ(tones, (std::vector<int> {0, 2, 4, 5, 7, 9, 11}));
}

TEST(PianoScaleYAxisCalculatorTest, FoldingCMajorKeepsScaleTones)
{
    Y calc(nullptr, 1);
    calc.setMusicalScaleFoldOn(true);
    EXPECT_TRUE(calc.isMusicalScaleFoldOn());
    // Ten full octaves give 70 rows, and 120, 122, 124, 125 and 127 add five more.
    EXPECT_EQ(calc.toneCount(), 75);
    EXPECT_EQ(calc.minPitch(), 23);
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(23), 40);
    // 90 is not in C major, so the top of the range is the row of 89: seven octaves of 7 rows plus
    // 3 is 52.
    EXPECT_EQ(calc.maxPitch(), 52);
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(52), 89);
    EXPECT_EQ(calc.scaleBase(), 19);

    const struct
    {
        int pitch;
        bool nearest;
        int row;
    } cases[] = {
        {60, false, 35},
        {61, false, -1},
        {61, true, 35}, // 60 and 62 equally near: the lower wins
        {63, true, 36}, // 62 and 64: the lower again
        {200, true, 74}, // above every row: the top row
        {-5, true, 0},
        {127, false, 74},
        {0, false, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(c.pitch, c.nearest), c.row)
            << "pitch " << c.pitch << " nearest " << c.nearest;
    }
    // The whole part is looked up and the fraction added back. A pitch without a row gives -1, so
    // 61.5 becomes -1 + 0.5 = -0.5.
    EXPECT_DOUBLE_EQ(calc.getMSFoldOnToneForNormalToneF(60.25, false), 35.25);
    EXPECT_DOUBLE_EQ(calc.getMSFoldOnToneForNormalToneF(61.5, false), -0.5);
    EXPECT_DOUBLE_EQ(calc.getNormalToneForMSFoldOnToneF(35.5), 60.5);
    // Rows outside 0 to 74 give 0, which is also the pitch of row 0, so the result alone does not
    // reveal a bad row.
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(-1), 0);
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(75), 0);
    EXPECT_DOUBLE_EQ(calc.getPaintYForSemitone(0), 75 * 19);
}

TEST(PianoScaleYAxisCalculatorTest, FoldingKeepsNotePitchesAndNearestPrefersCloserRow)
{
    Y calc(nullptr, 1);
    calc.setCurrNotePitchSet({61, 90});
    EXPECT_TRUE(calc.isCurrNotePitch(61));
    calc.setMusicalScaleFoldOn(true);
    // 61 and 90 lie outside C major, so each adds a row to the 75. With 90 present, the top of the
    // range is 90 again instead of 89.
    EXPECT_EQ(calc.toneCount(), 77);
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(61, false), 36);
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(calc.maxPitch()), 90);
}

TEST(PianoScaleYAxisCalculatorTest, NearestRowAcrossWideGaps)
{
    Y calc(nullptr, 1);
    calc.setCurrMusicalScaleConf("Hirajoshi"); // rows 0, 2, 3, 7, 8, 12, ...
    calc.setMusicalScaleFoldOn(true);
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(4, true), 2); // 3 is nearer than 7
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(5, true), 2); // a tie goes low
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(6, true), 3); // 7 is nearer than 3
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(6, false), -1);
}

// Unfolding resets more than the rows: the changed base returns to 19 and the note pitches are
// forgotten.
TEST(PianoScaleYAxisCalculatorTest, UnfoldingRestoresAllRows)
{
    Y calc(nullptr, 1);
    calc.setCurrNotePitchSet({61});
    calc.setMusicalScaleFoldOn(true);
    calc.setScaleBase(25);
    calc.setMusicalScaleFoldOn(false);
    EXPECT_FALSE(calc.isMusicalScaleFoldOn());
    EXPECT_EQ(calc.toneCount(), 128);
    EXPECT_EQ(calc.scaleBase(), 19);
    EXPECT_EQ(calc.maxPitch(), 90);
    EXPECT_EQ(calc.minPitch(), 40);
    EXPECT_FALSE(calc.isCurrNotePitch(61));
    EXPECT_EQ(calc.getMSFoldOnToneForNormalTone(60, true), 0); // no folded rows
}

TEST(PianoScaleYAxisCalculatorTest, SettersDoNotRefold)
{
    Y calc(nullptr, 1);
    calc.setMusicalScaleFoldOn(true);
    calc.setCurrPrimaryTone(1);
    calc.setCurrNotePitchSet({1, 3});
    // Row 1 still holds 2, the second tone of C major, although the key and the notes have
    // changed.
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(1), 2);
    // Switching folding on again rebuilds the rows even though it was already on.
    calc.setMusicalScaleFoldOn(true);
    // C# major: C (B#) 0, C# 1, D# 3, ...
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(1), 1);
    EXPECT_EQ(calc.getNormalToneForMSFoldOnTone(2), 3);
}

} // namespace
