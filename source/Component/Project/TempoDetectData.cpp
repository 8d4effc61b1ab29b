/*
 * Derives tempos from detected beat times: segments in seconds, the same segments in ticks, and
 * one overall tempo. New raw data runs update(), whose order matters: the beat intervals feed the
 * segments, and the segments feed both the ticks and the single tempo. Copies take over finished
 * results instead of computing them again. Fewer than two beats leave both lists empty and the
 * single tempo at 0.0.
 */
#include "Component/Project/TempoDetectData.h"

#include <QMap>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"

namespace {

// Neighbouring intervals closer than this belong to one tempo segment.
constexpr double kSegmentThresholdBpm = 1.5;
// Consecutive segments closer than this merge.
constexpr double kMergeThresholdBpm = 0.05;
// Lower bounds of the octave bands. They must ascend, because the search keeps the last one that
// fits: 100 BPM falls under 60, 130 BPM under 120.
const QList<int> kOctaveKeys {0, 30, 60, 120, 240};

struct Candidate
{
    TempoInfoS tempo;
    bool valid = false;
};

// The entry with the greatest positive sum; ties go to the lowest key. -1 when none.
template <typename Key>
Key bestKey(const QMap<Key, double> &sums, Key none)
{
    Key best = none;
    double bestSum = 0.0;
    // QMap runs through its keys in ascending order; with the strict comparison this gives ties to
    // the lowest key.
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.value() > bestSum) {
            best = it.key();
            bestSum = it.value();
        }
    }
    return best;
}

} // namespace

TempoDetectData::TempoDetectData(const BeatAnalyseData &rawData)
    : m_rawData(rawData)
{
    update();
}

// The beat lengths are not copied; update() refills them before the calculations read them.
TempoDetectData::TempoDetectData(const TempoDetectData &other)
    : m_rawData(other.m_rawData)
    , m_multiTempos(other.m_multiTempos)
    , m_tickMultiTempos(other.m_tickMultiTempos)
    , m_singleTempo(other.m_singleTempo)
{ }

TempoDetectData &TempoDetectData::operator=(const TempoDetectData &other)
{
    if (this == &other)
        return *this;
    m_rawData = other.m_rawData;
    m_beatLengths.clear();
    m_multiTempos = other.m_multiTempos;
    m_tickMultiTempos = other.m_tickMultiTempos;
    m_singleTempo = other.m_singleTempo;
    return *this;
}

void TempoDetectData::setRawData(const BeatAnalyseData &rawData)
{
    m_rawData = rawData;
    update();
}

void TempoDetectData::clear()
{
    m_rawData.clear();
    update();
}

// The results are computed from the raw data alone, so comparing that is enough.
bool TempoDetectData::operator==(const TempoDetectData &other) const
{
    return m_rawData == other.m_rawData;
}

QList<std::shared_ptr<TempoInfo>> TempoDetectData::calculatedTickMultiTempos(int tickOffset) const
{
    QList<std::shared_ptr<TempoInfo>> result;
    result.reserve(m_tickMultiTempos.size());
    for (const TempoInfo &tempo : m_tickMultiTempos)
        result.append(std::make_shared<TempoInfo>(tempo.pos + tickOffset, tempo.bpm, tempo.isLerp));
    return result;
}

void TempoDetectData::update()
{
    updateBeatLengths();
    updateCalculatedMultiTempos();
    updateCalculatedTickMultiTempos();
    updateCalculatedSingleTempo();
}

void TempoDetectData::updateBeatLengths()
{
    m_beatLengths.clear();
    const QList<double> &beats = m_rawData.beatTimes;
    for (qsizetype i = 0; i + 1 < beats.size(); ++i)
        m_beatLengths.append({beats.at(i), beats.at(i + 1) - beats.at(i)});
}

void TempoDetectData::updateCalculatedMultiTempos()
{
    m_multiTempos.clear();
    const QList<double> &beats = m_rawData.beatTimes;
    if (beats.size() <= 1)
        return;
    const qsizetype m = m_beatLengths.size();
    if (m == 1) {
        // One interval belongs to no segment below; its own tempo is the only sensible one.
        const double length = m_beatLengths.first().second;
        if (length > 0)
            m_multiTempos.append(TempoInfoS(beats.first() + m_rawData.offset, 60.0 / length));
        return;
    }

    QList<double> intervalBpm;
    intervalBpm.reserve(m);
    for (const auto &length : std::as_const(m_beatLengths))
        intervalBpm.append(60.0 / length.second);

    QList<Candidate> candidates;
    qsizetype start = 0;
    double reference = intervalBpm.first();
    // Lengths 0.5, 0.5, 0.5, 0.6, 0.6, 0.6 are 120 and then 100 BPM. At j = 3 the first segment
    // closes with 3 beats in 1.5 s, so 120 BPM; at j = 5 the second closes with 2 beats in 1.2 s,
    // so 100 BPM from 1.5 s.
    for (qsizetype j = 0; j < m; ++j) {
        // The comparison is with the segment's first interval, not the previous one, so a slow
        // drift also ends a segment once it adds up. The last interval always closes the open
        // segment.
        if (!(std::abs(intervalBpm.at(j) - reference) > kSegmentThresholdBpm) && j != m - 1)
            continue;
        double sum = 0.0;
        for (qsizetype k = start; k < j; ++k)
            sum += m_beatLengths.at(k).second;
        Candidate candidate;
        candidate.tempo
            = TempoInfoS(beats.at(start), static_cast<double>(j - start) / (sum / 60.0));
        candidate.valid = j - start >= 2;
        candidates.append(candidate);
        start = j;
        reference = intervalBpm.at(j);
    }

    QList<TempoInfoS> result;
    QList<TempoInfoS> pending;
    // Segments of a single interval are kept only ahead of the first valid one, so that the start
    // of the song has a tempo; later ones are dropped and the tempo before them runs on.
    for (const Candidate &candidate : std::as_const(candidates)) {
        if (!candidate.valid) {
            if (result.isEmpty())
                pending.append(candidate.tempo);
            continue;
        }
        if (result.isEmpty()) {
            result.append(pending);
            pending.clear();
        }
        // Skipping is enough to merge: a tempo holds until the next entry, so the earlier one
        // simply covers this stretch too.
        if (!result.isEmpty()
            && std::abs(candidate.tempo.bpm - result.last().bpm) <= kMergeThresholdBpm)
            continue;
        result.append(candidate.tempo);
    }
    // No segment had two intervals, so the short ones are all there is to go by.
    if (result.isEmpty()) {
        for (const Candidate &candidate : std::as_const(candidates))
            result.append(candidate.tempo);
    }

    // Positions were raw beat times up to here; the offset is added once to each.
    for (TempoInfoS &tempo : result)
        tempo.pos += m_rawData.offset;
    const bool sorted = std::is_sorted(result.cbegin(), result.cend(),
        [](const TempoInfoS &a, const TempoInfoS &b) { return a.pos < b.pos; });
    A_ASSERT_X(sorted, "TempoDetectData::updateCalculatedMultiTempos",
        "the multi tempos are not sorted by pos");
    m_multiTempos = result;
}

void TempoDetectData::updateCalculatedTickMultiTempos()
{
    m_tickMultiTempos.clear();
    if (m_multiTempos.isEmpty())
        return;
    // The first tempo sits at tick 0 whatever its time, since only the differences between
    // positions count below.
    m_tickMultiTempos.append(TempoInfo(0, m_multiTempos.first().bpm, false));
    double running = 0.0;
    for (qsizetype k = 1; k < m_multiTempos.size(); ++k) {
        const TempoInfoS &previous = m_multiTempos.at(k - 1);
        const TempoInfoS &current = m_multiTempos.at(k);
        // Beats per second times 480 ticks per beat times seconds: 120 BPM held for 1.5 s gives
        // 1440 ticks.
        const double x = running + previous.bpm / 60.0 * 480.0 * (current.pos - previous.pos);
        m_tickMultiTempos.append(TempoInfo(static_cast<int>(std::round(x)), current.bpm, false));
        // The next step goes on from the truncated value while the stored tick is rounded: 1440.6
        // is stored as 1441 and continued from 1440.
        running = std::trunc(x);
    }
}

void TempoDetectData::updateCalculatedSingleTempo()
{
    m_singleTempo = 0.0;
    if (m_rawData.beatTimes.size() <= 1 || m_multiTempos.isEmpty())
        return;
    if (m_multiTempos.size() == 1) {
        m_singleTempo = m_multiTempos.first().bpm;
        return;
    }

    struct Entry
    {
        double bpm;
        double duration;
        int key;
    };
    QList<Entry> entries;
    QMap<int, double> octaveSums;
    const double lastBeat = m_rawData.beatTimes.last() + m_rawData.offset;
    for (qsizetype k = 0; k < m_multiTempos.size(); ++k) {
        const TempoInfoS &tempo = m_multiTempos.at(k);
        // A tempo lasts until the next one starts, the last until the final beat, which needs the
        // offset as the positions already have it.
        const double end = k + 1 < m_multiTempos.size() ? m_multiTempos.at(k + 1).pos : lastBeat;
        const double length = end - tempo.pos;
        A_ASSERT(length > 0);
        if (tempo.bpm < 0)
            continue;
        int key = -1;
        for (int candidate : kOctaveKeys) {
            if (candidate <= tempo.bpm)
                key = candidate;
        }
        if (key < 0)
            continue;
        entries.append({tempo.bpm, length, key});
        octaveSums[key] += length;
    }

    const int dominant = bestKey(octaveSums, -1);
    // The octave sung longest sets the target, but the bands 0 and 30, or no band at all, lead to
    // 60.
    const int target = dominant == 120 || dominant == 240 ? dominant : 60;

    QMap<long, double> clusterSums;
    QMap<long, QList<double>> clusterValues;
    for (const Entry &entry : std::as_const(entries)) {
        double bpm = entry.bpm;
        if (entry.key != target) {
            if (entry.key == 0) {
                // Zero would never reach the target by doubling.
                if (bpm <= 0)
                    continue;
                // With target 60, 25 BPM becomes 50 and then 100.
                while (bpm < target)
                    bpm *= 2.0;
            } else {
                while (bpm > 480.0)
                    bpm /= 2.0;
                // Moves the tempo by whole octaves: with target 60, 130 BPM from band 120 becomes
                // 65, and 45 BPM from band 30 becomes 90.
                bpm *= static_cast<double>(target) / entry.key;
            }
        }
        // Clusters are 0.1 BPM wide: 119.98 and 120.02 both land in 1200, while 120.06 goes to
        // 1201.
        const long cluster = std::lround(bpm * 10.0);
        clusterSums[cluster] += entry.duration;
        clusterValues[cluster].append(bpm);
    }

    const long best = bestKey(clusterSums, -1L);
    const QList<double> values = clusterValues.value(best);
    A_ASSERT(!values.isEmpty());
    // Without a usable entry best is -1 and the list is empty; returning here avoids a division by
    // zero and leaves 0.0.
    if (values.isEmpty())
        return;
    // Duration only chose the cluster; within it each segment counts the same.
    double sum = 0.0;
    for (double value : values)
        sum += value;
    m_singleTempo = sum / static_cast<double>(values.size());
}
