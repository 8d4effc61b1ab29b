// The item's side of turning previews into commands, and the room a placed item makes on
// its track.
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

#include <algorithm>
#include <optional>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/BasePattern.h"
#include "Component/Project/Pattern/PatternFactory.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/PatternTrack.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/UndoStack/PatternCommands.h"

void PatternBaseGraphicsObject::commitPreview(
    QUndoCommand *parent, PreviewCommitingSessionState &session)
{
    if (shouldBeActionTransparent())
        return;
    A_ASSERT_X(parent, "commitPreview", "commandParent");
    if (!m_isPreview || !m_pattern)
        return;

    const int targetIndex = viewTrackIndex(false);
    auto target
        = std::dynamic_pointer_cast<PatternTrack>(Project::instance()->getTrackAt(targetIndex));
    // An empty track of the other kind is replaced by a prepared one.
    if (target && TrackUtils::notSameButCanConvertTrack(target, TrackUtils::trackTypeFor(m_pattern)))
        target = nullptr;

    if (targetIndex != patternActualTrackIndex() && m_track && m_track->containsPattern(m_pattern))
        new PatternDeleteCommand(m_state, m_track, m_pattern, parent);

    bool replacedBySections = false;
    if (!target) {
        if (!session.preparedTrackIndexes.contains(targetIndex)) {
            if (m_track)
                TrackUtils::prepareTrackFor(
                    targetIndex, m_track, m_state, parent, LanguageNS::Language(-1), true);
            else
                TrackUtils::prepareTrackFor(targetIndex, m_pattern, m_state, parent);
            session.preparedTrackIndexes.insert(targetIndex);
        }
        new PatternAddCommand(m_state, targetIndex, m_pattern, parent);
    } else {
        if (!target->containsPattern(m_pattern))
            new PatternAddCommand(m_state, target, m_pattern, parent);
        // A covered pattern is deleted whole: its sections would lie under the covering item.
        if (!m_previewInnerClips.isEmpty() && !m_previewDeleted) {
            new PatternDeleteCommand(m_state, target, m_pattern, parent);
            const int begin = viewBegin(false);
            for (const auto &[sectionBegin, sectionEnd] : getValidSectionsInPreview()) {
                const std::shared_ptr<PatternInfo> record = m_pattern->info();
                record->clipPos = sectionBegin - begin;
                record->clipDur = sectionEnd - sectionBegin;
                if (const std::shared_ptr<BasePattern> piece = PatternFactory::create(record))
                    new PatternAddCommand(m_state, target, piece, parent);
            }
            // The pattern is gone under this parent: a geometry or delete command of it
            // would act on a pattern its track no longer holds.
            replacedBySections = true;
        }
    }

    if (!qFuzzyCompare(m_painterBaseOpacity, 1.0))
        setPainterBaseOpacityBase(1.0);

    if (!replacedBySections) {
        if (m_pattern->pos() != m_previewPos || m_pattern->clipPos() != m_previewClipPos
            || m_pattern->clipDur() != m_previewClipDur) {
            // The content grows when the clip reaches past it and never shrinks here.
            int newDur = std::max(m_pattern->dur(), m_previewClipPos + m_previewClipDur);
            if (maxDuration() > 0) {
                newDur = std::min(newDur, maxDuration());
                setPreviewClipDur(std::min(m_previewClipDur, newDur - viewClipPos(false)));
            }
            if (m_previewClipPos < 0) {
                extendTowardBegin(parent, target);
            } else {
                const PatternGeometry from = PatternGeometry::constructFrom(m_pattern);
                const PatternGeometry to {m_previewPos, newDur, m_previewClipPos, m_previewClipDur};
                if (target)
                    new PatternGeometryCommand(m_state, target, m_pattern, from, to, parent);
                else
                    new PatternGeometryCommand(m_state, targetIndex, m_pattern, from, to, parent);
            }
        }
        if (target) {
            if (isSelected() && m_state)
                m_state->setCurrentPattern(target, m_pattern);
            if (m_previewDeleted)
                new PatternDeleteCommand(m_state, target, m_pattern, parent);
        }
    }

    m_isPreview = false;
    m_isImportDropTgt = false;
}

QList<std::pair<int, int>> PatternBaseGraphicsObject::getValidSectionsInPreview() const
{
    if (m_previewInnerClips.isEmpty())
        return {};
    const int viewBeginTick = viewPos(false);
    const int viewEndTick = viewBeginTick + viewDur(false);
    // Every clip is held to the visible span: another edit may have shortened the pattern
    // after the clip was made, and a section must never reach past what is shown.
    QList<std::pair<int, int>> clips;
    for (auto [begin, end] : m_previewInnerClips) {
        begin = std::max(begin, viewBeginTick);
        end = std::min(end, viewEndTick);
        if (begin < end)
            clips.append({begin, end});
    }
    if (clips.isEmpty())
        return {};
    std::sort(clips.begin(), clips.end(),
        [](const auto &lhs, const auto &rhs) { return lhs.first < rhs.first; });

    // The end of everything cut so far: a clip nested in an earlier one leaves no section.
    int coveredEnd = clips.first().second;
    QList<std::pair<int, int>> between;
    for (qsizetype i = 1; i < clips.size(); ++i) {
        const std::pair<int, int> &next = clips.at(i);
        if (next.first < coveredEnd) {
            QOV_LOG_WARN << "curr.second > next.first, curr=" << clips.at(i - 1) << "next=" << next
                         << "all=" << clips << "move curr's end to next's begin instead.";
            between.append({next.first, next.first});
        } else {
            between.append({coveredEnd, next.first});
        }
        coveredEnd = std::max(coveredEnd, next.second);
    }

    QList<std::pair<int, int>> sections {
        {viewBeginTick, clips.first().first}, {coveredEnd, viewEndTick}};
    sections.append(between);
    sections.removeIf([](const std::pair<int, int> &section) {
        return section.second - section.first < TrackUtils::kMinPatternTicks;
    });
    return sections;
}

void PatternBaseGraphicsObject::previewExclusive()
{
    A_ASSERT(!shouldBeActionTransparent());
    const TrackGraphicsScene *s = scene();
    const int trackIndex = viewTrackIndex(false);
    if (!s || trackIndex < 0)
        return;
    const QList<PatternBaseGraphicsObject *> items = s->patternItems();
    makeRoomAmong(items, trackIndex);
}

void PatternBaseGraphicsObject::previewExclusive(const ExclusiveCandidates &candidates)
{
    A_ASSERT(!shouldBeActionTransparent());
    const TrackGraphicsScene *s = scene();
    const int trackIndex = viewTrackIndex(false);
    if (!s || trackIndex < 0)
        return;
    // Each item is cut by this one alone, so the order of the groups does not matter.
    if (const std::shared_ptr<BaseTrack> track = Project::instance()->getTrackAt(trackIndex)) {
        const auto it = candidates.byTrack.constFind(track.get());
        if (it != candidates.byTrack.cend())
            makeRoomAmong(it.value(), trackIndex);
    }
    makeRoomAmong(candidates.others, trackIndex);
}

void PatternBaseGraphicsObject::makeRoomAmong(
    const QList<PatternBaseGraphicsObject *> &items, int trackIndex)
{
    // By track index and ticks, not by shape: rows of a small track height would make items
    // of neighbouring tracks collide, and touching items are no overlap. The ticks go first:
    // they rule out nearly every item without the project's track lookup.
    std::optional<std::pair<int, int>> span;
    for (PatternBaseGraphicsObject *other : items) {
        if (other == this || !other->m_pattern || other->shouldBeActionTransparent())
            continue;
        if (!span)
            span = std::make_pair(viewPos(false), viewEnd(false));
        const auto [s0, s1] = *span;
        if (!(other->viewPos(false) < s1 && s0 < other->viewEnd(false)) || other->isSelected()
            || other->viewTrackIndex(false) != trackIndex)
            continue;

        int g0 = other->viewPos(false);
        int g1 = other->viewEnd(false);
        if (s0 <= g0) {
            if (s1 > g1 - TrackUtils::kMinPatternTicks) {
                other->beginPreview();
                other->setPreviewDeleted(true);
            } else if (s1 > g0) {
                // The left part is covered; the end stays where it is.
                other->beginPreview();
                other->setPreviewClipPos(s1 - other->viewBegin(false));
                other->updatePosition();
                other->setPreviewClipDur(g1 - s1);
            }
        }

        g0 = other->viewPos(false);
        g1 = other->viewEnd(false);
        if (s1 >= g1) {
            if (s0 < g0 + TrackUtils::kMinPatternTicks) {
                other->beginPreview();
                other->setPreviewDeleted(true);
            } else if (s0 < g1) {
                other->beginPreview();
                other->setPreviewClipDur(s0 - g0);
                other->updatePosition();
            }
        }

        g0 = other->viewPos(false);
        g1 = other->viewEnd(false);
        if (s0 > g0 && s1 < g1) {
            other->beginPreview();
            QList<std::pair<int, int>> clips = other->previewInnerClips();
            clips.append({s0, s1});
            other->setPreviewInnerClips(clips);
        }

        // A neighbour cut during a clip drag is painted at its preview place too.
        if (m_isClipActionTgt)
            other->setIsClipActionTgt(true);
        other->updatePosition();
        other->update();
    }
}
