/*
 * Keeps tempo points in tick order and turns ticks into seconds and back. Each point caches its
 * ticks per second and its start time, so a conversion finds the governing point and calculates
 * only within that point's segment: a plain division or product while the tempo holds, the closed
 * forms of Ramp while it changes. Every start time builds on the one before, so an edit that can
 * shift later points ends with correctTime, run from the first point it affects. The look-ups by
 * tick rely on the order that addTempo maintains; calling setPos or setTime on a point already in
 * the map bypasses that upkeep.
 */
#include "Component/Project/TempoManager.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <cmath>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"

namespace {

// A segment between two points whose coefficient (ticks per second) changes linearly with
// the tick: the closed forms of time over tick and back, relative to its first point.
struct Ramp
{
    double p0; // first tick
    double span; // ticks to the next point
    double dk; // coefficient change over the segment
    // With k0 and k1 the coefficients at the two points and p1 the second tick, p * dk + f equals
    // span times the coefficient at tick p: k0 * span at the first point, k1 * span at the next.
    double f; // k0 * p1 - k1 * p0

    Ramp(const TempoManager::Tempo &a, const TempoManager::Tempo &b)
        : p0(a.pos())
        , span(static_cast<double>(b.pos() - a.pos()))
        , dk(b.coefficient() - a.coefficient())
        , f(a.coefficient() * b.pos() - b.coefficient() * a.pos())
    { }
    // Seconds from the first point to the tick.
    double secondsTo(double pos) const
    {
        // The integral of 1 / coefficient over the ticks. It divides by dk, so callers ask
        // segmentRamps first, which rules out equal tempos. From 960 to 1920 ticks per second over
        // ticks 0 to 960, span / dk is 1 and the result is ln 2, about 0.693 s, against 1 s at the
        // constant first tempo.
        return span / dk * std::log((pos * dk + f) / (p0 * dk + f));
    }
    // The tick reached after that many seconds.
    double posAfter(double seconds) const
    {
        // This is secondsTo solved for the tick. In the same ramp f is 921600, so ln 2 seconds
        // give (921600 * 2 - 921600) / 960 = 960, the tick of the next point.
        return ((p0 * dk + f) * std::exp(dk / span * seconds) - f) / dk;
    }
};

constexpr double kTicksPerQuarter = 480.0;
// Answers of an empty map; nothing relies on them beyond being finite.
constexpr double kFallbackBpm = 120.0;

double coefficientOf(double bpm)
{
    // At 120 bpm this is 2 quarters per second times 480, so 960 ticks per second.
    return bpm / 60.0 * kTicksPerQuarter;
}

} // namespace

TempoManager::Tempo::Tempo(const std::shared_ptr<TempoInfo> &info)
{
    // A null record gives a point without a tempo, which no map takes.
    if (info) {
        m_pos = info->pos;
        m_bpm = info->bpm;
        m_isLerp = info->isLerp;
    }
    calculateCoe();
}

// Updates this point alone. For a point in a map the start times after it, and its own after a
// ramp, are stale until correctTime runs, which the map's setBpm takes care of.
bool TempoManager::Tempo::setBpm(double bpm)
{
    if (!TempoManager::isValidBpm(bpm)) {
        QOV_LOG_WARN << "refused tempo" << bpm << "at" << m_pos;
        return false;
    }
    m_bpm = bpm;
    calculateCoe();
    return true;
}

void TempoManager::Tempo::calculateCoe()
{
    m_coefficient = coefficientOf(m_bpm);
}

std::shared_ptr<TempoInfo> TempoManager::Tempo::info() const
{
    return std::make_shared<TempoInfo>(m_pos, m_bpm, m_isLerp);
}

bool TempoManager::isValidBpm(double bpm)
{
    // A tempo of 0 would give a coefficient of 0, by which correctTime and pos2Time divide; one
    // NaN start time would spread to all later points.
    return std::isfinite(bpm) && bpm > 0.0;
}

TempoManager::TempoManager(const QList<std::shared_ptr<TempoInfo>> &infos)
{
    setTempoInfo(infos);
}

void TempoManager::setTempoInfo(const QList<std::shared_ptr<TempoInfo>> &infos)
{
    clearTempos();
    // Added in list order, an unsorted list would replace its first point and lose tempos.
    QList<std::shared_ptr<TempoInfo>> sorted;
    sorted.reserve(infos.size());
    for (const auto &info : infos) {
        if (info)
            sorted.append(info);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const std::shared_ptr<TempoInfo> &a, const std::shared_ptr<TempoInfo> &b) {
            return a->pos < b->pos;
        });
    // In ascending order each record belongs at the end, so addTempo finds its place at once and
    // has just that point's time to compute.
    for (const auto &info : std::as_const(sorted))
        addTempo(info);
}

void TempoManager::clearTempos()
{
    m_tempos.clear();
}

QList<std::shared_ptr<TempoInfo>> TempoManager::tempoInfo() const
{
    QList<std::shared_ptr<TempoInfo>> result;
    result.reserve(m_tempos.size());
    for (const auto &tempo : m_tempos)
        result.append(tempo->info());
    return result;
}

int TempoManager::tempoCount() const
{
    return static_cast<int>(m_tempos.size());
}

std::shared_ptr<TempoManager::Tempo> TempoManager::getTempo(int index) const
{
    if (index < 0 || index >= tempoCount())
        return nullptr;
    return m_tempos.at(index);
}

int TempoManager::getTempoPos(int index) const
{
    return m_tempos.at(index)->pos();
}

double TempoManager::getBpm(int index) const
{
    return m_tempos.at(index)->bpm();
}

bool TempoManager::isLerp(int index) const
{
    return m_tempos.at(index)->isLerp();
}

int TempoManager::getTempoIndex(const std::shared_ptr<Tempo> &tempo) const
{
    for (int i = 0; i < tempoCount(); ++i) {
        if (m_tempos.at(i) == tempo)
            return i;
    }
    return -1;
}

int TempoManager::addTempo(const std::shared_ptr<TempoInfo> &info)
{
    if (!info)
        return -1;
    return addTempo(std::make_shared<Tempo>(info));
}

int TempoManager::addTempo(const std::shared_ptr<Tempo> &tempo)
{
    if (!tempo)
        return -1;
    if (!isValidBpm(tempo->bpm())) {
        QOV_LOG_WARN << "refused tempo point at" << tempo->pos() << "with bpm" << tempo->bpm();
        return -1;
    }
    tempo->calculateCoe();
    if (m_tempos.isEmpty()) {
        tempo->setPos(0);
        tempo->setTime(0.0);
        m_tempos.append(tempo);
        return 0;
    }
    // Stops at the last point that is not after the new one. With points at 0, 480 and 960, tick
    // 720 stops at index 1 and is inserted at 2, while tick 480 stops at index 1 and replaces that
    // point.
    int i = tempoCount() - 1;
    while (i >= 0 && m_tempos.at(i)->pos() > tempo->pos())
        --i;
    // At or before the first point: it becomes the first point, which stays at tick 0.
    if (i < 0 || m_tempos.at(i)->pos() == tempo->pos()) {
        // A tick before the first point leaves i at -1, which is raised to 0 so that the first
        // point is replaced.
        i = std::max(i, 0);
        if (i == 0) {
            tempo->setPos(0);
            tempo->setTime(0.0);
        }
        m_tempos[i] = tempo;
        // Starts at the replaced index itself: the new object does not yet carry the right start
        // time, and a ramp leading into it now ends at a different tempo.
        correctTime(i);
        return i;
    }
    m_tempos.insert(i + 1, tempo);
    correctTime(i + 1);
    return i + 1;
}

std::shared_ptr<TempoManager::Tempo> TempoManager::deleteTempo(int index)
{
    if (index < 0 || index >= tempoCount())
        return nullptr;
    std::shared_ptr<Tempo> removed = m_tempos.takeAt(index);
    // The index now denotes the point that followed the removed one; its time has to be measured
    // from its new predecessor. After removing the last point there is nothing to recompute.
    correctTime(index);
    return removed;
}

std::shared_ptr<TempoManager::Tempo> TempoManager::deleteTempo(const std::shared_ptr<Tempo> &tempo)
{
    return deleteTempo(getTempoIndex(tempo));
}

bool TempoManager::setBpm(int index, double bpm)
{
    if (index < 0 || index >= tempoCount())
        return false;
    if (!m_tempos.at(index)->setBpm(bpm))
        return false;
    // Begins at this point, not the next, because a ramp from the previous point ends at this
    // tempo and so changes in length.
    correctTime(index);
    return true;
}

bool TempoManager::setBpm(const std::shared_ptr<Tempo> &tempo, double bpm)
{
    return setBpm(getTempoIndex(tempo), bpm);
}

bool TempoManager::setLerp(int index, bool isLerp)
{
    if (index < 0 || index >= tempoCount())
        return false;
    m_tempos.at(index)->setLerp(isLerp);
    // The flag shapes only the segment after this point, so its own start time stays valid.
    correctTime(index + 1);
    return true;
}

bool TempoManager::setLerp(const std::shared_ptr<Tempo> &tempo, bool isLerp)
{
    return setLerp(getTempoIndex(tempo), isLerp);
}

// Whether the segment after the point needs the Ramp formulas. The last point has no segment to
// ramp over, and equal tempos would make dk 0, so both count as constant.
bool TempoManager::segmentRamps(int index) const
{
    if (index < 0 || index + 1 >= tempoCount())
        return false;
    const auto &a = m_tempos.at(index);
    const auto &b = m_tempos.at(index + 1);
    // A NaN compares unequal, so it counts as a ramp.
    return a->isLerp() && !(a->bpm() == b->bpm());
}

void TempoManager::correctTime(int first)
{
    // Must run upwards, since each time is added to the one just computed. The first point is the
    // anchor and is left alone. At 120 bpm a constant segment of 960 ticks adds 960 / 960 = 1 s.
    for (int i = std::max(first, 1); i < tempoCount(); ++i) {
        const auto &prev = m_tempos.at(i - 1);
        const auto &cur = m_tempos.at(i);
        if (segmentRamps(i - 1)) {
            cur->setTime(prev->time() + Ramp(*prev, *cur).secondsTo(cur->pos()));
        } else {
            const double span = static_cast<double>(cur->pos() - prev->pos());
            cur->setTime(prev->time() + span / prev->coefficient());
        }
    }
}

int TempoManager::lastIndexAtOrBefore(double pos) const
{
    // Finds the first point beyond pos and steps back one. With points at 0, 480 and 960, pos 480
    // finds index 2 and gives 1; pos -1 finds index 0 and gives -1.
    const auto it = std::upper_bound(m_tempos.cbegin(), m_tempos.cend(), pos,
        [](double value, const std::shared_ptr<Tempo> &tempo) {
            return value < static_cast<double>(tempo->pos());
        });
    return static_cast<int>(it - m_tempos.cbegin()) - 1;
}

QString TempoManager::contentString() const
{
    QString content;
    for (const auto &tempo : m_tempos) {
        content += QStringLiteral("[pos = %1, bpm = %2, isLerp = %3]")
                       .arg(tempo->pos())
                       .arg(QString::number(tempo->bpm(), 'g', QLocale::FloatingPointShortest))
                       .arg(tempo->isLerp() ? 1 : 0);
    }
    return content;
}

double TempoManager::pos2Time(double pos) const
{
    using std::isnan;
    A_ASSERT(!isnan(pos));
    if (m_tempos.isEmpty()) {
        QOV_LOG_DEBUG << "pos2Time: pos=" << pos << "i=" << -1 << "tempoCount()" << tempoCount()
                      << "content:" << contentString();
        return pos / coefficientOf(kFallbackBpm);
    }
    const int i = pos < 0 ? -1 : lastIndexAtOrBefore(pos);
    if (i < 0) {
        // Before the map the first tempo is held constant even if its segment ramps. At 120 bpm,
        // tick -480 gives -0.5 s.
        const auto &first = m_tempos.first();
        return first->time() + (pos - first->pos()) / first->coefficient();
    }
    const auto &t0 = m_tempos.at(i);
    if (segmentRamps(i))
        return t0->time() + Ramp(*t0, *m_tempos.at(i + 1)).secondsTo(pos);
    return t0->time() + (pos - t0->pos()) / t0->coefficient();
}

double TempoManager::time2Pos(double time) const
{
    using std::isnan;
    A_ASSERT(!isnan(time));
    if (m_tempos.isEmpty()) {
        QOV_LOG_DEBUG << "time2Pos: time:" << time << "i=" << -1 << "tempoCount()" << tempoCount()
                      << "content:" << contentString();
        return time * coefficientOf(kFallbackBpm);
    }
    int i = -1;
    if (time >= 0) {
        // Start times ascend, so the first match from the back is the point in force. With 120 bpm
        // at tick 0 and 240 bpm at tick 960, neither ramping, 1.5 s matches the second point,
        // which starts at 1 s, and gives 960 + 0.5 * 1920 = 1920.
        for (int j = tempoCount() - 1; j >= 0; --j) {
            if (m_tempos.at(j)->time() <= time) {
                i = j;
                break;
            }
        }
    }
    if (i < 0) {
        const auto &first = m_tempos.first();
        return first->pos() + (time - first->time()) * first->coefficient();
    }
    const auto &t0 = m_tempos.at(i);
    if (segmentRamps(i))
        return Ramp(*t0, *m_tempos.at(i + 1)).posAfter(time - t0->time());
    return t0->pos() + (time - t0->time()) * t0->coefficient();
}

double TempoManager::bpmAtPos(int pos) const
{
    if (m_tempos.isEmpty())
        return kFallbackBpm;
    const int i = pos < 0 ? -1 : lastIndexAtOrBefore(pos);
    if (i < 0)
        return m_tempos.first()->bpm();
    const auto &t0 = m_tempos.at(i);
    if (!t0->isLerp())
        return t0->bpm();
    if (i + 1 >= tempoCount()) {
        QOV_LOG_WARN << "Find a tempo lerp begin whose end is missing.";
        return t0->bpm();
    }
    const auto &t1 = m_tempos.at(i + 1);
    // Linear in ticks, like the coefficient in Ramp, so both describe the same curve. Halfway from
    // 120 to 240 bpm the result is 180. Equal tempos need no special case here, as nothing is
    // divided by their difference.
    const double fraction
        = static_cast<double>(pos - t0->pos()) / static_cast<double>(t1->pos() - t0->pos());
    return t0->bpm() + (t1->bpm() - t0->bpm()) * fraction;
}

int TempoManager::tempoIndexAtPos(int pos, bool orBefore) const
{
    if (m_tempos.isEmpty())
        return -1;
    const int i = pos < 0 ? -1 : lastIndexAtOrBefore(pos);
    // A negative tick precedes every point, yet orBefore still answers with the first one, whose
    // tempo extends backwards.
    if (i < 0)
        return orBefore ? 0 : -1;
    if (orBefore || m_tempos.at(i)->pos() == pos)
        return i;
    return -1;
}

int TempoManager::tempoIndexAfterPos(int pos) const
{
    // With points at 0 and 480, tick 300 gives 1 and tick 480 gives 2, the count. An empty map
    // gives 0.
    return lastIndexAtOrBefore(pos) + 1;
}

bool TempoManager::hasKeyTempoAtPos(int pos) const
{
    if (m_tempos.isEmpty() || pos < 0)
        return false;
    const int i = lastIndexAtOrBefore(pos);
    return i >= 0 && m_tempos.at(i)->pos() == pos;
}
