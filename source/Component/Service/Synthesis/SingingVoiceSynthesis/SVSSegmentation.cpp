/*
 * Cuts a pattern in two passes: first at gaps long enough to separate pieces, then, for a piece
 * still over the expected length, at the best breath, silence or note boundary. The careful pass
 * calls itself on both halves until they fit or no cut is left. bestCut() picks the place for all
 * kinds of cut, and the callers supply which notes qualify and how they score. The thresholds are
 * shared static values, so setConfig() changes the splits made after it.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"

#include <functional>

namespace {

// The candidate with the strictly highest positive score; ties keep the lower index. 0 when
// no candidate scored above 0 (possible only with notes out of time order), which is no cut.
int bestCut(const SVSSegment &segment, const std::function<bool(int)> &isCandidate,
    const std::function<double(int)> &score)
{
    double bestScore = 0;
    int bestIndex = 0;
    for (int i = 1; i < segment.notes().size(); ++i) {
        if (!isCandidate(i))
            continue;
        // The scores are products of the time left after the cut and the time used before it, so
        // they favour the middle.
        const double s = score(i);
        if (s > bestScore) {
            bestScore = s;
            bestIndex = i;
        }
    }
    return bestIndex;
}

double gapBefore(const SVSSegment &segment, int i)
{
    return segment.notes().at(i).brStartTime() - segment.notes().at(i - 1).endTime();
}

// Cuts at a silence before note i whose gap passes the test; 0 when there is none.
int bestSilenceCut(const SVSSegment &segment, const std::function<bool(double)> &gapPasses)
{
    const double start = segment.startTime();
    const double end = segment.endTime();
    const auto &notes = segment.notes();
    return bestCut(
        segment, [&](int i) { return gapPasses(gapBefore(segment, i)); },
        [&](int i) {
            // In a segment from 0 to 20 s, a silence from 5 to 6 s scores 15 * 6 = 90 and one from
            // 10 to 11 s scores 10 * 11 = 110, so the later one wins.
            return (end - notes.at(i - 1).endTime()) * (notes.at(i).brStartTime() - start);
        });
}

} // namespace

QList<SVSSegment> SVSSegmentation::splitSegment(const SVSSegment &segment)
{
    QList<SVSSegment> result;
    for (const SVSSegment &rough : splitSegmentRoughly(segment)) {
        if (EXPECTED_PIECE_LENGTH >= rough.length())
            result.append(rough);
        else
            result.append(splitSegmentCarefully(rough));
    }
    return result;
}

// Uses only the notes of the segment; its own end is dropped, as each run gets the default end.
QList<SVSSegment> SVSSegmentation::splitSegmentRoughly(const SVSSegment &segment)
{
    QList<SVSSegment> result;
    const QList<SVSNote> &notes = segment.notes();
    if (notes.isEmpty())
        return result;
    QList<SVSNote> current {notes.first()};
    for (qsizetype i = 1; i < notes.size(); ++i) {
        const SVSNote &note = notes.at(i);
        const double gap = note.brStartTime() - current.last().endTime();
        // A gap equal to the minimum already cuts. At 1.2 s both neighbours get 0.6 s of silence,
        // so their margins meet without overlapping; a smaller gap would not have room for both.
        if (gap < MIN_PIECE_GAP) {
            current.append(note);
            continue;
        }
        result.append(SVSSegment(current, defaultEnd()));
        current = {note};
    }
    result.append(SVSSegment(current, defaultEnd()));
    return result;
}

// A cut at 1 .. notes - 1 leaves at least one note on each side and fewer notes than before, so
// the recursion ends. A result may still exceed the maximum, for instance a single long note.
QList<SVSSegment> SVSSegmentation::splitSegmentCarefully(const SVSSegment &segment)
{
    if (segment.length() <= EXPECTED_PIECE_LENGTH)
        return {segment};

    const QList<SVSNote> &notes = segment.notes();
    const double start = segment.startTime();
    const double end = segment.endTime();
    QList<SVSSegment> pieces;

    const int breathCut = bestCut(
        segment, [&](int i) { return notes.at(i).hasBreath(); },
        [&](int i) {
            // Measures the left side up to the end of the breath and the right side from its
            // start, since a breath cut leaves the breath in both parts.
            return (end - notes.at(i).brStartTime()) * (notes.at(i).startTime() - start);
        });
    if (breathCut > 0) {
        pieces = segment.splitAtBr(breathCut);
    } else if (const int bigCut
               = bestSilenceCut(segment, [](double gap) { return gap >= BIG_SP_LENGTH; });
               bigCut > 0) {
        pieces = segment.splitAtSp(bigCut);
    } else {
        // Matters when the maximum is above the expected length: with 18 and 25 s, a 20 s segment
        // is cut at a breath or a big silence but is otherwise left whole. With both at 18 s it
        // never returns here.
        if (segment.length() < MAX_PIECE_LENGTH)
            return {segment};
        int cut = bestSilenceCut(segment, [](double gap) { return gap >= SMALL_SP_LENGTH; });
        // Any real silence is preferred to a cut between touching notes, however short it is.
        if (cut == 0)
            cut = bestSilenceCut(segment, [](double gap) { return gap > 0; });
        if (cut > 0) {
            pieces = segment.splitAtSp(cut);
        } else {
            // No gap is left to cut at, so the outer margins are given up one by one, and the
            // trimmed copy is used only if that brings it under the maximum.
            SVSSegment trimmed = segment;
            trimmed.trimStartSp();
            if (trimmed.length() < MAX_PIECE_LENGTH)
                return {trimmed};
            trimmed.trimEndSp();
            if (trimmed.length() < MAX_PIECE_LENGTH)
                return {trimmed};
            trimmed.trimEndBr();
            if (trimmed.length() < MAX_PIECE_LENGTH)
                return {trimmed};
            if (notes.size() == 1)
                return {segment};
            // The trims did not help, so the cut is made on the untrimmed segment. Both times are
            // those of note i because splitAtNote() keeps that note as the left part's end.
            cut = bestCut(
                segment, [](int) { return true; },
                [&](int i) {
                    return (end - notes.at(i).startTime()) * (notes.at(i).endTime() - start);
                });
            if (cut == 0)
                return {segment};
            pieces = segment.splitAtNote(cut);
        }
    }

    QList<SVSSegment> result;
    for (const SVSSegment &piece : pieces) {
        if (piece.length() <= EXPECTED_PIECE_LENGTH)
            result.append(piece);
        else
            result.append(splitSegmentCarefully(piece));
    }
    return result;
}

SVSSegmentEnd SVSSegmentation::defaultEnd()
{
    return SVSSegmentEnd(defaultSpLengrh(), defaultSpLengrh());
}

double SVSSegmentation::defaultSpLengrh()
{
    return MIN_PIECE_GAP * 0.5;
}

SVSSegmentationConfig SVSSegmentation::getConfig()
{
    SVSSegmentationConfig config;
    config.minPieceGap = MIN_PIECE_GAP;
    config.expectedPieceLength = EXPECTED_PIECE_LENGTH;
    config.maxPieceLength = MAX_PIECE_LENGTH;
    config.bigSpLength = BIG_SP_LENGTH;
    config.smallSpLength = SMALL_SP_LENGTH;
    return config;
}

// Takes the values as they are, without checking their range or their order. Segments already made
// keep their cuts until they are split again.
void SVSSegmentation::setConfig(const SVSSegmentationConfig &config)
{
    MIN_PIECE_GAP = config.minPieceGap;
    EXPECTED_PIECE_LENGTH = config.expectedPieceLength;
    MAX_PIECE_LENGTH = config.maxPieceLength;
    BIG_SP_LENGTH = config.bigSpLength;
    SMALL_SP_LENGTH = config.smallSpLength;
}
