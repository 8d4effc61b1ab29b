/*
 * Checks how the audio editor's state follows the selection made in the arrangement. The selected
 * ranges and tracks are turned into a set of audio patterns, and that set decides the mode, the
 * target, the colours and the gain range. A changed set clears the editor's own range and is
 * announced once, while an equal set passes unnoticed. Other tests cover the signals relayed
 * between the two states and the requests to change the visible range, which count ticks from the
 * start of the target pattern.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <string>

#include "../AudioEditorFixture.h"

namespace audioeditor_test {
namespace {

using Range = std::pair<double, double>;

class AudioPatternEditStateSelectionTest : public AudioEditorFixture
{
};

TEST_F(AudioPatternEditStateSelectionTest, ArrangementSelectionGivesModeTargetColoursAndGains)
{
    // Three different gains, so that each expected range shows which patterns it was taken from.
    a0->setGain(-6.0f);
    b0->setGain(1.5f);
    c0->setGain(3.25f);
    const struct
    {
        const char *name;
        std::function<void()> select;
        AudioEditMode mode;
        std::shared_ptr<AudioPattern> pattern;
        std::shared_ptr<AudioTrack> track; // null: none, the default colours
        Range gains;
    } cases[] = {
        {"nothing", [this] { clearSelection(); }, AudioEditMode::None, nullptr, nullptr, {0, 0}},
        {"sing only", [this] { selectPattern(s, s0); }, AudioEditMode::None, nullptr, nullptr,
            {0, 0}},
        // s0 [0, 1920) and a0 [960, 2880) both touched: the sing pattern is dropped.
        {"sing and audio",
            [this] {
                select(1000, 1500, {0, 1});
            },
            AudioEditMode::Single, a0, a, {-6, -6}},
        {"one audio", [this] { selectPattern(c, c0); }, AudioEditMode::Single, c0, c, {3.25, 3.25}},
        // a0 on track 1 and c0 on track 4; b0 and b1 miss the range.
        {"two tracks apart",
            [this] {
                select(2000, 2800, {1, 4});
            },
            AudioEditMode::Multiple, nullptr, a, {-6, 3.25}},
        {"caret line", [this] { caretAt(1000, 3); }, AudioEditMode::Single, b0, b, {1.5, 1.5}},
    };
    // The cases run one after another on the same state, so each one also has to replace what the
    // case before it left behind.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        EXPECT_EQ(audioState->editMode(), c.mode);
        EXPECT_EQ(audioState->targetPattern(), c.pattern);
        // With several patterns there is no target pattern, but the colours still come from the
        // topmost track. The fixed defaults appear when nothing is selected.
        EXPECT_EQ(audioState->baseColor(), c.track ? c.track->color() : QColor("#9087F6"));
        EXPECT_EQ(audioState->subColor(), c.track ? c.track->subColor() : QColor("#3E3E59"));
        // The range is the lowest and the highest gain of the selection: a0 at -6 and c0 at 3.25
        // give {-6, 3.25}, and a single pattern gives the same value twice.
        EXPECT_EQ(audioState->audioGainRange(), c.gains);
        if (c.mode == AudioEditMode::Single) {
            EXPECT_EQ(audioState->targetTrack(), c.track);
            EXPECT_EQ(audioState->targetTrackIndex(), Project::instance()->getTrackIndex(c.track));
            EXPECT_EQ(audioState->targetPatternIndex(), c.track->getPatternIndex(c.pattern));
            EXPECT_TRUE(audioState->containsPattern(c.pattern));
        }
        EXPECT_EQ(audioState->selectedPatterns().isEmpty(), c.mode == AudioEditMode::None);
    }
}

TEST_F(AudioPatternEditStateSelectionTest, MultipleModeKeepsEveryPatternAndTheTopTrack)
{
    select(2000, 2800, {1, 4});
    ASSERT_EQ(audioState->editMode(), AudioEditMode::Multiple);
    EXPECT_TRUE(audioState->containsPattern(a0));
    EXPECT_TRUE(audioState->containsPattern(c0));
    // Its track lies between the two selected ones, but the pattern does not reach into the range
    // from 2000 to 2800.
    EXPECT_FALSE(audioState->containsPattern(b0));
    EXPECT_EQ(audioState->selectedPatterns(),
        QSet<AudioTrackPatternPair>({AudioTrackPatternPair(a, a0), AudioTrackPatternPair(c, c0)}));
    // Asked outside single mode: still the top track.
    EXPECT_EQ(audioState->targetTrack(), a);
}

TEST_F(AudioPatternEditStateSelectionTest, EqualSetEmitsNothingAndKeepsTheRange)
{
    selectPattern(a, a0);
    // A range in the editor itself, which has to survive as long as the set of patterns stays the
    // same.
    audioState->setHorizontalSelectionRange(100, 500, 0);
    QSignalSpy changed(audioState.get(), &AudioPatternEditState::selectedPatternsChanged);
    // Other ranges that touch a0 alone.
    select(1000, 1200, {1, 2});
    // Still inside a0, which spans [960, 2880), so the set is again a0 alone.
    state->setHorizontalSelectionRange(2000, 2100, 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(audioState->horizontalSelectionRange(), Range(100, 500));

    // A different set clears the editor's range before anyone hears of it.
    Range seen {-1, -1};
    QObject::connect(audioState.get(), &AudioPatternEditState::selectedPatternsChanged,
        audioState.get(), [&] { seen = audioState->horizontalSelectionRange(); });
    // The tracks grow down to c0.
    state->setVerticalSelection({1, 4});
    EXPECT_EQ(changed.count(), 1);
    // Read while the signal was being sent: listeners already find the empty range, not the old
    // {100, 500}.
    EXPECT_EQ(seen, Range(0, 0));
}

TEST_F(AudioPatternEditStateSelectionTest, ReloadEmptiesTheSelection)
{
    selectPattern(a, a0);
    QSignalSpy changed(audioState.get(), &AudioPatternEditState::selectedPatternsChanged);
    // The direct call returns true, and one change of the selection is announced.
    EXPECT_TRUE(audioState->reloadModule());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(audioState->editMode(), AudioEditMode::None);
}

TEST_F(AudioPatternEditStateSelectionTest, VisionIsAskedAgainOnlyForARangeOfATickOrMore)
{
    const struct
    {
        const char *name;
        double begin;
        double end;
        Range asked; // ticks from a0's start
        int count;
    } cases[] = {
        {"caret line", 1200, 1200, {240, 240}, 1},
        {"whole pattern", 960, 2880, {0, 1920}, 2},
        // Clipped to the pattern.
        {"two bars from before it", 0, 3840, {0, 1920}, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearSelection();
        // The track is chosen before the spy exists, so only requests from the following changes
        // are counted.
        state->setVerticalSelection({1, 1});
        QSignalSpy asked(audioState.get(), &AudioPatternEditState::visionChangeAsked);
        // The request is made relative to a0, which starts at 960: the caret at 1200 becomes {240,
        // 240}. A range from 0 to 3840 would be {-960, 2880} and is cut to {0, 1920}.
        state->setHorizontalSelectionRange(c.begin, c.end, 0);
        // A second change of the arrangement's selection with the same outcome.
        state->setVerticalSelection({1, 2});
        ASSERT_EQ(audioState->targetPattern(), a0);
        ASSERT_EQ(asked.count(), c.count);
        for (const QList<QVariant> &args : asked)
            EXPECT_EQ(args.at(0).value<Range>(), c.asked);
        // Empties the editor, so that the next case does not start with the same target and the
        // last request remembered.
        audioState->reloadModule();
    }
}

TEST_F(AudioPatternEditStateSelectionTest, SameCaretOnAnotherPatternIsAskedFor)
{
    QSignalSpy asked(audioState.get(), &AudioPatternEditState::visionChangeAsked);
    audioState->setSelectedPatterns({AudioTrackPatternPair(b, b0)});
    // The first request goes out and its repeat is held back. After the switch to c0 the same
    // numbers mean another place, so the third goes out again and the total is 2.
    audioState->tryEmitVisionChange({5, 5});
    audioState->tryEmitVisionChange({5, 5});
    audioState->setSelectedPatterns({AudioTrackPatternPair(c, c0)});
    audioState->tryEmitVisionChange({5, 5});
    EXPECT_EQ(asked.count(), 2);
}

TEST_F(AudioPatternEditStateSelectionTest, CaretInsideThePatternEndsIncludedBecomesALine)
{
    selectPattern(a, a0); // [960, 2880)
    const struct
    {
        int tick;
        Range range;
    } cases[] = {
        {960, {0, 0}},
        {1500, {540, 540}},
        {2880, {1920, 1920}},
        {2881, {0, 0}},
        {959, {0, 0}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tick);
        // A range is set first, so that {0, 0} for a tick outside the pattern proves that it was
        // cleared and not merely left alone.
        audioState->setHorizontalSelectionRange(100, 300, 0);
        // The tick is a project tick and the range counts from the pattern start: 1500 - 960 =
        // 540. The end at 2880 is still accepted and gives 1920, while 2881 is outside.
        audioState->caretSetSelectionHandler(1, c.tick);
        EXPECT_EQ(audioState->horizontalSelectionRange(), c.range);
    }

    // Outside single mode the caret selects nothing.
    select(2000, 2800, {1, 4});
    audioState->setHorizontalSelectionRange(100, 300, 0);
    audioState->caretSetSelectionHandler(1, 2000);
    EXPECT_EQ(audioState->horizontalSelectionRange(), Range(100, 300));
}

TEST_F(AudioPatternEditStateSelectionTest, ArrangementReportsReachTheTargetOnly)
{
    selectPattern(a, a0);
    QSignalSpy color(audioState.get(), &AudioPatternEditState::targetTrackColorChanged);
    QSignalSpy clip(audioState.get(), &AudioPatternEditState::targetPatternClipMayChanged);
    QSignalSpy enabled(audioState.get(), &AudioPatternEditState::targetPatternEnabledChanged);
    // The arrangement's signals are sent by hand, first for a pattern and track that are not the
    // target; the sum of zero rules out all three relays at once.
    emit state->trackColorChanged(b);
    emit state->patternGeometryModified(b, b0, false);
    emit state->patternEnabledChanged(b, b0);
    EXPECT_EQ(color.count() + clip.count() + enabled.count(), 0);
    emit state->trackColorChanged(a);
    emit state->patternGeometryModified(a, a0, false);
    emit state->patternEnabledChanged(a, a0);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(clip.count(), 1);
    EXPECT_EQ(enabled.count(), 1);

    // With two patterns there is no target: nothing is relayed.
    select(2000, 2800, {1, 4});
    // The track and pattern are still part of the selection, so it is the missing target that
    // stops the relay, and the counts stay at 1.
    emit state->trackColorChanged(a);
    emit state->patternGeometryModified(a, a0, false);
    EXPECT_EQ(color.count(), 1);
    EXPECT_EQ(clip.count(), 1);
}

TEST_F(AudioPatternEditStateSelectionTest, GainReportsAreRelayedByTheArrangement)
{
    QSignalSpy relayed(state.get(), &TrackViewState::audioPatternGainChanged);
    // This report travels the other way, from the audio state to the arrangement's state. Argument
    // 1 is the pattern.
    emit audioState->patternGainChanged(a, a0);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(1).value<std::shared_ptr<AudioPattern>>(), a0);
}

TEST_F(AudioPatternEditStateSelectionTest, SwitchesStartOnAndReportOnlyChanges)
{
    EXPECT_TRUE(audioState->shouldShowAnalysedBeats());
    EXPECT_TRUE(audioState->singleBPMMode());
    EXPECT_FALSE(audioState->isEditActive());
    QSignalSpy beats(audioState.get(), &AudioPatternEditState::shouldShowAnalysedBeatsChanged);
    QSignalSpy bpm(audioState.get(), &AudioPatternEditState::singleBPMModeChanged);
    // Both switches are on already, so setting them again must stay silent.
    audioState->setShowAnalysedBeats(true);
    audioState->setSingleBPMMode(true);
    EXPECT_EQ(beats.count() + bpm.count(), 0);
    audioState->setShowAnalysedBeats(false);
    audioState->setSingleBPMMode(false);
    EXPECT_EQ(beats.count(), 1);
    EXPECT_EQ(bpm.count(), 1);
    EXPECT_FALSE(audioState->shouldShowAnalysedBeats());
    EXPECT_FALSE(audioState->singleBPMMode());
}

TEST_F(AudioPatternEditStateSelectionTest, VisionValidity)
{
    const struct
    {
        double factor;
        bool valid;
    } cases[] = {{-1.0, false}, {0.0, false}, {1e-13, false}, {std::nan(""), false}, {0.5, true},
        {3.0, true}};
    // A factor has to be clearly above zero: 1e-13 is treated like zero, and NaN is rejected too.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(AudioPatternEditVision {c.factor}.isValid(), c.valid);
    }
    // A new state holds an invalid vision until one is set.
    EXPECT_FALSE(audioState->vision().isValid());
    // No view, no calculator: nothing to take.
    EXPECT_FALSE(AudioPatternEditVision::construct(audioState.get()).isValid());
    audioState->setVision({2.0});
    EXPECT_EQ(audioState->vision().scaleFactor, 2.0);
}

TEST_F(AudioPatternEditStateSelectionTest, TheLiveStateIsTheOneMadeLast)
{
    EXPECT_EQ(AudioPatternEditState::aliveObject(), audioState.get());
    audioState.reset();
    // The state withdraws itself when destroyed, so the lookup gives null and not a dangling
    // pointer.
    EXPECT_EQ(AudioPatternEditState::aliveObjectIfAny(), nullptr);
}

} // namespace
} // namespace audioeditor_test
