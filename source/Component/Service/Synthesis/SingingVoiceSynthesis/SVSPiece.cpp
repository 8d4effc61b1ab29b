/*
 * Carries a piece from dirty to clean and back. setParams() writes received consonants and curves
 * into the pattern and lowers the level to Audio. setAudio() then hands over the sound file, and
 * the answer travels through deliverSegment() and setSegmentFinished to onSetSegmentFinished(),
 * the one place that sets Clean. setParams() has to come first, because it sets the start time
 * that setAudio() uses. setDirty() goes the other way, and while a task is running it also marks
 * the task's result as outdated, so that a late segment is removed instead of kept.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMetaObject>

#include <cmath>
#include <optional>

#include "Base/Core/Log/QOVLog.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"

namespace {

using RIRAudioGraphModelUtils::SegmentIdentifier;

// Gain ramp after the piece's end, seconds.
constexpr double kFadeOutSec = 0.1;
// A consonant run longer than this is no consonant: the array is not used.
constexpr double kMaxConsonantRunSec = 60.0;

const void *logId(const SVSPiece *piece)
{
    return static_cast<const void *>(piece);
}

// Seconds per consonant, or nothing when the array holds anything but lengths we can use.
std::optional<QList<double>> consonantSeconds(const QJsonArray &array)
{
    QList<double> lengths;
    lengths.reserve(array.size());
    double sum = 0;
    // One unusable entry rejects the whole array, since lengths are matched to consonants by count
    // and position.
    for (const QJsonValue &value : array) {
        if (!value.isDouble())
            return std::nullopt;
        const double length = value.toDouble();
        if (!std::isfinite(length) || length < 0)
            return std::nullopt;
        sum += length;
        lengths.append(length);
    }
    if (sum > kMaxConsonantRunSec)
        return std::nullopt;
    return lengths;
}

// Consonant lengths in ticks that end at the anchor, from lengths in seconds.
QList<int> consonantTicks(const QList<double> &seconds, double anchorSec, double anchorTick)
{
    QList<double> sums = seconds;
    // Summing from the back turns lengths into distances from the anchor: {0.25, 0.5} becomes
    // {0.75, 0.5}. The index is signed, so an empty array starts at -2 and the loop does not run.
    for (qsizetype k = sums.size() - 2; k >= 0; --k)
        sums[k] += sums[k + 1];
    QList<int> ticks;
    ticks.reserve(sums.size());
    for (const double sum : sums) {
        // Each boundary is converted at its own point in time, which keeps the result right when
        // the tempo changes within the run.
        const double tick = Project::instance()->time2Pos(anchorSec - sum);
        ticks.append(int(std::trunc(anchorTick - tick)));
    }
    // Turns distances back into lengths. At a steady 960 ticks per second, 0.75 and 0.5 give 720
    // and 480, and then 240 and 480. It must run forwards, as each step needs its right neighbour
    // still as a distance. Truncating distances instead of lengths keeps rounding losses from
    // adding up.
    for (qsizetype k = 0; k + 1 < ticks.size(); ++k)
        ticks[k] -= ticks[k + 1];
    return ticks;
}

// Brings the audio model's answer to the GUI thread. Runs in whichever thread finishes the
// future and reads nothing of the piece: a piece no task holds may be deleted before the
// answer comes, and then a segment made for it belongs to no one and is taken out again.
void deliverSegment(const QPointer<SVSPiece> &piece, SegmentIdentifier identifier)
{
    // Posted to the application object and not to the piece: Qt drops calls queued for a deleted
    // object, and the segment would then stay in the graph. The piece pointer is tested inside the
    // call, on the thread where pieces are deleted.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [piece, identifier] {
            if (piece) {
                emit piece->setSegmentFinished(identifier);
                return;
            }
            // A null identifier means that no segment was made, so there is nothing to take out.
            if (identifier.isNull())
                return;
            RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
            const bool removed = model && model->removeSegment(identifier);
            QOV_LOG_DEBUG << "remove orphan" << identifier;
            if (!removed)
                QOV_LOG_WARN << "Remove segment failed!";
        },
        Qt::QueuedConnection);
}

} // namespace

SVSPiece::SVSPiece(SVSGroup *group, const SVSSegment &segment)
    : m_group(group)
    , m_segment(segment)
{
    qRegisterMetaType<RIRAudioGraphModelUtils::SegmentIdentifier>();
    // The answer is always posted to the GUI thread first (deliverSegment), so that
    // setAudioFinished never fires inside setAudio.
    connect(this, &SVSPiece::setSegmentFinished, this, &SVSPiece::onSetSegmentFinished);
    resetTime();
}

SVSPiece::~SVSPiece() = default;

SVSGroup *SVSPiece::group() const
{
    return m_group.data();
}

bool SVSPiece::isNeedSynthesis() const
{
    // A failed piece stays dirty but answers no until setDirty() clears the error, so it is not
    // picked again and again.
    return m_dirtyType != SVSDirty::Clean && !hasError();
}

bool SVSPiece::isNeedFetchParams() const
{
    return m_dirtyType >= SVSDirty::Params && !hasError();
}

void SVSPiece::setSynthesizing(bool synthesizing)
{
    if (m_synthesizing == synthesizing)
        return;
    m_synthesizing = synthesizing;
    // A new task works from the present state, so earlier changes do not count against it.
    // m_abandoned is not reset here: giving a piece up is final.
    if (synthesizing) {
        m_outdated = false;
        return;
    }
    // The object may be gone after this call, so the caller must not touch the piece again.
    if (m_abandoned)
        delete this;
}

void SVSPiece::abandon()
{
    if (!m_synthesizing) {
        delete this;
        return;
    }
    // Read before the flag is set: if setDirty() has already announced the end of this task's
    // result, the signal is not sent twice. The emit comes last because a listener that lets go of
    // the piece deletes it.
    const bool wasSuperseded = isSynthesisAbandoned();
    m_abandoned = true;
    if (!wasSuperseded)
        emit superseded();
}

void SVSPiece::resetTime()
{
    // The segment must hold at least one note, as first() and last() are undefined on an empty
    // list.
    m_startTime = m_segment.notes().first().brStartTime();
    m_endTime = m_segment.notes().last().endTime();
    // The parameter range is empty until setParams() moves its start to the beginning of the file.
    m_paramStartTime = m_endTime;
    m_paramEndTime = m_endTime;
}

void SVSPiece::resetStatus()
{
    // A clean piece keeps its times, because setDirty() later needs the parameter range to clear
    // the curves that belong to it.
    if (m_dirtyType != SVSDirty::Clean)
        resetTime();
}

// The level only rises here. A request at or below the current level changes nothing except that
// it clears an error, which makes the piece eligible again, and outdates a running task.
void SVSPiece::setDirty(SVSDirtyType type)
{
    const SVSDirtyType current = m_dirtyType;
    QOV_LOG_DEBUG << logId(this) << current << type << (m_synthesizing ? "true" : "false")
                  << m_errorMessage;
    // Done before the level is compared: even a request that does not raise the level means the
    // running task began from older input.
    if (m_synthesizing) {
        const bool wasSuperseded = isSynthesisAbandoned();
        m_outdated = true;
        if (!wasSuperseded)
            emit superseded();
    }

    if (hasError()) {
        m_errorMessage.clear();
        // Example: a failed piece at All that is asked for Energy stays at All, but listeners are
        // told because it needs synthesis again.
        if (current >= type) {
            emit dirtyTypeChanged();
            return;
        }
    } else if (current >= type) {
        return;
    }

    QOV_LOG_INFO << current << type;
    // Only a clean piece has a segment in the graph; at the other levels there is none to remove.
    if (current == SVSDirty::Clean) {
        const bool removed = RIRAudioGraphModel::instance()->removeSegment(m_segmentIdentifier);
        QOV_LOG_DEBUG << logId(this) << "remove dirty" << m_segmentIdentifier;
        if (!removed)
            QOV_LOG_WARN << "Remove segment failed!";
    }

    if (const std::shared_ptr<SingPattern> pattern = m_group ? m_group->pattern() : nullptr) {
        const float from = float(m_paramStartTime);
        const float to = float(m_paramEndTime);
        // Each test asks whether this raise crosses the level of that curve, so curves cleared by
        // an earlier raise are left alone. From Audio to Falsetto, energy, tension and falsetto
        // are cleared while breathiness and pitch stay; from Tension to All, falsetto, breathiness
        // and pitch follow.
        if (current <= SVSDirty::Params && type >= SVSDirty::Energy)
            pattern->clearDefaultEnergy(from, to);
        if (current <= SVSDirty::Energy && type >= SVSDirty::Tension)
            pattern->clearDefaultTension(from, to);
        if (current <= SVSDirty::Tension && type >= SVSDirty::Falsetto)
            pattern->clearDefaultFalsetto(from, to);
        if (current <= SVSDirty::Falsetto && type >= SVSDirty::Breathiness)
            pattern->clearDefaultBreathiness(from, to);
        if (current <= SVSDirty::Breathiness && type >= SVSDirty::All)
            pattern->clearDefaultPitch(from, to);
    }

    // Must follow the clearing above, which still needs the old parameter range.
    if (type == SVSDirty::All)
        resetTime();
    m_dirtyType = type;
    emit dirtyTypeChanged();
}

QList<QList<QPointF>> SVSPiece::getParams(const QJsonObject &curve)
{
    const double hopTime = curve.value(QLatin1String("hop_time")).toDouble(0);
    const double startTime = curve.value(QLatin1String("start_time")).toDouble(0);
    const QJsonArray values = curve.value(QLatin1String("values")).toArray();
    const QJsonArray intervals = curve.value(QLatin1String("enable_intervals")).toArray();
    const qint64 lastIndex = qint64(values.size()) - 1;

    QList<std::pair<qint64, qint64>> ranges;
    // Without intervals the whole array counts as enabled. If "values" is empty as well, the range
    // is 0 to -1 and yields an empty list.
    if (intervals.isEmpty()) {
        ranges.append({0, lastIndex});
    } else {
        for (const QJsonValue &interval : intervals) {
            const QJsonObject object = interval.toObject();
            // A missing end_index reads as -1, which makes the interval empty.
            ranges.append({object.value(QLatin1String("start_index")).toInteger(0),
                object.value(QLatin1String("end_index")).toInteger(-1)});
        }
    }

    QList<QList<QPointF>> result;
    result.reserve(ranges.size());
    // Valid stretches do not overlap: all of them together never hold more points than
    // "values", whatever repeated intervals a file lists.
    qint64 budget = values.size();
    for (const auto &[first, last] : ranges) {
        // The indexes come from the server: only the part inside "values" is read.
        const qint64 from = std::max<qint64>(first, 0);
        qint64 to = std::min(last, lastIndex);
        // With 10 values and the interval 0 to 5 listed twice, the first takes 6 points and leaves
        // a budget of 4, so the second ends at index 3. Once the budget is 0, the end falls before
        // the start and nothing is read.
        if (from <= to)
            to = std::min(to, from + budget - 1);
        QList<QPointF> points;
        if (from <= to) {
            points.reserve(to - from + 1);
            budget -= to - from + 1;
        }
        // The index counts from the start of "values", not of the interval: with hop_time 0.01 and
        // start_time 2, value 50 lies at 2.5 seconds.
        for (qint64 i = from; i <= to; ++i)
            points.append(
                QPointF(double(i) * hopTime + startTime, values.at(qsizetype(i)).toDouble(0)));
        // An interval that leaves no points still adds an empty list, so the result has one entry
        // per range.
        result.append(points);
    }
    return result;
}

bool SVSPiece::setParams(const QJsonObject &file, double pstSec)
{
    QOV_LOG_DEBUG << logId(this) << m_dirtyType;
    if (m_dirtyType <= SVSDirty::Clean)
        return true;

    const QJsonArray notes = file.value(QLatin1String("notes")).toArray();
    const QList<SVSNote> &svsNotes = m_segment.notes();
    // Checked before anything is written, so a refusal leaves notes and curves as they were.
    // Surplus entries are accepted and ignored, as the loop below runs over the piece's own note
    // groups.
    if (notes.size() < svsNotes.size()) {
        QOV_LOG_WARN << "Received mismatched parameter file!";
        // The file itself stays out of the log: only how much of it there was.
        QOV_LOG_INFO << "parameter file:" << notes.size() << "notes,"
                     << QJsonDocument(file).toJson(QJsonDocument::Compact).size() << "bytes";
        QOV_LOG_INFO << QJsonDocument(QOVSequenceFile::generateQOVS(this, false))
                            .toJson(QJsonDocument::Compact);
        return false;
    }

    // setAudio() places the sound at this time, and setDirty() later clears the curves from it
    // onwards.
    m_audioStartTime = pstSec;
    m_paramStartTime = pstSec;

    for (qsizetype i = 0; i < svsNotes.size(); ++i) {
        const SingNoteGroup &group = svsNotes.at(i).group();
        // Both head and tail consonants of a group are written to its first note.
        const std::shared_ptr<SingNote> head
            = group.notes().isEmpty() ? nullptr : group.notes().first();
        const std::shared_ptr<SingPattern> pattern = group.pattern();
        if (!head || !pattern)
            continue;
        const Syllable syllable = group.effectiveSyllable();
        const QJsonObject entry = notes.at(i).toObject();
        const double patternStartSec = Project::instance()->pos2Time(pattern->pos());

        const QJsonValue headValue = entry.value(QLatin1String("consonant_time_head"));
        if (headValue.isArray()) {
            const QJsonArray array = headValue.toArray();
            const std::optional<QList<double>> seconds = consonantSeconds(array);
            // Lengths are taken only if their count fits the syllable and differs from what the
            // group holds. A group that already has the full set keeps its own lengths.
            if (seconds && array.size() != group.headConsonants().size()
                && array.size() == syllable.headConsonantCount()) {
                // The anchor is the start of the note, given once in seconds and once in ticks.
                // Both must name the same point on the project timeline, hence the pattern's
                // position is added to each.
                const QList<int> ticks
                    = consonantTicks(*seconds, head->timeBegin(pattern->pos()) + patternStartSec,
                        double(pattern->pos()) + head->pos());
                head->setHeadConsonants(ticks);
                qint64 sum = 0;
                for (const int tick : ticks)
                    sum += tick;
                // Head consonants take their room from the breath before the note. Ticks of 100
                // and 140 remove a breath of 240, while one of 241 stays.
                if (head->brLen() > 0 && sum >= head->brLen()) {
                    head->setBrLen(0);
                    head->setBreathSelected(false);
                }
            }
        }

        const QJsonValue tailValue = entry.value(QLatin1String("consonant_time_tail"));
        if (tailValue.isArray()) {
            const QJsonArray array = tailValue.toArray();
            const std::optional<QList<double>> seconds = consonantSeconds(array);
            if (seconds && array.size() != group.tailConsonants().size()
                && array.size() == syllable.tailConsonantCount()) {
                QList<int> ticks
                    = consonantTicks(*seconds, head->timeEnd(pattern->pos()) + patternStartSec,
                        double(pattern->pos()) + head->endPos());
                // Truncation can leave a very short consonant with 0 ticks; in the tail each one
                // gets at least 1, even if the run grows a little by that.
                for (int &tick : ticks)
                    tick = std::max(tick, 1);
                head->setTailConsonants(ticks);
            }
        }
    }

    if (const std::shared_ptr<SingPattern> pattern = m_group ? m_group->pattern() : nullptr) {
        const QJsonObject params = file.value(QLatin1String("piece_params")).toObject();
        const float from = float(m_paramStartTime);
        const float to = float(m_paramEndTime);
        // A missing curve reads as an empty object, for which getParams() returns one empty list,
        // so the setter still runs once for the range.
        const auto curve = [&params](const char *key) {
            return getParams(params.value(QLatin1String(key))
                                 .toObject()
                                 .value(QLatin1String("synth"))
                                 .toObject());
        };
        for (const QList<QPointF> &points : curve("pitch"))
            pattern->setDefaultPitch(points, from, to);
        for (const QList<QPointF> &points : curve("energy"))
            pattern->setDefaultEnergy(points, from, to);
        for (const QList<QPointF> &points : curve("tension"))
            pattern->setDefaultTension(points, from, to);
        for (const QList<QPointF> &points : curve("falsetto"))
            pattern->setDefaultFalsetto(points, from, to);
        // The file's name for breathiness is "air".
        for (const QList<QPointF> &points : curve("air"))
            pattern->setDefaultBreathiness(points, from, to);
    }

    // Parameters are in place and only the sound is missing: the piece no longer asks for a fetch
    // but still needs synthesis.
    m_dirtyType = SVSDirty::Audio;
    emit dirtyTypeChanged();
    return true;
}

void SVSPiece::setAudio(const QString &path)
{
    const QPointer<SVSPiece> self(this);
    const std::shared_ptr<SingPattern> pattern = m_group ? m_group->pattern() : nullptr;
    if (!pattern) {
        // Only an abandoned piece outlives its group; its audio is not wanted.
        deliverSegment(self, SegmentIdentifier());
        return;
    }
    // The model gets the start relative to the pattern: audio at 12.5 seconds in a pattern that
    // begins at 10 is placed at 2.5.
    const double startSec = m_audioStartTime - Project::instance()->pos2Time(pattern->pos());
    // A cancelled or failed hand-over is a segment that was not made.
    RIRAudioGraphModel::instance()
        ->setSingSegment(pattern, path, startSec)
        .then([self](SegmentIdentifier identifier) { deliverSegment(self, identifier); })
        // Cancellation before failure: the other order lets a cancellation pass unseen.
        .onCanceled([self] { deliverSegment(self, SegmentIdentifier()); })
        .onFailed([self] { deliverSegment(self, SegmentIdentifier()); });
}

void SVSPiece::setError(const QString &message)
{
    // An empty message would not count as an error, because hasError() tests the text.
    m_errorMessage = message;
    emit synthesisErrorOccurred();
}

void SVSPiece::onSetSegmentFinished(SegmentIdentifier identifier)
{
    QOV_LOG_DEBUG << logId(this) << "set audio" << identifier;
    // The level is left as it is, so the piece still counts as dirty.
    if (identifier.isNull()) {
        QOV_LOG_WARN << "set audio failed!";
        emit setAudioFinished(false);
        return;
    }
    // The piece changed or was given up while the model was working, so the new segment no longer
    // fits and is taken out. Success is still reported, since the hand-over itself worked, and the
    // level is not lowered.
    if (isSynthesisAbandoned()) {
        const bool removed = RIRAudioGraphModel::instance()->removeSegment(identifier);
        QOV_LOG_DEBUG << logId(this) << "remove abandon" << identifier;
        if (!removed)
            QOV_LOG_WARN << "Remove segment failed!";
        emit setAudioFinished(true);
        return;
    }
    QOV_LOG_INFO << "set audio success";
    // Automation points count from the start of the audio: with audio from 12 and parameters until
    // 15 seconds, the gain is 1 at 3 and 0 at 3.1.
    const double fadeStart = m_paramEndTime - m_audioStartTime;
    RIRAudioGraphModelUtils::SegmentAutomationPointMap points;
    points.insert({fadeStart, 1.0f, 1});
    points.insert({fadeStart + kFadeOutSec, 0.0f, 1});
    RIRAudioGraphModel::instance()->registerSegmentAutomation(identifier, points);
    // Kept so that setDirty() can remove this segment later. It is stored together with the level
    // before the signals go out, so listeners find the piece already clean.
    m_segmentIdentifier = identifier;
    m_dirtyType = SVSDirty::Clean;
    emit dirtyTypeChanged();
    emit setAudioFinished(true);
}
