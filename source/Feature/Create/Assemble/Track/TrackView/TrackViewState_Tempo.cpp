// Audio patterns keep their sound in place across a user's tempo edit: a preview on the items
// while the tempo points are dragged, one geometry command per pattern when the edit ends.
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

#include <QList>

#include <algorithm>

#include "Base/Core/Assert/QOVAssert.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/TempoManager.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/UndoStack/PatternMoveByTempoCommand.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"

namespace {

struct AudioPatternMove
{
    std::shared_ptr<AudioPattern> pattern;
    PatternGeometry oldGeometry;
    PatternGeometry newGeometry;
};

bool sameGeometry(const PatternGeometry &a, const PatternGeometry &b)
{
    return a.pos == b.pos && a.dur == b.dur && a.clipPos == b.clipPos && a.clipDur == b.clipDur;
}

int clipBegin(const PatternGeometry &g)
{
    return g.pos + g.clipPos;
}

int clipEnd(const PatternGeometry &g)
{
    return g.pos + g.clipPos + g.clipDur;
}

// Every audio pattern of the track under the new map, by new clip start. Audio keeps its
// length in seconds, so a slower tempo can make a clip reach into the next one: the earlier
// clip is cut where the next begins. Two clips that start on one tick are left as they are,
// since cutting the first would leave it no length at all.
QList<AudioPatternMove> calculatePatternGeometryInNewTempoInTrack(const TempoManager &oldMap,
    const TempoManager &newMap, const std::shared_ptr<AudioTrack> &track)
{
    QList<AudioPatternMove> moves;
    track->foreachPattern([&](std::shared_ptr<AudioPattern> pattern) {
        moves.append({pattern, PatternGeometry::constructFrom(pattern),
            calculatePatternGeometryInNewTempo(oldMap, newMap, track, pattern)});
    });
    if (moves.size() < 2)
        return moves;
    std::stable_sort(moves.begin(), moves.end(), [](const auto &a, const auto &b) {
        return clipBegin(a.newGeometry) < clipBegin(b.newGeometry);
    });
    for (qsizetype i = 0; i + 1 < moves.size(); ++i) {
        PatternGeometry &current = moves[i].newGeometry;
        const int nextBegin = clipBegin(moves.at(i + 1).newGeometry);
        if (nextBegin > clipBegin(current) && nextBegin < clipEnd(current))
            current.clipDur = nextBegin - clipBegin(current);
    }
    return moves;
}

} // namespace

void TrackViewState::connectTempoUserEdit()
{
    TimelineGlobalState *global = TimelineState::global();
    if (!global)
        return;
    connect(global, &TimelineGlobalState::tempoUserEditBegin, this, [this] {
        m_temposBeforeEdit = Project::instance()->tempoInfo();
        if (TrackGraphicsScene *s = scene())
            s->discardPreviews();
    });
    connect(global, &TimelineGlobalState::tempoUserEditPreviewing, this,
        &TrackViewState::previewRePositionAudioPatternsDueToTempoChange);
    connect(global, &TimelineGlobalState::tempoUserEditEnd, this, [this] {
        m_temposAfterEdit = Project::instance()->tempoInfo();
        rePositionAudioPatternsDueToTempoChange();
        // The items show the project again: a preview left standing would keep the last
        // tempo dragged, also where the edit changed nothing or is undone later.
        if (TrackGraphicsScene *s = scene())
            s->discardPreviews();
        m_temposBeforeEdit.clear();
        m_temposAfterEdit.clear();
    });
}

void TrackViewState::rePositionAudioPatternsDueToTempoChange()
{
    A_ASSERT(!m_temposBeforeEdit.isEmpty());
    A_ASSERT(!m_temposAfterEdit.isEmpty());
    // An empty map has no time at all: moving by it would throw every audio pattern to 0.
    const TempoManager oldMap(m_temposBeforeEdit);
    const TempoManager newMap(m_temposAfterEdit);
    if (oldMap.tempoCount() == 0 || newMap.tempoCount() == 0)
        return;
    RIRUndoStack *stack = RIRUndoStack::instance();
    Project::instance()->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        const QList<AudioPatternMove> moves
            = calculatePatternGeometryInNewTempoInTrack(oldMap, newMap, track);
        for (const AudioPatternMove &move : moves) {
            if (sameGeometry(move.oldGeometry, move.newGeometry))
                continue;
            expandProjectWhenNeeded(clipEnd(move.newGeometry));
            stack->push(new PatternMoveByTempoCommand(
                this, track, move.pattern, move.oldGeometry, move.newGeometry));
        }
    });
}

void TrackViewState::previewRePositionAudioPatternsDueToTempoChange(
    const QList<std::shared_ptr<TempoInfo>> &tempos)
{
    A_ASSERT(!m_temposBeforeEdit.isEmpty());
    const TempoManager oldMap(m_temposBeforeEdit);
    const TempoManager newMap(tempos);
    if (oldMap.tempoCount() == 0 || newMap.tempoCount() == 0)
        return;
    TrackGraphicsScene *s = scene();
    Project::instance()->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        const QList<AudioPatternMove> moves
            = calculatePatternGeometryInNewTempoInTrack(oldMap, newMap, track);
        for (const AudioPatternMove &move : moves) {
            expandProjectWhenNeeded(clipEnd(move.newGeometry));
            PatternBaseGraphicsObject *ui = s ? s->getPatternItemFor(move.pattern) : nullptr;
            A_ASSERT(ui);
            if (!ui)
                continue;
            ui->beginPreview();
            ui->setPreviewPos(move.newGeometry.pos);
            ui->setPreviewClipPos(move.newGeometry.clipPos);
            ui->setPreviewClipDur(move.newGeometry.clipDur);
            auto *aui = dynamic_cast<PatternAudioGraphicsObject *>(ui);
            A_ASSERT(aui);
            if (!aui)
                continue;
            aui->setPreviewTempos(tempos);
            aui->clearCache();
            aui->updatePosition();
            aui->update();
        }
    });
}
