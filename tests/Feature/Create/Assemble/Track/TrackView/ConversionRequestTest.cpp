// The arrangement state's dry-vocal conversion requests: the function run on acceptance
// before the target is looked up, the conversion into a new track below the audio track, and
// a pattern without an item. Lengths, the queue's refusal and the selection's conversions
// are pinned with the scene (AcapellaConvertRequestTest).
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "../Scene/AcapellaRequestFixture.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/LogCapture.h"

#include <QPushButton>

namespace arrangement_test {
namespace {

class ConversionRequestTest : public AcapellaRequestFixture
{
protected:
    void TearDown() override
    {
        AcapellaRequestFixture::TearDown();
        OfficialSinger::clear();
    }

    static std::shared_ptr<AiPluginTaskAcapellaConvertAttempt> headAttempt()
    {
        return std::dynamic_pointer_cast<AiPluginTaskAcapellaConvertAttempt>(
            scheduler()->headAttempt());
    }

    static std::shared_ptr<BaseTrack> trackAt(int index)
    {
        return Project::instance()->getTrackAt(index);
    }
};

TEST_F(ConversionRequestTest, OnAcceptedRunsBeforeTheTargetIsLookedUp)
{
    // Row 2 holds sing track t now; on acceptance a new sing track takes row 2.
    const std::shared_ptr<SingTrack> made = singTrack("made");
    QStringList order;
    ASSERT_TRUE(state->askAcapellaConvert(a0, 2, 960, -1, -1, false, [&] {
        order.append(headAttempt() ? "scheduled" : "accepted");
        RIRUndoStack::instance()->push(new TrackAddCommand(state.get(), made, 2));
    }));
    EXPECT_TRUE(order.isEmpty());
    ASSERT_TRUE(answer(true));
    EXPECT_EQ(order, QStringList {"accepted"});
    const auto attempt = headAttempt();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->targetTrack(), made);
    EXPECT_EQ(attempt->targetPos(), 960);
    EXPECT_EQ(attempt->targetClipDur(), 1920);
    EXPECT_EQ(attempt->patternName(), QStringLiteral("a0"));
}

TEST_F(ConversionRequestTest, ATargetThatIsNoSingTrackShowsNoPlaceholderAndGoesNowhere)
{
    ASSERT_TRUE(state->askAcapellaConvert(a0, 1, 960, -1, -1, true));
    for (PatternBaseGraphicsObject *item : scene->patternItems())
        EXPECT_EQ(qobject_cast<PatternAcapellaConvertPreviewGraphicsObject *>(item), nullptr);
    ASSERT_TRUE(answer(true));
    const auto attempt = headAttempt();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->targetTrack(), nullptr);
}

TEST_F(ConversionRequestTest, NewTrackBelowTakesTheDefaultOfficialSingerWithoutASingTrackAbove)
{
    SingerSeed::regist({{"id", 1}, {"name", "one"}, {"is_mix", true}, {"is_show", true}});
    OfficialSinger::registerSinger({{"code", 41}, {"name", "Alto"}, {"seed_id", 1}});
    // The audio track first: no sing track above it.
    RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), s));
    RIRUndoStack::instance()->clear();
    ASSERT_EQ(trackAt(0), a);
    const QOVClipboard::Type clipboardBefore = QOVClipboard::instance()->type();

    ASSERT_TRUE(state->askAcapellaConvertToNewTrack(a0));
    // Nothing is made before the user confirms.
    EXPECT_EQ(Project::instance()->trackCount(), 2);
    ASSERT_TRUE(answer(true));
    ASSERT_EQ(Project::instance()->trackCount(), 3);
    const auto made = std::dynamic_pointer_cast<SingTrack>(trackAt(1));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->singer().info().group, OfficialSinger::GROUP);
    EXPECT_EQ(made->singer().info().id, 41);
    const auto attempt = headAttempt();
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->targetTrack(), made);
    EXPECT_EQ(attempt->targetPos(), 960);
    EXPECT_EQ(attempt->targetClipDur(), 1920);
    // One undo step for the new track; the user's clipboard is as it was.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_EQ(QOVClipboard::instance()->type(), clipboardBefore);
}

TEST_F(ConversionRequestTest, APatternWithoutAnItemAsksNothing)
{
    const std::shared_ptr<AudioPattern> loose = audioPattern("loose", 0);
    LogCapture log;
    EXPECT_FALSE(state->askAcapellaConvertToNewTrack(loose));
    EXPECT_TRUE(log.contains("patternUIObj"));
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_TRUE(AiPluginTaskRequestDialogQueue::instance()->isQueueEmpty());
}

} // namespace
} // namespace arrangement_test
