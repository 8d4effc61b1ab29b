// Track headers dragged over the header column: the insertion row and action while the drag
// moves, the move as one exact undo step, the copy through the clipboard the user keeps, and
// payloads that name nothing to move.
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <functional>
#include <memory>

#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

// Plays Qt drag events into the header drop handlers of the view state, on a four-track project,
// and checks what the project, selection, undo stack and signals show afterwards. Most tests go
// through one helper that sends enter, move and drop in that order, with a fixed row in place of
// the row lookup. Project, undo stack and clipboard are reached through shared instances, so the
// tests compare against a recorded state and leave the clipboard empty. The payload parser is
// tested at the end without the fixture.
class TrackHeaderDropTest : public ArrangementFixture
{
protected:
    // Tracks: 0 "s", 1 "a", 2 "t", 3 "e" (empty).
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        auto empty = TrackFactory::createEmptyTrack();
        empty->setName("e");
        Project::instance()->addTrack(empty);
        // Headers and items for every track, as a load makes them.
        view->loadProject();
    }

    // The clipboard instance outlives a single test, so the track put there by the Alt test is
    // dropped here before the next test starts.
    void TearDown() override
    {
        QOVClipboard::instance()->clearStack();
        QOVClipboard::instance()->clear();
        ArrangementFixture::TearDown();
    }

    static std::string names()
    {
        QStringList texts;
        Project::instance()->foreachTrack(
            [&texts](std::shared_ptr<BaseTrack> track) { texts.append(track->rawName()); });
        return texts.join(' ').toStdString();
    }

    // A drag over the column to the row boundary, then the drop, as Qt delivers them: the
    // drop carries the action the last move settled on. True when the drop was accepted.
    bool drag(QMimeData *data, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Takes ownership: the events only borrow the pointer, and the data is freed on return.
        // Callers must pass a fresh object and not touch it afterwards.
        const std::unique_ptr<QMimeData> owned(data);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(QPoint(10, 10), actions, data, Qt::LeftButton, modifiers);
        state->enterThDrop(&enter);
        QDragMoveEvent move(QPoint(10, 10), actions, data, Qt::LeftButton, modifiers);
        state->moveThDrop(&move, [row](const QPoint &) { return row; });
        QDropEvent drop(QPointF(10.0, 10.0), actions, data, Qt::LeftButton, modifiers);
        // The drop is sent even after a refused move, with IgnoreAction, so the drop handler has
        // to refuse it too. Acceptance is cleared next, so a true result can only come from that
        // handler.
        drop.setDropAction(move.isAccepted() ? move.dropAction() : Qt::IgnoreAction);
        drop.setAccepted(false);
        state->dropThDrop(&drop);
        return drop.isAccepted();
    }
};

// Rows count boundaries in the order before the move. Dragging {0, 2} to row 1 takes out s and t;
// one of them lay above the boundary, so the block goes in at 1 - 1 = 0, giving "s t a e" and the
// selection {0, 1}. Dragging {1, 2} to row 3 gives 3 - 2 = 1, where the block already starts.
TEST_F(TrackHeaderDropTest, AMoveLandsWhereTheLineWasAsOneExactUndoStep)
{
    const struct
    {
        const char *name;
        QList<int> dragged;
        int row; // from the row lookup; negative: below the last track
        bool accepted;
        std::string after;
        QList<int> selected;
    } cases[] = {
        // Just below the dragged block is its own top: nothing moves.
        {"below its own block", {1, 2}, 3, false, "s a t e", {1, 2}},
        {"to the end", {1, 2}, -1, true, "s e a t", {2, 3}},
        {"onto the block's own top", {1, 2}, 1, false, "s a t e", {1, 2}},
        // The smallest index is the target, but the block has a gap: the move closes it.
        {"a block with a gap", {0, 2}, 1, true, "s t a e", {0, 1}},
        {"first to last", {0}, -1, true, "a t e s", {3}},
        {"last to first", {3}, 0, true, "e s a t", {0}},
        {"a row past the end is the end", {0}, 99, true, "a t e s", {3}},
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The step counts below are absolute, so each case has to begin with an empty stack.
        stack->clear();
        state->setSelectedTrackIDs(c.dragged);
        const QByteArray before = record();
        QSignalSpy removed(state.get(), &TrackViewState::trackRemoved);
        QSignalSpy added(state.get(), &TrackViewState::trackAdded);

        EXPECT_EQ(drag(TrackViewState::createTrackIndexesMimeData(c.dragged), c.row), c.accepted);
        EXPECT_EQ(names(), c.after);
        EXPECT_EQ(state->selectedTrackIDs(), c.selected);
        EXPECT_EQ(state->thDropIndicatorIndex(), -1);
        EXPECT_EQ(stack->count(), c.accepted ? 1 : 0);
        // Signals are counted before the undo, so they cover the drop alone: one removal for each
        // dragged track, none when refused.
        EXPECT_EQ(removed.count(), c.accepted ? c.dragged.size() : 0);
        for (const auto &args : removed)
            EXPECT_TRUE(args.at(2).toBool());
        for (const auto &args : added)
            EXPECT_TRUE(args.at(1).toBool());
        if (!c.accepted)
            continue;
        // Undoing here also returns the tracks to "s a t e", so the indexes in the next case mean
        // the same tracks.
        stack->undo();
        EXPECT_EQ(record(), before);
        EXPECT_EQ(state->selectedTrackIDs(), c.dragged);
    }
}

TEST_F(TrackHeaderDropTest, AltCopiesTheSelectedTracksAndLeavesTheClipboardAsItWas)
{
    QOVClipboard *clipboard = QOVClipboard::instance();
    const std::shared_ptr<TrackInfo> userClip = std::make_shared<AudioTrackInfo>("#B17EF3");
    clipboard->setTrack({userClip});
    state->setSelectedTrackIDs({1});
    const QByteArray before = record();
    QSignalSpy actionChanged(state.get(), &TrackViewState::thDropActionChanged);

    EXPECT_TRUE(drag(TrackViewState::createTrackIndexesMimeData({1}), 3, Qt::AltModifier));
    EXPECT_GE(actionChanged.count(), 1);
    EXPECT_EQ(state->thDropAction(), Qt::CopyAction);
    EXPECT_EQ(names(), "s a t a e");
    const auto copy = std::dynamic_pointer_cast<AudioTrack>(Project::instance()->getTrackAt(3));
    ASSERT_TRUE(copy);
    // The copy must be a new track object, not the source listed twice. No original leaves its
    // place, so row 3 is also the copy's final index.
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->patternCount(), 1);
    ASSERT_EQ(clipboard->type(), QOVClipboard::Track);
    ASSERT_EQ(clipboard->getTrack().size(), 1);
    // Compares pointers: the clipboard must hold the very object set above, not an equal one.
    EXPECT_EQ(clipboard->getTrack().first(), userClip);

    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(TrackHeaderDropTest, PayloadsThatNameNoRowOfThisProjectMoveNothing)
{
    // Same format and a payload that would name track 1, but not built by
    // createTrackIndexesMimeData, so it is the origin that gets it refused.
    const auto foreign = [] {
        auto *data = new QMimeData;
        data->setData(TrackViewState::kTrackIndexesMimeType, "1");
        return data;
    };
    // Starts from the program's own drag data and replaces only the payload, so the refusal
    // depends on the indexes. With four tracks, 4 is already one past the last.
    const auto own = [](const QByteArray &payload) {
        QMimeData *data = TrackViewState::createTrackIndexesMimeData({});
        data->setData(TrackViewState::kTrackIndexesMimeType, payload);
        return data;
    };
    const auto otherFormat = [] {
        auto *data = new QMimeData;
        data->setText("1");
        return data;
    };
    const struct
    {
        const char *name;
        // A factory and not a pointer, because drag() frees the data it is given.
        std::function<QMimeData *()> make;
    } cases[] = {
        {"another program's drag", foreign},
        {"another format", otherFormat},
        {"beyond the last track", [own] { return own("4,17"); }},
        {"negative and garbage", [own] { return own("-1,x,,2147483648"); }},
        {"empty", [own] { return own(""); }},
    };
    state->setSelectedTrackIDs({1});
    const QByteArray before = record();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(drag(c.make(), -1));
        EXPECT_EQ(record(), before);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
        EXPECT_EQ(state->thDropIndicatorIndex(), -1);
    }
}

TEST_F(TrackHeaderDropTest, TheLineFollowsTheDragAndGoesWhenItLeaves)
{
    std::unique_ptr<QMimeData> data(TrackViewState::createTrackIndexesMimeData({0}));
    QSignalSpy indicator(state.get(), &TrackViewState::thDropIndicatorIndexChanged);
    QSignalSpy action(state.get(), &TrackViewState::thDropActionChanged);
    QDragMoveEvent move(
        QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QPoint asked;
    state->moveThDrop(&move, [&asked](const QPoint &point) {
        asked = point;
        return 2;
    });
    EXPECT_EQ(asked, QPoint(5, 5));
    EXPECT_TRUE(move.isAccepted());
    ASSERT_EQ(indicator.count(), 1);
    // The signal carries the new row first, then the old one, with -1 for no line.
    EXPECT_EQ(indicator.first(), (QVariantList {2, -1}));
    EXPECT_EQ(state->thDropAction(), Qt::MoveAction);

    QDragLeaveEvent leave;
    state->leaveThDrop(&leave);
    // Qt events start out accepted, so the handler must have ignored this one.
    EXPECT_FALSE(leave.isAccepted());
    EXPECT_EQ(state->thDropIndicatorIndex(), -1);
    EXPECT_EQ(state->thDropAction(), Qt::IgnoreAction);
    EXPECT_EQ(indicator.count(), 2);
    // One change to MoveAction and one back to IgnoreAction.
    EXPECT_EQ(action.count(), 2);
}

// Bad entries are skipped one by one without rejecting the rest: "9,-1,x,,3" with 4 tracks still
// yields 3. Duplicates keep their first place, so "2,1,2" gives {2, 1} unsorted. 2147483648 is one
// above the largest 32-bit int and must be dropped, not wrapped. With no tracks even 0 is out of
// range.
TEST(TrackIndexesPayloadTest, OnlyRowsOfTheProjectAndEachOnce)
{
    const struct
    {
        QByteArray payload;
        int trackCount;
        QList<int> indexes;
    } cases[] = {
        {"1,2", 4, {1, 2}},
        {"2,1,2", 4, {2, 1}},
        {"9,-1,x,,3", 4, {3}},
        {"2147483648,0", 4, {0}},
        {"", 4, {}},
        {"0", 0, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TrackViewState::readTrackIndexes(c.payload, c.trackCount), c.indexes)
            << c.payload.constData();
    EXPECT_EQ(TrackViewState::writeTrackIndexes({0, 3}), QByteArray("0,3"));
}

} // namespace
} // namespace arrangement_test
