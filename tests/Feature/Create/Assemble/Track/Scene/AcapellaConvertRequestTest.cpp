// Dry-vocal conversion of selected audio patterns: one confirmation per pattern, one new sing
// track below each source once a conversion of it is accepted, each attempt aimed at the
// track made for its source; refusals by length, by the queue and by the sing-track limit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>

#include "AcapellaRequestFixture.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskAcapellaConvertScheduler.h"
#include "Feature/AiPluginTask/Scheduler/AiPluginTaskRequestDialogQueue.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskAcapellaConvertAttempt.h"
#include "Feature/Clipboard/QOVClipboard.h"
#include "Feature/Create/Assemble/AcapellaConvert/AcapellaConvertConfirmDialog.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAcapellaConvertPreviewGraphicsObject.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"

namespace arrangement_test {
namespace {

// Follows conversion requests from a selection or a direct call, through the confirmation dialog,
// to the attempts in the scheduler, and compares track rows, placeholders and undo steps
// afterwards. The rows start as sing, audio, sing, audio, with a on row 1 and b on row 3. Dialogs
// open one after another, so the answers must be given in the order of the requests. Project,
// scheduler, dialog queue and undo stack are reached through shared instances, so a test that
// loops over cases has to clean up what the next case would otherwise see.
class AcapellaConvertRequestTest : public AcapellaRequestFixture
{
protected:
    void SetUp() override
    {
        // The direct base class does its preparation in its constructor and has no SetUp of its
        // own, so the arrangement's is called here.
        ArrangementFixture::SetUp();
        // Row 3: a second audio track, b0 at the same span as a0.
        b = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        b->setName("b");
        b0 = audioPattern("b0", 960);
        b->appendPattern(b0);
        Project::instance()->addTrack(b);
        addItem(b, b0);
    }

    // Attempts in queue order: the running head, then the waiting ones.
    static QList<std::shared_ptr<AiPluginTaskAcapellaConvertAttempt>> attempts()
    {
        // Sees two attempts at most, the head and the one after it, which is as many as a test
        // here queues. An empty place or an attempt of another kind fails the cast and is left
        // out.
        QList<std::shared_ptr<AiPluginTaskAcapellaConvertAttempt>> list;
        if (auto head = std::dynamic_pointer_cast<AiPluginTaskAcapellaConvertAttempt>(
                scheduler()->headAttempt()))
            list.append(head);
        if (auto next = std::dynamic_pointer_cast<AiPluginTaskAcapellaConvertAttempt>(
                scheduler()->nextAttempt()))
            list.append(next);
        return list;
    }

    // The kind of each track, "s" sing, "a" audio, "e" empty.
    static std::string kinds()
    {
        // One letter per track, so a new row shows up in the text: the untouched arrangement reads
        // "sasa", and a sing track added below a makes it "sassa".
        std::string text;
        Project::instance()->foreachTrack([&text](std::shared_ptr<BaseTrack> track) {
            text += track->type() == TrackTypeNS::Sing
                ? 's'
                : (track->type() == TrackTypeNS::Audio ? 'a' : 'e');
        });
        return text;
    }

    // A placeholder taken away may still wait for its deferred deletion, so call flushDeletes
    // before counting on it to be gone.
    int placeholderCount() const
    {
        int count = 0;
        for (PatternBaseGraphicsObject *item : scene->patternItems())
            count += qobject_cast<PatternAcapellaConvertPreviewGraphicsObject *>(item) ? 1 : 0;
        return count;
    }

    // The range is in ticks and the rows include both ends: {1, 1} is row 1 alone. Patterns that
    // the range only cuts into are passed on as well.
    void convertSelection(double begin, double end, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange({begin, end}, 0);
        state->setVerticalSelection(tracks);
        scene->runAcapellaConvertTriggeredByContextMenuOnSelectedPatterns(
            scene->partiallySelectedPatternItems(false));
    }

    static std::shared_ptr<BaseTrack> trackAt(int index)
    {
        return Project::instance()->getTrackAt(index);
    }

    std::shared_ptr<AudioTrack> b;
    std::shared_ptr<AudioPattern> b0;
};

// The row of the second target depends on the first answer. If a is rejected, nothing is inserted
// at row 2, b stays on row 3 and its new track lands on row 4 instead of 5.
TEST_F(AcapellaConvertRequestTest, EachAcceptedConversionGoesIntoTheTrackMadeForItsSource)
{
    const struct
    {
        const char *name;
        bool acceptA;
        bool acceptB;
        std::string kinds;
        QList<int> targetRows;
    } cases[] = {
        // Sources on rows 1 and 3: new rows 2 and 5, the former row 3 becomes 4.
        {"both accepted", true, true, "sassas", {2, 5}},
        {"first rejected", false, true, "sasas", {4}},
        {"second rejected", true, false, "sassa", {2}},
        {"both rejected", false, false, "sasa", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = record();
        // The range covers a0 and b0 in full, hence the clip length of 2880 - 960 = 1920 below.
        // The sing track on row 2 lies inside the selection but brings up no dialog.
        convertSelection(960, 2880, {1, 3});
        ASSERT_TRUE(answer(c.acceptA));
        ASSERT_TRUE(answer(c.acceptB));
        EXPECT_EQ(openDialog(), nullptr);
        EXPECT_EQ(kinds(), c.kinds);

        const auto list = attempts();
        ASSERT_EQ(list.size(), c.targetRows.size());
        for (int i = 0; i < list.size(); ++i) {
            const std::shared_ptr<BaseTrack> target = trackAt(c.targetRows.at(i));
            EXPECT_EQ(list.at(i)->targetTrack(), target) << "attempt " << i;
            EXPECT_EQ(list.at(i)->targetPos(), 960);
            EXPECT_EQ(list.at(i)->targetClipDur(), 1920);
            // Stops the test before the null pointer would be used in the next two checks.
            ASSERT_TRUE(list.at(i)->pendingVtObj());
            EXPECT_EQ(list.at(i)->pendingVtObj()->vocalTranscriptPreviewTargetTrack(), target);
            EXPECT_FALSE(list.at(i)->pendingVtObj()->isWaitingAcapellaConvertConfirm());
        }
        // Rejected conversions leave no placeholder.
        EXPECT_EQ(placeholderCount(), c.targetRows.size());
        // One undo step per new track.
        EXPECT_EQ(RIRUndoStack::instance()->count(), c.targetRows.size());

        // The attempts point at the new tracks, so they are cancelled before undo takes those
        // tracks away.
        scheduler()->cancelAllAttempts();
        flushDeletes();
        EXPECT_EQ(placeholderCount(), 0);
        while (RIRUndoStack::instance()->canUndo())
            RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        // Undone steps can still be redone; clearing them lets the next case count its own steps
        // from zero.
        RIRUndoStack::instance()->clear();
    }
}

// The second conversion has to find the track made for the first instead of adding another below
// a. a1 keeps its own start, 3840, on the shared track.
TEST_F(AcapellaConvertRequestTest, PatternsOfOneTrackShareOneNewTrack)
{
    const auto a1 = audioPattern("a1", 3840);
    a->appendPattern(a1);
    addItem(a, a1);
    convertSelection(960, 5760, {1, 1});
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(answer(true));
    EXPECT_EQ(kinds(), "sassa");
    const auto list = attempts();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0)->targetTrack(), trackAt(2));
    EXPECT_EQ(list.at(1)->targetTrack(), trackAt(2));
    EXPECT_EQ(list.at(1)->targetPos(), 3840);
}

TEST_F(AcapellaConvertRequestTest, OnlyAudioPatternsOfTheSelectionAreAsked)
{
    // At 60 bpm a0 lasts 4 seconds, so a part of it is long enough to convert.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 60.0, false)});
    // s0 (sing) and a0 (audio), and of a0 only the part inside the range.
    convertSelection(1440, 2880, {0, 1});
    AcapellaConvertConfirmDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    // The clip position counts from the start of the pattern: a0 begins at 960 and the range at
    // 1440, which gives 480. The length is 2880 - 1440 = 1440.
    EXPECT_EQ(dialog->clipPos(), 480);
    EXPECT_EQ(dialog->clipDur(), 1440);
    // The open dialog is no longer counted as waiting, so 0 means that nothing was asked for s0.
    EXPECT_EQ(AiPluginTaskRequestDialogQueue::instance()->queueCount(), 0);
    // Language and pitch are set before the answer, because the accepted attempt must carry the
    // choices made in the dialog.
    dialog->setCurrentSelectedLang(AcapellaConvert::EN);
    dialog->findChild<QCheckBox *>(QStringLiteral("pitchCheckBox"))->setChecked(true);
    ASSERT_TRUE(answer(true));
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_EQ(kinds(), "sassa");
    const auto list = attempts();
    ASSERT_EQ(list.size(), 1);
    // The version comes from the configuration that the fixture's stub task delivers to the
    // dialog.
    EXPECT_EQ(list.at(0)->backendVersion(), QStringLiteral("v1"));
    EXPECT_EQ(list.at(0)->targetLang(), AcapellaConvert::EN);
    EXPECT_TRUE(list.at(0)->shouldApplyPitch());
    EXPECT_EQ(list.at(0)->patternName(), QStringLiteral("a0"));
    EXPECT_EQ(list.at(0)->targetPos(), 1440);
    EXPECT_EQ(list.at(0)->targetClipDur(), 1440);
    // The source range is in seconds within the pattern: at 60 bpm a beat of 480 ticks lasts one
    // second, so 480 becomes 1.0 and 1440 becomes 3.0. The target position above stays in ticks of
    // the arrangement.
    EXPECT_DOUBLE_EQ(list.at(0)->source().rangeBegin, 1.0);
    EXPECT_DOUBLE_EQ(list.at(0)->source().rangeLength, 3.0);
}

TEST_F(AcapellaConvertRequestTest, TrackRefusedByTheSingTrackLimitDropsItsRequest)
{
    // 2 sing tracks in the fixture, 18 more: the limit.
    for (int i = 0; i < 18; ++i)
        Project::instance()->addTrack(singTrack("x"));
    const int count = Project::instance()->trackCount();
    convertSelection(960, 2880, {1, 1});
    // The dialog still appears and can be accepted; the limit takes effect when the new track is
    // due. Without that track there must be no attempt, no placeholder and no undo step.
    ASSERT_TRUE(answer(true));
    EXPECT_EQ(Project::instance()->trackCount(), count);
    EXPECT_TRUE(attempts().isEmpty());
    flushDeletes();
    EXPECT_EQ(placeholderCount(), 0);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

// Both limits are themselves allowed, and a single tick beyond them is refused: 1919 is too short,
// 230401 too long.
TEST_F(AcapellaConvertRequestTest, RangesOutsideTwoSecondsToFourMinutesAreRefused)
{
    // 1920 ticks are 2 seconds at 120 bpm, 230400 ticks 240 seconds.
    const struct
    {
        int clipDur;
        const char *alert;
    } cases[] = {
        {1440, "请确保这段干声 [a0] 的时长大于 2 秒"},
        {1919, "请确保这段干声 [a0] 的时长大于 2 秒"},
        {1920, nullptr},
        {230400, nullptr},
        {230401, "请确保这段干声 [a0] 的时长小于 4 分钟"},
        {231360, "请确保这段干声 [a0] 的时长小于 4 分钟"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.clipDur);
        // The length that counts is the one passed in: 230400 is accepted although a0 itself has
        // only 1920 ticks.
        const bool asked = state->askAcapellaConvert(a0, 2, 960, 0, c.clipDur, false, {});
        EXPECT_EQ(asked, c.alert == nullptr);
        QStringList alerts;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *alert = qobject_cast<CommonAlertDialog *>(widget);
            if (alert && alert->isVisible()) {
                alerts.append(alert->title());
                // Closed here so that the next case does not collect this alert again.
                alert->close();
            }
        }
        flushDeletes();
        EXPECT_EQ(alerts, c.alert ? QStringList(QString::fromUtf8(c.alert)) : QStringList());
        EXPECT_EQ(openDialog() != nullptr, c.alert == nullptr);
        // Closes the dialog of an accepted length, since the next request would otherwise wait
        // behind it. With no dialog open it just returns false.
        answer(false);
    }
    EXPECT_EQ(placeholderCount(), 0);
}

// Only a waiting request blocks its repetition, not one already on screen. After the rejection the
// second request moves from the queue to the screen, so the count falls from 1 to 0; tear-down
// closes that dialog.
TEST_F(AcapellaConvertRequestTest, RequestStillWaitingIsRefused)
{
    AiPluginTaskRequestDialogQueue *queue = AiPluginTaskRequestDialogQueue::instance();
    // The first is shown at once and leaves the queue; the second waits; the third is refused.
    EXPECT_TRUE(state->askAcapellaConvert(a0, 2, 960, 0, 1920, false, {}));
    EXPECT_TRUE(state->askAcapellaConvert(a0, 2, 960, 0, 1920, false, {}));
    EXPECT_FALSE(state->askAcapellaConvert(a0, 2, 960, 0, 1920, false, {}));
    EXPECT_EQ(queue->queueCount(), 1);
    ASSERT_TRUE(answer(false));
    // The waiting one follows.
    EXPECT_NE(openDialog(), nullptr);
    EXPECT_EQ(queue->queueCount(), 0);
}

TEST_F(AcapellaConvertRequestTest, WithoutAMakerTheSingTrackAtTheRowIsTheTarget)
{
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "accepted" : "rejected");
        // Row 0 holds sing track s: the placeholder shows there while the user decides.
        ASSERT_TRUE(state->askAcapellaConvert(a0, 0, 7680, -1, -1, true, {}));
        EXPECT_EQ(placeholderCount(), 1);
        ASSERT_TRUE(answer(accept));
        flushDeletes();
        EXPECT_EQ(placeholderCount(), accept ? 1 : 0);
        // No track is added in either case, as the request aims at a row that already holds a sing
        // track.
        EXPECT_EQ(kinds(), "sasa");
        const auto list = attempts();
        ASSERT_EQ(list.size(), accept ? 1 : 0);
        if (accept) {
            EXPECT_EQ(list.at(0)->targetTrack(), std::shared_ptr<SingTrack>(s));
            EXPECT_EQ(list.at(0)->targetPos(), 7680);
            EXPECT_EQ(list.at(0)->targetClipDur(), 1920);
        }
    }
}

// b0 lies on row 3, so its new track is row 4. The empty selection must not shorten the clip,
// which keeps the full 1920 ticks.
TEST_F(AcapellaConvertRequestTest, WholePatternIntoANewTrack)
{
    // The selection does not matter here.
    state->setHorizontalSelectionRange({0, 0}, 0);
    ASSERT_TRUE(state->askAcapellaConvertToNewTrack(b0));
    ASSERT_TRUE(answer(true));
    EXPECT_EQ(kinds(), "sasas");
    const auto list = attempts();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.at(0)->targetTrack(), trackAt(4));
    EXPECT_EQ(list.at(0)->targetClipDur(), 1920);
}

TEST_F(AcapellaConvertRequestTest, QueueWaitsWhileAPatternIsDragged)
{
    // The scheduler outlives a single test, so make sure that it starts out running; otherwise the
    // pause seen below might not come from the drag.
    ASSERT_FALSE(scheduler()->isPaused());
    scene->setCurrPatternDragActionSource(item(s0));
    EXPECT_TRUE(scheduler()->isPaused());
    scene->resetCurrPatternDragActionSource();
    EXPECT_FALSE(scheduler()->isPaused());
}

} // namespace
} // namespace arrangement_test
