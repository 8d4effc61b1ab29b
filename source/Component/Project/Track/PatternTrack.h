#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <utility>

#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/Track/BaseTrack.h"

// A track that holds patterns of one kind, in the order the user arranged them on the
// timeline; the track shares ownership of them. It holds only patterns it is compatible
// with, so the kinds' typed walks may cast without a check. GUI thread only.
class PatternTrack : public BaseTrack
{
public:
    explicit PatternTrack(const std::shared_ptr<TrackInfo> &info);
    ~PatternTrack() override;

    // Whether a pattern (or a pattern record) is of this track's kind; null never is.
    virtual bool isCompatibleWith(const std::shared_ptr<BasePattern> &pattern) const = 0;
    virtual bool isCompatibleWith(const std::shared_ptr<PatternInfo> &info) const = 0;

    // insertPattern at the end.
    std::shared_ptr<BasePattern> appendPattern(const std::shared_ptr<BasePattern> &pattern);
    // Inserts before index (0 .. patternCount()) and returns the pattern. A pattern already
    // on the track is logged and inserted again; a null or incompatible pattern, or an index
    // out of range, is logged and refused with null.
    std::shared_ptr<BasePattern> insertPattern(
        int index, const std::shared_ptr<BasePattern> &pattern);
    int patternCount() const { return int(m_patterns.size()); }
    bool containsPattern(const std::shared_ptr<BasePattern> &pattern) const;
    // Removes and returns the pattern at index; out of range is logged and returns null.
    std::shared_ptr<BasePattern> deletePattern(int index);
    // Removes every occurrence; false when there was none.
    bool deletePattern(const std::shared_ptr<BasePattern> &pattern);
    // Null when index is out of range.
    std::shared_ptr<BasePattern> getPatternAt(int index) const;
    // First position of the pattern, -1 when absent.
    int getPatternIndex(const std::shared_ptr<BasePattern> &pattern) const;
    void clearPattern();

    // Walk the patterns present when the call began; f must not change the pattern list.
    // The breakable forms stop after the first false.
    void foreachPattern(const std::function<void(std::shared_ptr<BasePattern>)> &f) const;
    void foreachPatternBreakable(const std::function<bool(std::shared_ptr<BasePattern>)> &f) const;
    // Walk by index, reading the list anew before each step, so f may add or remove patterns.
    void foreachPattern(
        const std::function<void(std::shared_ptr<BasePattern>, long long)> &f) const;
    void foreachPatternBreakable(
        const std::function<bool(std::shared_ptr<BasePattern>, long long)> &f) const;
    // The first pattern the predicate accepts, else null.
    std::shared_ptr<BasePattern> findPatternIf(
        std::function<bool(std::shared_ptr<BasePattern>)> predicate) const;

protected:
    // The pattern records of the track's patterns, in order.
    QList<std::shared_ptr<PatternInfo>> patternInfos() const;

    // The kinds' typed look-up and walks: the rules above, each pattern cast to P without a
    // check, which holds because insertPattern lets in only compatible patterns.
    template <typename P>
    std::shared_ptr<P> getPatternAtAs(int index) const
    {
        return std::static_pointer_cast<P>(getPatternAt(index));
    }
    template <typename P>
    void foreachPatternAs(const std::function<void(std::shared_ptr<P>)> &f) const
    {
        foreachPattern([&f](std::shared_ptr<BasePattern> pattern) {
            f(std::static_pointer_cast<P>(std::move(pattern)));
        });
    }
    template <typename P>
    void foreachPatternBreakableAs(const std::function<bool(std::shared_ptr<P>)> &f) const
    {
        foreachPatternBreakable([&f](std::shared_ptr<BasePattern> pattern) {
            return f(std::static_pointer_cast<P>(std::move(pattern)));
        });
    }
    template <typename P>
    void foreachPatternAs(const std::function<void(std::shared_ptr<P>, long long)> &f) const
    {
        foreachPattern([&f](std::shared_ptr<BasePattern> pattern, long long index) {
            f(std::static_pointer_cast<P>(std::move(pattern)), index);
        });
    }
    template <typename P>
    void foreachPatternBreakableAs(
        const std::function<bool(std::shared_ptr<P>, long long)> &f) const
    {
        foreachPatternBreakable([&f](std::shared_ptr<BasePattern> pattern, long long index) {
            return f(std::static_pointer_cast<P>(std::move(pattern)), index);
        });
    }
    template <typename P>
    std::shared_ptr<P> findPatternIfAs(std::function<bool(std::shared_ptr<P>)> predicate) const
    {
        return std::static_pointer_cast<P>(
            findPatternIf([predicate = std::move(predicate)](std::shared_ptr<BasePattern> pattern) {
                return predicate(std::static_pointer_cast<P>(std::move(pattern)));
            }));
    }

private:
    QList<std::shared_ptr<BasePattern>> m_patterns;
};
