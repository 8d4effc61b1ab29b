/*
 * Drives seeds into and out of the seed area by drag, double click and clipboard, and compares the
 * edit requests that result. Drags are delivered as synthetic enter, move and drop events, and
 * clipboard lists are placed through the real QGuiApplication clipboard. Requests are logged as
 * text in which "del 0:1" means position 0, code 1, and the numbers after it are timbre and style,
 * with L for a locked seed. Tests that also check the resulting order or the undo stack call
 * attachEditor after loading, so that requests are applied to the mix.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedDragLineWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "SeedAreaFixture.h"
#include "support/PointerEvents.h"
#include "support/ToastPage.h"

using namespace seeds_test;
using qovtest::sendMouse;

namespace {

const QString kOtherRouterToast = QStringLiteral("不可粘贴不同路的种子");

class SeedTransferTest : public SeedAreaFixture
{
protected:
    void TearDown() override
    {
        // The executor is static and its lambda holds a pointer to this fixture, so it is reset
        // before the fixture goes away.
        RecipeSeedWidget::setDragExecutorForTest({});
        SeedAreaFixture::TearDown();
    }

    // x just left of the centre of the seed at the position, or right of the last seed.
    int xBefore(int position) const
    {
        // Needs at least one seed: with a count of 0 the index would be -1. Tests on an empty area
        // pass a plain x instead.
        if (position >= area->getRecipeSeedsCount())
            return seed(area->getRecipeSeedsCount() - 1)->geometry().right() + 2;
        const QRect frame = seed(position)->frameGeometry();
        // One pixel left of the centre falls in the half that means "before this seed". A frame
        // from 0 to 99 gives 49 - 1 = 48.
        return (frame.left() + frame.right()) / 2 - 1;
    }

    // Delivers a drag moving to x and, when asked, dropped there, as the drag loop would.
    // Returns whether the drop was accepted.
    bool dragTo(const QMimeData *mime, int x, bool drop = true)
    {
        const QPointF at(x, 150);
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.get(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.get(), &move);
        // Read between the move and the drop, because the line is hidden again once the drag has
        // ended.
        lineAtDrop = area->dragLinePosition();
        if (!drop)
            return move.isAccepted();
        QDropEvent dropEvent(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area.get(), &dropEvent);
        return dropEvent.isAccepted();
    }

    // Drags the seed at the position with the mouse and drops it at x.
    void moveSeed(int position, int x)
    {
        // Replaces the blocking drag loop: the events reach the area while the source seed is
        // still inside its mouse move handler. The lambda takes x by value and hands over the mime
        // data that the seed itself built.
        RecipeSeedWidget::setDragExecutorForTest([this, x](QDrag *drag) {
            dragTo(drag->mimeData(), x);
            return Qt::MoveAction;
        });
        RecipeSeedWidget *source = seed(position);
        const QPointF start(40, 30);
        sendMouse(source, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // The 40 pixel step is meant to exceed the start distance, so this one move starts the
        // drag and the drop is over when sendMouse returns.
        sendMouse(source, QEvent::MouseMove, start + QPointF(40, 0), Qt::NoButton, Qt::LeftButton);
    }

    // The caller owns the result. A temporary lives until the end of the full expression, so its
    // get() can be passed straight to dragTo.
    static std::unique_ptr<QMimeData> voiceSeed(long long code, long long routerId)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setData(
            QString::fromLatin1(kVoiceSeedMimeFormat), writeVoiceSeedPayload(code, routerId));
        return mime;
    }

    static void putList(const char *format, const RecipeSeedListPayload &payload)
    {
        auto *mime = new QMimeData;
        mime->setData(QString::fromLatin1(format), RecipeSeedMimeData::writeSeedList(payload));
        // The clipboard takes ownership of the mime data, hence the plain new.
        QGuiApplication::clipboard()->setMimeData(mime);
    }

    static std::optional<RecipeSeedListPayload> clipList(const char *format)
    {
        return RecipeSeedMimeData::readSeedList(QGuiApplication::clipboard()->mimeData(), format);
    }

    // -1 means that no line is shown.
    int lineAtDrop = -1;
};

} // namespace

TEST_F(SeedTransferTest, MovingASeedIsRequestedWhenItsDragEnds)
{
    loadCodes({1, 2, 3, 4, 5});
    attachEditor();
    QList<bool> dragging;
    QObject::connect(area.get(), &RecipeSeedsContentWidget::seedDragging, area.get(),
        [&](bool on) { dragging << on; });
    struct Case
    {
        const char *name;
        int from, before;
        QList<long long> order;
        QString request;
    };
    // The cases build on each other, each starting from the order the previous one left. Positions
    // in a request count after the removal: moving seed 1 from 0 to before the fourth seed shows
    // the line at 3, but adds at 2 because the list has become one shorter.
    const QList<Case> cases = {
        {"first before the fourth", 0, 3, {2, 3, 1, 4, 5}, "del 0:1 0.5/0.5; add 2:1 0.5/0.5"},
        {"fourth to the front", 3, 0, {4, 2, 3, 1, 5}, "del 3:4 0.5/0.5; add 0:4 0.5/0.5"},
        {"second to the end", 1, 5, {4, 3, 1, 5, 2}, "del 1:2 0.5/0.5; add 4:2 0.5/0.5"},
        {"onto itself", 2, 2, {4, 3, 1, 5, 2}, ""},
        {"right after itself", 2, 3, {4, 3, 1, 5, 2}, ""},
    };
    for (const Case &c : cases) {
        requests.clear();
        dragging.clear();
        moveSeed(c.from, xBefore(c.before));
        EXPECT_EQ(order(), c.order) << c.name;
        EXPECT_EQ(requests.join(""), c.request) << c.name;
        // Where a drop would leave the order as it is, no line appears and no request follows, yet
        // the drag still reports its start and end.
        EXPECT_EQ(lineAtDrop, c.request.isEmpty() ? -1 : c.before) << c.name;
        EXPECT_EQ(dragging, QList<bool>({true, false})) << c.name;
        EXPECT_FALSE(area->dragLine()->isVisible());
        EXPECT_EQ(area->getRecipeSeedsCount(), 5);
    }
}

TEST_F(SeedTransferTest, DroppedVoiceSeedIsAddedWhereTheLineStands)
{
    QStringList completions;
    QObject::connect(area.get(), &RecipeSeedsContentWidget::voiceSeedDropComplete, area.get(),
        [&] { completions << "done"; });
    loadCodes({}, 3);
    EXPECT_TRUE(dragTo(voiceSeed(1, kRouter).get(), 200));
    // An empty mix takes over the router of the seed dropped into it, here 3 to 7.
    EXPECT_EQ(requests, QStringList({"add 0:1 0.2/0.2 L router 3->7"}));
    EXPECT_EQ(completions.size(), 1);

    loadCodes({1, 2});
    requests.clear();
    EXPECT_TRUE(dragTo(voiceSeed(4, kRouter).get(), xBefore(1)));
    EXPECT_EQ(lineAtDrop, 1);
    EXPECT_EQ(requests, QStringList({"add 1:4 0.2/0.2 L"}));
    EXPECT_EQ(completions.size(), 1) << "only a drop at the end completes";
    requests.clear();
    // No editor is attached, so the earlier drop was requested but not applied. The list still
    // holds two seeds and position 2 is its end.
    EXPECT_TRUE(dragTo(voiceSeed(5, kRouter).get(), xBefore(2)));
    EXPECT_EQ(requests, QStringList({"add 2:5 0.2/0.2 L"}));
    EXPECT_EQ(completions.size(), 2);
}

TEST_F(SeedTransferTest, DoubleClickedVoiceSeedGoesToTheEnd)
{
    loadCodes({1, 2});
    attachEditor();
    area->handleVoiceSeedsDblClk(3, kRouter);
    EXPECT_EQ(requests, QStringList({"add 2:3 0.2/0.2 L"}));
    EXPECT_EQ(order(), QList<long long>({1, 2, 3}));
    // A seed the mix holds already would make an undo step that changes nothing.
    area->handleVoiceSeedsDblClk(1, kRouter);
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
}

TEST_F(SeedTransferTest, DropsOfOtherDataOrOnAnUnavailableMixAreRefused)
{
    loadCodes({1, 2});
    QMimeData text;
    text.setText("1");
    EXPECT_FALSE(dragTo(&text, 10));
    QMimeData broken;
    // The format name matches here, so it is the 15 bytes that fail to read as a payload.
    broken.setData(QString::fromLatin1(kVoiceSeedMimeFormat), QByteArray(15, '\1'));
    EXPECT_FALSE(dragTo(&broken, 10));
    // The voice seed is well formed and of the same router; the refusal comes from the mix, which
    // now holds 9.
    loadCodes({1, 9});
    EXPECT_FALSE(dragTo(voiceSeed(3, kRouter).get(), 10));
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(SeedTransferTest, CopiedSeedsAreInShownOrder)
{
    load({{1, 0.1, 0.2, true}, {2, 0.3, 0.4, false}, {3, 0.5, 0.6, false}});
    area->copySelectedSeeds();
    EXPECT_FALSE(clipList(RecipeSeedMimeData::kSelectedSeedsFormat)) << "nothing selected";
    // The seeds are clicked from right to left to show that the copy follows the shown order, not
    // the order of selection. Weights turn into whole percents, such as 0.1 into 10.
    sendMouse(seed(2), QEvent::MouseButtonPress, QPointF(40, 30), Qt::LeftButton, Qt::LeftButton);
    sendMouse(seed(0), QEvent::MouseButtonPress, QPointF(40, 30), Qt::LeftButton, Qt::LeftButton,
        Qt::ControlModifier);
    area->copySelectedSeeds();
    const RecipeSeedListPayload expected {{{1, 10, 10, true}, {3, 50, 60, false}}, kRouter};
    EXPECT_EQ(clipList(RecipeSeedMimeData::kSelectedSeedsFormat), expected);

    // Copying from the left column ignores the selection and takes the whole mix. The records keep
    // timbre, style and link alike; the format name alone tells which column was copied.
    area->handleRecipeLeftCopied(RecipeLeft::Style);
    const RecipeSeedListPayload all {
        {{1, 10, 10, true}, {2, 30, 40, false}, {3, 50, 60, false}}, kRouter};
    EXPECT_EQ(clipList(RecipeSeedMimeData::kLeftStyleFormat), all);
}

TEST_F(SeedTransferTest, PastedSeedsReplaceShownOnesAtTheEnd)
{
    loadCodes({1, 2, 3});
    attachEditor();
    putList(RecipeSeedMimeData::kSelectedSeedsFormat,
        {{{2, 70, 80, true}, {5, 10, 20, false}}, kRouter});
    area->pasteSeeds();
    // Seed 2 is in the mix already, so its old entry is removed first, leaving 1, 3. Both pasted
    // seeds then go in at position 2 in reverse: 5 first, then 2 in front of it, which restores
    // the clipboard order 2, 5.
    EXPECT_EQ(requests, QStringList({"del 1:2 0.5/0.5; add 2:5 0.1/0.2, 2:2 0.7/0.8"}));
    EXPECT_EQ(order(), QList<long long>({1, 3, 2, 5}));
    // The pasted record was linked, but the seed arrives unlocked.
    EXPECT_FALSE(track->singer().getComposition().value(2).lock());
    EXPECT_TRUE(area->selectedSeeds().isEmpty());
    // A single undo takes back the removal and both additions.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(order(), QList<long long>({1, 2, 3}));
}

TEST_F(SeedTransferTest, PasteFromAnotherRouterOnlyToasts)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    loadCodes({1, 2});
    putList(RecipeSeedMimeData::kSelectedSeedsFormat, {{{3, 10, 10, false}}, kRouter + 1});
    area->pasteSeeds();
    // The left column paste has its own entry point and must refuse a foreign router with the same
    // toast.
    putList(RecipeSeedMimeData::kLeftTimbreFormat, {{{3, 10, 10, false}}, kRouter + 1});
    area->handleRecipeLeftPasted();
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(page.texts(), QStringList({kOtherRouterToast, kOtherRouterToast}));
}

TEST_F(SeedTransferTest, PastesThatDoNotReadDoNothing)
{
    loadCodes({1, 2});
    for (const char *format : {RecipeSeedMimeData::kSelectedSeedsFormat,
             RecipeSeedMimeData::kLeftVoiceMixFormat, RecipeSeedMimeData::kLeftTimbreFormat}) {
        auto *mime = new QMimeData;
        // A count beyond the bytes that follow.
        QByteArray bytes = RecipeSeedMimeData::writeSeedList({{{3, 10, 10, false}}, kRouter});
        // Bytes 0 to 3 hold the length of the count text and bytes 4 and 5 its one UTF-16 digit,
        // so index 5 turns "1" into "9" while one record follows.
        bytes[5] = '9';
        mime->setData(QString::fromLatin1(format), bytes);
        QGuiApplication::clipboard()->setMimeData(mime);
        area->pasteSeeds();
        area->handleRecipeLeftPasted();
    }
    // This list reads correctly and has the right router, but holds no seeds to paste.
    putList(RecipeSeedMimeData::kSelectedSeedsFormat, {{}, kRouter});
    area->pasteSeeds();
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(SeedTransferTest, LeftColumnPastes)
{
    struct Case
    {
        const char *name;
        const char *format;
        RecipeSeedListPayload payload;
        QString request;
        QList<long long> order;
    };
    // A timbre or style paste replaces that one weight: seeds absent from the list fall to 0,
    // locks are dropped, and new seeds join at the end with the other weight at 0, as 5 does with
    // 0.4/0. A voice mix paste replaces the whole mix, even from another router, whose id it takes
    // over. Its deletions run from the back so that earlier positions stay valid, and its
    // additions go in at 0 in reverse.
    const QList<Case> cases = {
        {"timbre", RecipeSeedMimeData::kLeftTimbreFormat,
            {{{3, 70, 80, true}, {5, 40, 60, true}}, kRouter},
            "comp 1 0.1/0.2 L, 3 0.3/0.4 -> 1 0/0.2, 3 0.7/0.4; add 2:5 0.4/0", {1, 3, 5}},
        {"style", RecipeSeedMimeData::kLeftStyleFormat, {{{1, 70, 80, true}}, kRouter},
            "comp 1 0.1/0.2 L, 3 0.3/0.4 -> 1 0.1/0.8, 3 0.3/0; add ", {1, 3}},
        {"voice mix", RecipeSeedMimeData::kLeftVoiceMixFormat,
            {{{4, 70, 80, true}, {2, 10, 20, false}}, kRouter + 1},
            "del 1:3 0.3/0.4, 0:1 0.1/0.2 L; add 0:2 0.1/0.2, 0:4 0.7/0.8 router 7->8", {4, 2}},
        {"empty voice mix", RecipeSeedMimeData::kLeftVoiceMixFormat, {{}, 11},
            "del 1:3 0.3/0.4, 0:1 0.1/0.2 L; add  router 7->11", {}},
    };
    for (const Case &c : cases) {
        RIRUndoStack::instance()->clear();
        requests.clear();
        // Each case starts with a new area and an emptied undo stack, so nothing carries over from
        // the case before.
        recreateArea();
        load({{1, 0.1, 0.2, true}, {3, 0.3, 0.4, false}});
        attachEditor();
        putList(c.format, c.payload);
        // Created after loading, so it counts just the signal of the paste.
        QSignalSpy completed(area.get(), &RecipeSeedsContentWidget::voiceSeedDropComplete);
        area->handleRecipeLeftPasted();
        EXPECT_EQ(requests.join(" | "), c.request) << c.name;
        EXPECT_EQ(order(), c.order) << c.name;
        EXPECT_EQ(completed.count(), 1) << c.name;
        // This compares addresses, not text, which works because the table stores this very
        // constant.
        if (c.format == RecipeSeedMimeData::kLeftVoiceMixFormat) {
            EXPECT_EQ(track->singer().routerId(), c.payload.routerId) << c.name;
        }
    }
}
