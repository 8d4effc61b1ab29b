/*
 * Keeps the ordered pattern list behind the typed tracks and guards what enters it. Additions pass
 * through insertPattern, which asks the concrete track whether the pattern fits; the look-ups,
 * walks and record export then rely on the list holding no null and no foreign kind. The walks
 * without an index run over a snapshot, those with one over the live list.
 */
#include "Component/Project/Track/PatternTrack.h"

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"

PatternTrack::PatternTrack(const std::shared_ptr<TrackInfo> &info)
    : BaseTrack(info)
{ }

PatternTrack::~PatternTrack() = default;

std::shared_ptr<BasePattern> PatternTrack::appendPattern(
    const std::shared_ptr<BasePattern> &pattern)
{
    return insertPattern(patternCount(), pattern);
}

std::shared_ptr<BasePattern> PatternTrack::insertPattern(
    int index, const std::shared_ptr<BasePattern> &pattern)
{
    A_ASSERT(!containsPattern(pattern));
    const bool compatible = isCompatibleWith(pattern);
    A_ASSERT(isCompatibleWith(pattern));
    // Typed walks cast without a check: a pattern of another kind never gets in.
    if (!compatible)
        return nullptr;
    // Equality with the count is allowed and appends: with 3 patterns, 0 to 3 are accepted and 4
    // is refused.
    if (index < 0 || index > patternCount()) {
        QOV_LOG_WARN << "insertPattern: index" << index << "outside 0 .." << patternCount();
        return nullptr;
    }
    m_patterns.insert(index, pattern);
    return pattern;
}

bool PatternTrack::containsPattern(const std::shared_ptr<BasePattern> &pattern) const
{
    return m_patterns.contains(pattern);
}

std::shared_ptr<BasePattern> PatternTrack::deletePattern(int index)
{
    // Here the count itself is out of range, so an empty track refuses every index.
    if (index < 0 || index >= patternCount()) {
        QOV_LOG_WARN << "deletePattern: index" << index << "outside 0 .." << patternCount() - 1;
        return nullptr;
    }
    return m_patterns.takeAt(index);
}

bool PatternTrack::deletePattern(const std::shared_ptr<BasePattern> &pattern)
{
    return m_patterns.removeAll(pattern) > 0;
}

std::shared_ptr<BasePattern> PatternTrack::getPatternAt(int index) const
{
    if (index < 0 || index >= patternCount())
        return nullptr;
    return m_patterns.at(index);
}

int PatternTrack::getPatternIndex(const std::shared_ptr<BasePattern> &pattern) const
{
    return int(m_patterns.indexOf(pattern));
}

void PatternTrack::clearPattern()
{
    m_patterns.clear();
}

void PatternTrack::foreachPattern(const std::function<void(std::shared_ptr<BasePattern>)> &f) const
{
    // The copy is implicitly shared, so it costs a reference count and keeps the patterns alive
    // for the walk.
    const QList<std::shared_ptr<BasePattern>> patterns = m_patterns;
    for (const auto &pattern : patterns)
        f(pattern);
}

void PatternTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<BasePattern>)> &f) const
{
    const QList<std::shared_ptr<BasePattern>> patterns = m_patterns;
    for (const auto &pattern : patterns) {
        if (!f(pattern))
            return;
    }
}

void PatternTrack::foreachPattern(
    const std::function<void(std::shared_ptr<BasePattern>, long long)> &f) const
{
    // The size is read again on each pass. If f deletes the current pattern, its successor slides
    // into the same index: deleting A at 0 from A, B, C makes the next call C at 1.
    for (long long i = 0; i < m_patterns.size(); ++i)
        f(m_patterns.at(i), i);
}

void PatternTrack::foreachPatternBreakable(
    const std::function<bool(std::shared_ptr<BasePattern>, long long)> &f) const
{
    for (long long i = 0; i < m_patterns.size(); ++i) {
        if (!f(m_patterns.at(i), i))
            return;
    }
}

std::shared_ptr<BasePattern> PatternTrack::findPatternIf(
    std::function<bool(std::shared_ptr<BasePattern>)> predicate) const
{
    for (const auto &pattern : m_patterns) {
        if (predicate(pattern))
            return pattern;
    }
    return nullptr;
}

QList<std::shared_ptr<PatternInfo>> PatternTrack::patternInfos() const
{
    QList<std::shared_ptr<PatternInfo>> infos;
    infos.reserve(m_patterns.size());
    // No null check is needed here, since insertPattern refuses null.
    for (const auto &pattern : m_patterns)
        infos.append(pattern->info());
    return infos;
}
