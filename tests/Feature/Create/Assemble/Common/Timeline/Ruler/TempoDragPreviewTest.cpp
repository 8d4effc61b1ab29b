/*
 * Drives the preview of a tempo marker drag by setting tick offsets on the ruler's global state,
 * without pointer input. A non-zero offset makes tempoMgrTgt a separate map with the selected
 * markers moved, while the project keeps its own map and selection. Discarding the preview or
 * setting offset 0 points tempoMgrTgt back at the project. Committing writes the moved map to the
 * project as one undo step and leaves the offset for the caller to reset.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "TempoLaneFixture.h"

using TimelineRulerPrivate::TimelineRulerGlobalState;

namespace {

// Gives any tempo map the text form used for the project's map, so a ramp of 140 bpm at tick 1920
// reads "1920:140~" and the two can be compared directly.
QStringList mapText(const TempoManager *map)
{
    QStringList text;
    for (const auto &info : map->tempoInfo())
        text.append(QStringLiteral("%1:%2%3").arg(info->pos).arg(info->bpm).arg(
            QString(info->isLerp ? "~" : "")));
    return text;
}

class TempoDragPreviewTest : public TempoLaneFixture
{
protected:
    // Asks about each index of the current target map, so the result refers to the preview's
    // numbering during a drag and to the project's once the preview is discarded.
    QSet<int> previewSelection() const
    {
        QSet<int> indexes;
        for (int i = 0; i < gs()->tempoMgrTgt()->tempoCount(); ++i) {
            if (gs()->isTempoSelected(i))
                indexes.insert(i);
        }
        return indexes;
    }
};

TEST_F(TempoDragPreviewTest, PreviewMovesSelectedMarkersWithoutTouchingTheProject)
{
    const struct
    {
        const char *name;
        std::initializer_list<TempoInfo> map;
        QSet<int> selected;
        int offset;
        QStringList preview;
        // Indexes count markers in tick order after the move, so they can differ from the selected
        // ones. In the last case 1920 and 3840 move by 3000 to 4920 and 6840; the unselected
        // marker at 5760 now lies between them, which turns {1, 2} into {1, 3}.
        QSet<int> previewSelected;
    } cases[] = {
        {"onto an unselected marker replaces it",
            {{0, 120, false}, {1920, 140, false}, {3840, 100, false}, {5760, 90, false}}, {1}, 1920,
            {"0:120", "3840:140", "5760:90"}, {1}},
        {"onto tick 0 replaces the first",
            {{0, 120, false}, {1920, 140, false}, {3840, 100, false}}, {1}, -1920,
            {"0:140", "3840:100"}, {0}},
        {"a ramp rejoins its markers past a later one",
            {{0, 120, true}, {1920, 140, false}, {3840, 100, false}, {5760, 90, false}}, {1}, 2880,
            {"0:120~", "3840:100~", "4800:140", "5760:90"}, {2}},
        {"the selection follows the moved markers",
            {{0, 120, false}, {1920, 140, false}, {3840, 100, false}, {5760, 90, false}}, {1, 2},
            3000, {"0:120", "4920:140", "5760:90", "6840:100"}, {1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        project()->setTempoInfo(tempoInfos(c.map));
        Q_EMIT global()->tempoChanged();
        const QStringList before = projectTempoMapText();
        select(c.selected);
        // Both spies start after the map and selection are set, so they count only what the offset
        // causes.
        QSignalSpy previewing(global(), &TimelineGlobalState::tempoUserEditPreviewing);
        QSignalSpy target(gs(), &TimelineRulerGlobalState::tempoMgrTgtChanged);

        gs()->setTempoDragPreviewOffset(c.offset);

        EXPECT_EQ(mapText(gs()->tempoMgrTgt()), c.preview);
        EXPECT_EQ(previewSelection(), c.previewSelected);
        EXPECT_EQ(projectTempoMapText(), before) << "the project's map is untouched";
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(target.count(), 1);
        ASSERT_EQ(previewing.count(), 1);
        // The signal carries a list of tempo points rather than a map, so a manager is built from
        // it to compare its text with the preview.
        const TempoManager sent(previewing.at(0).at(0).value<QList<std::shared_ptr<TempoInfo>>>());
        EXPECT_EQ(mapText(&sent), c.preview);

        gs()->discardTempoDragPreview();
        EXPECT_EQ(gs()->tempoMgrTgt(), static_cast<TempoManager *>(project()));
        EXPECT_EQ(gs()->tempoDragPreviewMoveOffset(), 0);
        EXPECT_EQ(previewSelection(), c.selected) << "the project's selection again";
    }
}

TEST_F(TempoDragPreviewTest, CommitIsOneUndoStepAndSelectsTheMovedMarkers)
{
    setTempos({{0, 120, true}, {1920, 140, false}, {3840, 100, false}, {5760, 90, false}});
    const QStringList before = projectTempoMapText();
    select({1});
    const int steps = undo()->count();
    gs()->setTempoDragPreviewOffset(2880);
    gs()->commitTempoDragPreview();
    EXPECT_EQ(gs()->tempoDragPreviewMoveOffset(), 2880) << "the caller ends the preview";
    gs()->setTempoDragPreviewOffset(0);

    // The marker at 1920 lands on 4800, past the one at 3840. The ramp from tick 0 therefore runs
    // to 3840 now, and the moved marker is selected under its new index 2.
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120~", "3840:100~", "4800:140", "5760:90"}));
    EXPECT_EQ(selection(), QSet<int>({2}));
    EXPECT_EQ(undo()->count(), steps + 1);
    EXPECT_FALSE(global()->isUserTempoEditOpen());
    undo()->undo();
    EXPECT_EQ(projectTempoMapText(), before);
    undo()->redo();
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120~", "3840:100~", "4800:140", "5760:90"}));
}

TEST_F(TempoDragPreviewTest, SameOffsetIsSilentAndOffsetZeroCommitsNothing)
{
    setTempos({{0, 120, false}, {1920, 140, false}});
    select({1});
    QSignalSpy offsets(gs(), &TimelineRulerGlobalState::tempoDragPreviewMoveOffsetChanged);
    QSignalSpy target(gs(), &TimelineRulerGlobalState::tempoMgrTgtChanged);
    QSignalSpy previewing(global(), &TimelineGlobalState::tempoUserEditPreviewing);
    gs()->setTempoDragPreviewOffset(960);
    gs()->setTempoDragPreviewOffset(960);
    EXPECT_EQ(offsets.count(), 1);
    EXPECT_EQ(target.count(), 1);
    EXPECT_EQ(previewing.count(), 1);

    // Going back to zero counts as a change of offset and ends the preview, so the commit below
    // finds nothing to write and adds no undo step.
    gs()->setTempoDragPreviewOffset(0);
    EXPECT_EQ(offsets.count(), 2);
    EXPECT_EQ(gs()->tempoMgrTgt(), static_cast<TempoManager *>(project()));
    const int steps = undo()->count();
    gs()->commitTempoDragPreview();
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(projectTempoMapText(), QStringList({"0:120", "1920:140"}));
    EXPECT_FALSE(global()->isUserTempoEditOpen());
}

} // namespace
