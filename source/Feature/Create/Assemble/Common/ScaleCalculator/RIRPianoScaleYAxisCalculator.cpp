/*
 * Converts between pitch rows and y positions, and can fold the rows so that only scale tones and
 * pitches in use remain. Rows count upward from the bottom while y grows downward. Folding
 * replaces the row count and the pitch limits, so the same paint formulas serve both states;
 * callers translate between pitch and row with the fold functions. The folded list is a snapshot:
 * after a change of key, scale or used pitches, setMusicalScaleFoldOn(true) has to run again.
 */
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"

#include <algorithm>
#include <cmath>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Math/MathUtils.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRMusicalScales.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

int editableHighestPitch()
{
    return MathUtils::SaturatingTruncToInt(SingPatternEditUtils::SVSClientConfigs::noteMaxPitch());
}

int editableLowestPitch()
{
    return MathUtils::SaturatingTruncToInt(SingPatternEditUtils::SVSClientConfigs::noteMinPitch());
}

} // namespace

RIRPianoScaleYAxisCalculator::RIRPianoScaleYAxisCalculator(QObject *parent, double scaleFactor)
    : RIRScaleAxisCalculator(kScaleBase, scaleFactor, parent)
    , m_maxPitch(editableHighestPitch())
    , m_minPitch(editableLowestPitch())
{ }

double RIRPianoScaleYAxisCalculator::maxScaleFactor() const
{
    // Dividing by the base turns this into a limit on row height: 128 at most and, in
    // minScaleFactor(), 13 at least, whatever the base is.
    return 128 / scaleBase();
}

double RIRPianoScaleYAxisCalculator::minScaleFactor() const
{
    return 13 / scaleBase();
}

double RIRPianoScaleYAxisCalculator::semitoneHeight() const
{
    return scaleBase() * scaleFactor();
}

double RIRPianoScaleYAxisCalculator::minSemitoneHeight() const
{
    return scaleBase() * minScaleFactor();
}

double RIRPianoScaleYAxisCalculator::getPaintYForSemitone(double row) const
{
    return getPaintYForSemitone(row, scaleBase(), scaleFactor());
}

double RIRPianoScaleYAxisCalculator::getPaintYForSemitone(
    double row, double scaleBase, double scaleFactor) const
{
    // Gives the upper edge of the row, with the top of the content at y 0. With 100 rows of height
    // 20, row 60 is at (100 - 60) * 20 = 800, and getSemitoneForPaintY() leads from 800 back to
    // 60.
    return (m_toneCount - row) * scaleBase * scaleFactor;
}

double RIRPianoScaleYAxisCalculator::getSemitoneForPaintY(double y) const
{
    return getSemitoneForPaintY(y, scaleBase(), scaleFactor());
}

double RIRPianoScaleYAxisCalculator::getSemitoneForPaintY(
    double y, double scaleBase, double scaleFactor) const
{
    return m_toneCount - y / scaleBase / scaleFactor;
}

double RIRPianoScaleYAxisCalculator::calculateScaleFactor(
    double fromRow, double toRow, double height) const
{
    // The factor at which the given rows fill the height: rows 50 to 80 in 600 pixels with base 20
    // give 600 / 20 / 30 = 1. The order of the rows does not matter, but they must differ, as
    // their distance is the divisor.
    return height / scaleBase() / std::abs(toRow - fromRow);
}

bool RIRPianoScaleYAxisCalculator::isMusicalScaleTone(int pitch) const
{
    // A true modulo: negative pitches (and a key outside 0..11) still land inside the mask.
    const long long offset = static_cast<long long>(pitch) - m_primaryTone;
    // For key 2, pitch 61 has offset 59 and index 11. For key 0, pitch -1 leaves remainder -1,
    // which becomes 11.
    const int index = static_cast<int>(((offset % 12) + 12) % 12);
    return RIRMusicalScales::mask(m_musicalScaleConf)[static_cast<size_t>(index)];
}

void RIRPianoScaleYAxisCalculator::setCurrMusicalScaleConf(const QString &name)
{
    if (!RIRMusicalScales::isKnown(name))
        QOV_LOG_WARN << "unknown musical scale" << name << "- treated as Major.";
    // The unknown name is stored as given; the fallback happens at each lookup.
    m_musicalScaleConf = name;
}

void RIRPianoScaleYAxisCalculator::setMusicalScaleFoldOn(bool on)
{
    m_foldedRows.clear();
    m_foldOn = on;

    if (!on) {
        setScaleBase(kScaleBase);
        m_toneCount = kNormalToneCount;
        // The used pitches are dropped with the fold, so they must be supplied again before the
        // next folding if they are to keep their rows.
        m_notePitchSet.clear();
        m_maxPitch = editableHighestPitch();
        m_minPitch = editableLowestPitch();
        return;
    }

    // Walking upward leaves the list sorted and free of duplicates, which the binary searches here
    // and in getMSFoldOnToneForNormalTone() depend on.
    for (int pitch = 0; pitch < kNormalToneCount; ++pitch) {
        if (isMusicalScaleTone(pitch) || m_notePitchSet.contains(pitch))
            m_foldedRows.append(pitch);
    }

    const int lowest = editableLowestPitch();
    const int highest = editableHighestPitch();
    const auto firstInRange = std::lower_bound(m_foldedRows.cbegin(), m_foldedRows.cend(), lowest);
    const auto pastRange = std::upper_bound(m_foldedRows.cbegin(), m_foldedRows.cend(), highest);
    // While folded, the limits are row indexes, not pitches. In C major with an editable range of
    // 24 to 96, pitch 24 is row 14 and pitch 96 is row 56, so the limits become 14 and 56.
    m_minPitch = static_cast<int>(firstInRange - m_foldedRows.cbegin());
    m_maxPitch = static_cast<int>(pastRange - m_foldedRows.cbegin()) - 1;
    m_toneCount = static_cast<int>(m_foldedRows.size());
}

int RIRPianoScaleYAxisCalculator::getNormalToneForMSFoldOnTone(int row) const
{
    // The list is empty while the fold is off, so every row then gives 0.
    if (row < 0 || row >= m_foldedRows.size())
        return 0;
    return m_foldedRows.at(row);
}

double RIRPianoScaleYAxisCalculator::getNormalToneForMSFoldOnToneF(double row) const
{
    const int whole = MathUtils::SaturatingTruncToInt(row);
    // Only the whole row is translated and the fraction is carried over: in C major row 3 is pitch
    // 5, so 3.4 gives 5.4.
    return getNormalToneForMSFoldOnTone(whole) + (row - whole);
}

int RIRPianoScaleYAxisCalculator::getMSFoldOnToneForNormalTone(int pitch, bool nearest) const
{
    // These cases give 0 even when nearest is false; -1 is kept for a pitch that the fold has
    // hidden.
    if (pitch < 0 || m_foldedRows.isEmpty())
        return 0;

    const auto begin = m_foldedRows.cbegin();
    const auto end = m_foldedRows.cend();
    const auto above = std::lower_bound(begin, end, pitch);
    if (above != end && *above == pitch)
        return static_cast<int>(above - begin);
    if (!nearest)
        return -1;

    if (above == begin)
        return 0;
    const auto below = above - 1;
    if (above == end)
        return static_cast<int>(below - begin);
    // Equal distance goes to the lower row.
    if (pitch - *below <= *above - pitch)
        return static_cast<int>(below - begin);
    return static_cast<int>(above - begin);
}

double RIRPianoScaleYAxisCalculator::getMSFoldOnToneForNormalToneF(double pitch, bool nearest) const
{
    const int whole = MathUtils::SaturatingTruncToInt(pitch);
    // The fraction is added to the -1 of a hidden pitch as well: in C major 6.25 gives 3.25 with
    // nearest and -0.75 without, so test for a negative result, not for -1.
    return getMSFoldOnToneForNormalTone(whole, nearest) + (pitch - whole);
}
