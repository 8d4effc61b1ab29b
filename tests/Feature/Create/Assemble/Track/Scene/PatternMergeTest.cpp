// Merging the selection into one pattern per track: sing notes, curves and anchors copied
// into a pattern spanning exactly the selection, the fix-ups of its first note, the audio
// tracks' render (on the fake engine front) with the cut-away parts, and one exact undo.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

#include "Base/UIKit/Dialog/CommonLoadingDialog.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace arrangement_test {
namespace {

// Position and length are ticks counted from the origin of the pattern that holds the note, not
// from the start of the song: {240, 480} in a pattern at 1920 sounds from global tick 2160. The
// defaults are the values notesText() leaves out, so a plain note prints as "240+480".
struct NoteSpec
{
    int pos;
    int dur;
    QString lyric = QStringLiteral("la");
    int brLen = 0;
};

// The clip is counted from pos, so what shows on the track is [pos + clipPos, pos + clipPos +
// clipDur). Pattern C with pos 0, clipPos 500 and clipDur 1000 shows [500, 1500), although its
// content runs from 0 to 1920.
struct PatternSpec
{
    QString name;
    int pos;
    int dur;
    int clipPos;
    int clipDur;
    QList<NoteSpec> notes;
};

// Everything but place, lyric and breath is the same for each note built here, so expected texts
// only have to tell those apart.
std::shared_ptr<SingNoteInfo> noteInfo(const NoteSpec &n)
{
    return std::make_shared<SingNoteInfo>(n.pos, n.dur, 60, n.lyric, Syllable(),
        LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, n.brLen);
}

// Hidden boxes are passed over, so a null result means that no loading box is on screen, even if a
// closed one still waits for its deletion. Tests rely on that to check that a merge has taken its
// box down.
CommonLoadingDialog *visibleLoadingDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<CommonLoadingDialog *>(widget);
        if (dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Track indices in the selections are 0 for s, 1 for the audio track a and 2 for t. Track t starts
// without patterns, so tests put their own content there and use s and a as neighbours that must
// change only when selected.
class PatternMergeTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // Merged patterns are named with a running number. The next merge gets the number after
        // the one drawn here, hence the + 1. The base SetUp has to run first.
        m_firstCounter = Project::instance()->getNewMergedPatternIndex() + 1;
    }

    void TearDown() override
    {
        // The timer's callback uses this fixture, so it has to go before the base tears the scene
        // down. In tests that never armed it the pointer is null and the delete does nothing.
        delete m_watch;
        ArrangementFixture::TearDown();
    }

    // The project as the writer puts it, without the merge counter: undo leaves it advanced.
    static QByteArray modelRecord() { return record({QStringLiteral("mergedPatternIndex")}); }

    // Tracks are given as first and last index, both included: {2, 2} is t alone, {0, 2} is s, a
    // and t. Selecting this way leaves no step on the undo stack, so counts taken after a merge
    // belong to the merge alone.
    void select(double begin, double end, std::pair<int, int> tracks)
    {
        state->setHorizontalSelectionRange({begin, end}, 0);
        state->setVerticalSelection(tracks);
    }

    // Puts the pattern straight into the model and then gives it its item, without an undo
    // command. The stack therefore stays empty until the code under test runs.
    std::shared_ptr<SingPattern> addSing(const std::shared_ptr<SingTrack> &track,
        const QString &name, int pos, int dur, int clipPos, int clipDur,
        const QList<NoteSpec> &notes, const ParametersInfo &parameters = ParametersInfo())
    {
        QList<std::shared_ptr<SingNoteInfo>> records;
        for (const NoteSpec &n : notes)
            records.append(noteInfo(n));
        auto pattern = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            name, pos, dur, clipPos, clipDur, true, records, parameters));
        track->appendPattern(pattern);
        addItem(track, pattern);
        return pattern;
    }

    // Drops the track's patterns and their items.
    void clearTrack(const std::shared_ptr<PatternTrack> &track)
    {
        // Items go first, while their patterns can still be walked and looked up; the track is
        // emptied only after the loop, so the list does not change under the iteration. Callers
        // clear the undo stack beforehand, as its steps refer to patterns dropped here.
        track->foreachPattern([this](std::shared_ptr<BasePattern> pattern) {
            if (PatternBaseGraphicsObject *it = item(pattern)) {
                scene->removePatternItem(it);
                delete it;
            }
        });
        track->clearPattern();
        flushDeletes();
    }

    // "name[begin,end)" of each pattern of the track, sorted.
    static std::string sortedSpans(const std::shared_ptr<PatternTrack> &track)
    {
        // The order is that of the text, not of the ticks: "a0[2400,2880)" comes before
        // "a0[960,1200)" because '2' sorts before '9', and merged names come after the ASCII ones.
        // Splitting at blanks means that pattern names used with this helper must not contain any.
        QStringList texts = QString::fromStdString(spans(track)).split(' ', Qt::SkipEmptyParts);
        texts.sort();
        return texts.join(' ').toStdString();
    }

    // Pieces of a cut pattern share one name, and then the last one visited is returned. For
    // merged patterns the number in the name makes the match unique. Null when no pattern has the
    // name.
    static std::shared_ptr<BasePattern> patternNamed(
        const std::shared_ptr<PatternTrack> &track, const QString &name)
    {
        std::shared_ptr<BasePattern> found;
        track->foreachPattern([&](std::shared_ptr<BasePattern> p) {
            if (p->rawName() == name)
                found = p;
        });
        return found;
    }

    // offset counts the merged patterns made since SetUp, so it fits only tests that have drawn no
    // further number themselves. Case loops read the counter anew instead.
    QString mergedName(int offset, const QString &trackName) const
    {
        return QStringLiteral("合并_%1_%2").arg(m_firstCounter + offset).arg(trackName);
    }

    // "pos+dur" (with ":lyric" unless "la", "~brLen" when it has a breath) of each note.
    static std::string notesText(const std::shared_ptr<BasePattern> &pattern)
    {
        // The cast also gives null for a null pattern, so a failed lookup shows up as "(none)" in
        // the comparison instead of a crash. A sing pattern without notes gives an empty text.
        const auto sing = std::dynamic_pointer_cast<SingPattern>(pattern);
        if (!sing)
            return "(none)";
        QStringList texts;
        for (const std::shared_ptr<SingNote> &note : sing->notes()) {
            QString text = QStringLiteral("%1+%2").arg(note->pos()).arg(note->dur());
            if (note->lyric() != "la")
                text += ":" + note->lyric();
            if (note->brLen() != 0)
                text += QStringLiteral("~%1").arg(note->brLen());
            texts.append(text);
        }
        return texts.join(' ').toStdString();
    }

    // Runs action once, from inside the merge's wait, when the waiting box is on screen.
    void whenLoadingBoxShows(std::function<void(CommonLoadingDialog *)> action)
    {
        // Has to be armed before the merge is called: mergeSelectedPatterns() does not return
        // while it waits for the render, so only a timer served by its event loop can act in
        // between. Arming again drops the earlier watch together with what its action captured.
        delete m_watch;
        m_watch = new QTimer;
        m_watch->setInterval(5);
        QObject::connect(m_watch, &QTimer::timeout, m_watch, [this, action] {
            if (CommonLoadingDialog *dialog = visibleLoadingDialog()) {
                // Stopped before the action runs, since the action may process events itself and a
                // further timeout would run it a second time.
                m_watch->stop();
                m_boxShown = true;
                action(dialog);
            }
        });
        m_watch->start();
    }

    // The path of the file the last render started on.
    static QString lastExportPath()
    {
        // Calls of earlier cases stay recorded, so the newest one is taken. Empty when no render
        // was asked for.
        const auto calls = FakeEngine::callsNamed("exportAudio");
        return calls.empty() ? QString() : calls.back().args.value(0).toString();
    }

    // Counts the scene's items rather than the track's patterns, so a preview item left behind
    // after a merge that came to nothing raises the number although the model looks right.
    int itemCount(const std::shared_ptr<PatternTrack> &track) const
    {
        const QList<PatternBaseGraphicsObject *> items = scene->patternItems();
        return int(std::count_if(items.cbegin(), items.cend(),
            [&track](const PatternBaseGraphicsObject *it) { return it->track() == track; }));
    }

    static QString processedFolder()
    {
        return RIRProjectIO::instance()->getExactProjectSamplesFolderPath("Processed");
    }

    int m_firstCounter = 0;
    // Owned by the fixture, without a Qt parent: replaced by whenLoadingBoxShows() and deleted in
    // TearDown().
    QTimer *m_watch = nullptr;
    // Set once the box was seen and not reset by the helper; a test with several cases has to
    // reset it itself.
    bool m_boxShown = false;
};

// Each case goes through merge, undo, redo and undo again, then empties t for the next. Expected
// notes count from the selection's begin. For "the middle of one pattern" the note at 960 becomes
// 0+480, and the one at 2000 with length 1000 becomes 1040+880, as it is cut off at 2880. In the
// first case B's second note lies at 2880 + 960 = 3840, which is the excluded end, so it is
// dropped.
TEST_F(PatternMergeTest, SingPatternsOfOneTrackBecomeOnePatternSpanningTheSelection)
{
    const struct
    {
        const char *name;
        QList<PatternSpec> patterns; // on track t
        double begin;
        double end;
        std::string spans; // %M stands for the merged pattern's name
        std::string notes;
        // Two selection commands and one merge are the minimum of 3. Cutting P at 960 and at 2880
        // adds one command each, which makes 5.
        int children; // of the undo step: selection, cuts, merge, selection
    } cases[] = {
        // The edges lie in no pattern: nothing is cut, the gap between stays a gap.
        {"two patterns and the gap between",
            {{"A", 0, 1920, 0, 1920, {{0, 480}, {1440, 480}}},
                {"B", 2880, 1920, 0, 960, {{0, 240}, {960, 240}}}},
            0, 3840, "%M[0,3840)", "0+480 1440+480 2880+240", 3},
        {"the middle of one pattern",
            {{"P", 0, 3840, 0, 3840, {{0, 480}, {960, 480}, {2000, 1000}}}}, 960, 2880,
            "P[0,960) P[2880,3840) %M[960,2880)", "0+480 1040+880", 5},
        // The first note starts 10 ticks before the visible start: it is not taken; the last
        // one ends 100 ticks after the visible end: it ends there.
        {"notes across the visible edges",
            {{"C", 0, 1920, 500, 1000, {{490, 200}, {600, 100}, {1400, 200}}}}, 500, 1500,
            "%M[500,1500)", "100+100 900+100", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const PatternSpec &p : c.patterns)
            addSing(t, p.name, p.pos, p.dur, p.clipPos, p.clipDur, p.notes);
        select(c.begin, c.end, {2, 2});
        // Taken after selecting and before merging. The number drawn just below does not disturb
        // the later comparison, because modelRecord() leaves the counter out.
        const QByteArray before = modelRecord();
        const std::string itemsBefore = itemsText();
        // Read again for each case, since undoing a merge does not give its number back.
        const int counter = Project::instance()->getNewMergedPatternIndex() + 1;
        const QString name = QStringLiteral("合并_%1_t").arg(counter);

        scene->mergeSelectedPatterns();
        EXPECT_EQ(
            sortedSpans(t), QString::fromStdString(c.spans).replace("%M", name).toStdString());
        const auto merged = patternNamed(t, name);
        if (!c.notes.empty()) {
            ASSERT_TRUE(merged);
            EXPECT_EQ(notesText(merged), c.notes);
            EXPECT_EQ(merged->pos(), int(c.begin));
            EXPECT_EQ(merged->clipPos(), 0);
            EXPECT_EQ(merged->clipDur(), int(c.end - c.begin));
            // Position, clip and length together show that the result has no hidden content: its
            // clip begins at its origin and is as long as the pattern itself.
            EXPECT_EQ(merged->dur(), int(c.end - c.begin));
            // The merged pattern is what the selection now holds.
            ASSERT_NE(item(merged), nullptr);
            EXPECT_TRUE(item(merged)->isSelected());
        }
        // Track s lies outside the selected tracks, so s0 stays whole even where the range covers
        // it.
        EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");
        EXPECT_FALSE(scene->havePreview());
        RIRUndoStack *stack = RIRUndoStack::instance();
        ASSERT_EQ(stack->count(), 1);
        EXPECT_EQ(stack->command(0)->childCount(), c.children);
        // Kept so that the redo can be compared with the state the merge itself left.
        const QByteArray after = modelRecord();

        stack->undo();
        EXPECT_EQ(modelRecord(), before);
        EXPECT_EQ(itemsText(), itemsBefore);
        // The selection commands at both ends of the step bring back the range and tracks chosen
        // before the merge, although the merge itself changed what is selected.
        EXPECT_EQ(state->horizontalSelectionRange(), std::make_pair(c.begin, c.end));
        EXPECT_EQ(state->verticalSelection(), std::make_pair(2, 2));
        stack->redo();
        EXPECT_EQ(modelRecord(), after);
        // Puts the model back before the stack is emptied, so that the cuts and the merged pattern
        // of this case do not reach the next one.
        stack->undo();
        stack->clear();
        clearTrack(t);
    }
}

// The breath of the first case would start at 240 - 480 = -240, before the pattern, so it is
// shortened to the 240 ticks available, which still last long enough. At 300 bpm the same 240
// ticks fall below the minimum and the breath goes altogether. A breath at 960 - 480 = 480 fits
// and is left alone.
TEST_F(PatternMergeTest, TheFirstNoteOfTheMergedPatternLosesABreathBeforeItAndATenutoMark)
{
    // At 120 bpm 240 ticks last 0.25 s, at 300 bpm 0.1 s; the shortest breath is 0.2 s.
    const struct
    {
        const char *name;
        double bpm;
        QList<NoteSpec> notes; // in pattern E at 1920
        // A first note that is a tenuto mark disappears as a whole, since no note comes before it
        // to be held. In the last case the "-" at 240 goes together with its breath, and the note
        // at 480 becomes the first.
        std::string merged;
    } cases[] = {
        {"breath from the pattern start", 120, {{240, 480, "la", 480}}, "240+480~240"},
        {"breath too short at the start", 300, {{240, 480, "la", 480}}, "240+480"},
        {"breath inside the pattern stays", 120, {{960, 480, "la", 480}}, "960+480~480"},
        {"first tenuto goes, a later one stays", 120,
            {{0, 480, "-"}, {480, 480, "la"}, {960, 480, "-"}}, "480+480 960+480:-"},
        {"the breath is settled before the tenuto test", 120, {{240, 240, "-", 480}, {480, 480}},
            "480+480"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set in every case, as the tempo stays in the project and decides how many seconds a
        // breath lasts.
        Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, c.bpm, false)});
        addSing(t, "E", 1920, 1920, 0, 1920, c.notes);
        // The selection equals the span of E, so nothing is cut and merged positions are those of
        // the table.
        select(1920, 3840, {2, 2});
        const int counter = Project::instance()->getNewMergedPatternIndex() + 1;
        scene->mergeSelectedPatterns();
        const auto merged = patternNamed(t, QStringLiteral("合并_%1_t").arg(counter));
        ASSERT_TRUE(merged);
        EXPECT_EQ(notesText(merged), c.merged);
        RIRUndoStack::instance()->clear();
        clearTrack(t);
    }
}

// The selection starts at 0, so ticks in the merged pattern equal global ticks. G's content is
// moved by its origin 1920: energy at 1000 lands on 2920, the anchors at 1100 and 1200 on 3020 and
// 3120. Its group at 100..200 would fall on 2020..2120, before G begins to show at 2880, and must
// not appear.
TEST_F(PatternMergeTest, CurvesAndAnchorsKeepTheirGlobalTicks)
{
    // F [0, 1920): energy 0.9 on its ticks 100..109, an anchor group at 200..300.
    ParametersInfo fParams;
    fParams.energy = {std::make_shared<DataParamInfo>(100, QList<float>(10, 0.9f))};
    fParams.anchorGroups = {{AnchorInfo(200, 60, 1), AnchorInfo(300, 62, 1)}};
    addSing(t, "F", 0, 1920, 0, 1920, {{0, 480}}, fParams);
    // G shows 2880..3840 of its content from origin 1920: energy 0.4 on its ticks 1000..1004,
    // an anchor group at its 1100..1200, one at its 100..200 (outside what it shows).
    ParametersInfo gParams;
    gParams.energy = {std::make_shared<DataParamInfo>(1000, QList<float>(5, 0.4f))};
    gParams.anchorGroups = {{AnchorInfo(100, 50, 1), AnchorInfo(200, 52, 1)},
        {AnchorInfo(1100, 64, 1), AnchorInfo(1200, 65, 2)}};
    addSing(t, "G", 1920, 1920, 960, 960, {}, gParams);
    select(0, 3840, {2, 2});
    const int counter = Project::instance()->getNewMergedPatternIndex() + 1;
    scene->mergeSelectedPatterns();

    const auto merged = std::dynamic_pointer_cast<SingPattern>(
        patternNamed(t, QStringLiteral("合并_%1_t").arg(counter)));
    ASSERT_TRUE(merged);
    // The default energy is read from an untouched pattern of the same length instead of being
    // written down, so the test does not depend on its value.
    const float fresh = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(0, 3840))
                            ->getEnergy(2000, 2000)
                            .data()
                            .first();
    // Begin and end are the same tick, which asks for a single value.
    const auto energyAt
        = [&merged](int tick) { return merged->getEnergy(tick, tick).data().first(); };
    EXPECT_FLOAT_EQ(energyAt(105), 0.9f);
    EXPECT_FLOAT_EQ(energyAt(2920), 0.4f);
    // Between the parts the curve keeps what a new pattern starts with.
    EXPECT_FLOAT_EQ(energyAt(2400), fresh);
    // Tick 99 is the last one before F's curve begins at 100, so a curve shifted by one tick to
    // the left would be noticed.
    EXPECT_FLOAT_EQ(energyAt(99), fresh);

    // Points of one group are joined by commas and groups by blanks, so the text also shows
    // whether two groups were run together.
    QStringList anchors;
    for (const QList<AnchorInfo> &group : merged->pitchDeltaAnchors().info()) {
        QStringList points;
        for (const AnchorInfo &point : group)
            points.append(
                QStringLiteral("%1/%2/%3").arg(point.pos).arg(point.pitch).arg(point.mode));
        anchors.append(points.join(','));
    }
    EXPECT_EQ(anchors.join(' ').toStdString(), "200/60/1,300/62/1 3020/64/1,3120/65/2");
}

TEST_F(PatternMergeTest, TracksAreMergedInIndexOrderAndAudioWithAPatternStillLoadingIsLeft)
{
    // s0 [0, 1920) is cut at 960; a0 on the audio track between has not loaded.
    addSing(t, "H", 0, 1920, 0, 1920, {{1000, 480}});
    // Covers s, a and t. a0 reaches past 1920 and would be cut there, but a track that still loads
    // is left as it is and takes no number: s gets offset 0 and t offset 1.
    select(960, 1920, {0, 2});
    const QByteArray before = modelRecord();
    // Has to exist before the merge, as it is the merge that logs the message looked for below.
    LogCapture log;
    scene->mergeSelectedPatterns();

    EXPECT_EQ(sortedSpans(s),
        "s0[0,960) s1[3840,5760) " + mergedName(0, "s").toStdString() + "[960,1920)");
    EXPECT_EQ(sortedSpans(t), "H[0,960) " + mergedName(1, "t").toStdString() + "[960,1920)");
    // H is cut at 960, so its note at 1000 starts 1000 - 960 = 40 ticks into the merged pattern.
    EXPECT_EQ(notesText(patternNamed(t, mergedName(1, "t"))), "40+480");
    EXPECT_EQ(spans(a), "a0[960,2880)");
    EXPECT_EQ(FakeEngine::count("exportAudio"), 0);
    EXPECT_TRUE(log.contains("Not all patterns are loaded on track. Ignored."));
    EXPECT_EQ(visibleLoadingDialog(), nullptr);

    // One undo takes back the merges of both sing tracks, since they share one step.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(modelRecord(), before);
}

// At 120 bpm 960 ticks last one second. The pattern "late" ends at 863000 and is within the limit;
// only the merged one, which would span the selection up to 864500, goes past it. No selection
// edge lies inside "late", so there is no cut either, and the step holds just its two selection
// commands.
TEST_F(PatternMergeTest, ARefusedMergeLeavesNoItemAndOnlyTheSelectionSteps)
{
    // The merged pattern would end after 900 seconds (864000 ticks at 120 bpm).
    addSing(t, "late", 862000, 1000, 0, 1000, {{0, 480}});
    select(862000, 864500, {2, 2});
    const QByteArray before = modelRecord();
    const std::string itemsBefore = itemsText();
    scene->mergeSelectedPatterns();
    // Lets deferred deletions run, so that the dropped item of the refused pattern is gone before
    // items are compared.
    flushDeletes();

    EXPECT_EQ(spans(t), "late[862000,863000)");
    EXPECT_EQ(itemsText(), itemsBefore);
    EXPECT_FALSE(scene->havePreview());
    EXPECT_EQ(modelRecord(), before);
    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    EXPECT_EQ(stack->command(0)->childCount(), 2);
}

// The request goes through the signal of the selection state, which also checks that the scene
// listens to it. While a drag source is set not even a selection step is recorded. The name
// expected at the end still has the first number, so the ignored request used none up.
TEST_F(PatternMergeTest, TheMergeRequestIsIgnoredWhileADragRuns)
{
    addSing(t, "I", 0, 1920, 0, 1920, {{0, 480}});
    select(0, 1920, {2, 2});
    scene->setCurrPatternDragActionSource(item(s0));
    emit state->mergePatternAsked();
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    scene->resetCurrPatternDragActionSource();
    emit state->mergePatternAsked();
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    EXPECT_TRUE(patternNamed(t, QStringLiteral("合并_%1_t").arg(m_firstCounter)));
}

// ---- audio, on the fake engine ---------------------------------------------------------

class PatternMergeAudioTest : public PatternMergeTest
{
protected:
    // An audio track with an unloaded pattern is skipped by the merge, so a0 has to count as
    // loaded for a render to start at all. The base SetUp comes first because it provides a0.
    void SetUp() override
    {
        PatternMergeTest::SetUp();
        a0->setLoadStatus(true, true);
    }
};

TEST_F(PatternMergeAudioTest, TheRenderedRangeReplacesWhatTheSelectionCovers)
{
    // a0 plays [960, 2880); the range (1200, 2400) lies inside it. s0 is cut at 1200 and
    // merged first: the audio track's counter comes after every sing track's.
    a->setName("../x");
    select(1200, 2400, {0, 1});
    const QByteArray before = modelRecord();
    const std::string itemsBefore = itemsText();
    // The fake engine only agrees to start. The render ends when a test fires the finish, cancels
    // or rejects the box; until then the merge keeps waiting.
    FakeEngine::configure([](FakeEngine::Script &script) { script.exportAudioResult = true; });
    QString path;
    LogCapture log;
    whenLoadingBoxShows([this, &path](CommonLoadingDialog *) {
        // A second merge asked while this one waits is refused.
        scene->mergeSelectedPatterns();
        // Read after the refused second merge: the newest export is still that of the first, as
        // the check for exactly one call further down confirms.
        path = lastExportPath();
        // What the engine would write: 1200 ticks at 120 bpm are 1.25 s.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        file.close();
        // File and duration must be in place before the finish is fired, because the merge then
        // reads the duration from this path to build its pattern.
        FakeEngine::configure([&path](FakeEngine::Script &script) {
            script.fileDurations[path.toStdString()] = 1.25;
        });
        FakeEngine::fireExportFinished();
    });
    scene->mergeSelectedPatterns();
    flushDeletes();

    ASSERT_TRUE(m_boxShown);
    EXPECT_EQ(visibleLoadingDialog(), nullptr);
    EXPECT_TRUE(log.contains("a merge is still waiting for its render"));
    // The track name is harmless in the path, whole in the pattern's name.
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("合并_%1_x.wav").arg(m_firstCounter + 1));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(processedFolder()).absolutePath());
    EXPECT_TRUE(RIRProjectIO::instance()->sessionSamples().contains(
        QStringLiteral("Processed"), QFileInfo(path).fileName()));
    const auto calls = FakeEngine::callsNamed("exportAudio");
    ASSERT_EQ(calls.size(), 1u);
    const QVariantList args = calls.front().args;
    EXPECT_EQ(args.value(1).toInt(), 1); // the channels of a pattern that cannot be read
    EXPECT_EQ(args.value(2).toDouble(), 48000.0);
    EXPECT_EQ(args.value(3).toInt(), 24);
    // Start and length in seconds, not start and end: 1200 / 960 = 1.25, and the 1200 ticks up to
    // 2400 last another 1.25. The tempo test below has values that tell the two readings apart.
    EXPECT_DOUBLE_EQ(args.value(4).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(args.value(5).toDouble(), 1.25);

    const QString merged = mergedName(1, "../x");
    EXPECT_EQ(sortedSpans(a), "a0[2400,2880) a0[960,1200) " + merged.toStdString() + "[1200,2400)");
    const auto pattern = std::dynamic_pointer_cast<AudioPattern>(patternNamed(a, merged));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->path(), path);
    // The 1.25 s reported for the file are 1200 ticks at 120 bpm, exactly the gap between the two
    // pieces of a0.
    EXPECT_EQ(pattern->dur(), 1200);
    EXPECT_EQ(sortedSpans(s),
        "s0[0,1200) s1[3840,5760) " + mergedName(0, "s").toStdString() + "[1200,2400)");
    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    const QByteArray after = modelRecord();

    // Sing and audio merges lie in the same step, so a single undo restores both tracks, including
    // the two cuts of a0.
    stack->undo();
    EXPECT_EQ(modelRecord(), before);
    EXPECT_EQ(itemsText(), itemsBefore);
    // The rendered file stays for a redo.
    EXPECT_TRUE(QFileInfo::exists(path));
    stack->redo();
    EXPECT_EQ(modelRecord(), after);
}

// The two cases end the render at different points: one after the engine has started, by the
// cancel button, the other before, as the engine refuses. In both, a0 must stay uncut, while the
// merge on s goes through and remains one undoable step.
TEST_F(PatternMergeAudioTest, ARenderThatDoesNotSucceedChangesNoAudioPattern)
{
    const struct
    {
        const char *name;
        bool cancel; // else the engine refuses to start
    } cases[] = {{"cancelled", true}, {"failed", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        select(1200, 2400, {0, 1});
        const QByteArray before = modelRecord();
        FakeEngine::configure(
            [&c](FakeEngine::Script &script) { script.exportAudioResult = c.cancel; });
        // The fake's call count runs on over the cases, so only the difference belongs to this
        // one.
        const int cancels = FakeEngine::count("cancelExport");
        m_boxShown = false;
        if (c.cancel) {
            whenLoadingBoxShows([](CommonLoadingDialog *dialog) {
                // Clicks the box's own button instead of calling reject(), so the way from the
                // button to the engine's cancelExport is covered as well.
                QTest::mouseClick(dialog->findChild<QWidget *>("cancelBtn"), Qt::LeftButton);
            });
        }
        LogCapture log;
        scene->mergeSelectedPatterns();
        flushDeletes();

        EXPECT_EQ(m_boxShown, c.cancel);
        EXPECT_EQ(visibleLoadingDialog(), nullptr);
        EXPECT_EQ(FakeEngine::count("cancelExport") - cancels, c.cancel ? 1 : 0);
        EXPECT_EQ(log.contains("Export Audio File: failed."), !c.cancel);
        EXPECT_EQ(spans(a), "a0[960,2880)");
        // Just the item of a0 itself: neither a cut piece nor a preview of the merged pattern is
        // left in the scene.
        EXPECT_EQ(itemCount(a), 1);
        // The sing merge still commits.
        EXPECT_NE(sortedSpans(s).find("合并_"), std::string::npos);
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(modelRecord(), before);
        RIRUndoStack::instance()->clear();
    }
}

TEST_F(PatternMergeAudioTest, ARenderedFileThatCannotBeReadStillCutsTheRangeAway)
{
    // Created before the merge, so that it is there to receive the message.
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());

    select(1200, 2400, {1, 1});
    FakeEngine::configure([](FakeEngine::Script &script) { script.exportAudioResult = true; });
    QString path;
    // The engine reports the file written, but no duration can be read from it.
    whenLoadingBoxShows([&path](CommonLoadingDialog *) {
        path = lastExportPath();
        FakeEngine::fireExportFinished();
    });
    scene->mergeSelectedPatterns();
    flushDeletes();

    // Also proves that the box came up, since path is only filled from inside the watch.
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(toasts.texts(), QStringList {QStringLiteral("无法加载音频 %1。").arg(path)});
    EXPECT_EQ(sortedSpans(a), "a0[2400,2880) a0[960,1200)");
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
}

// The selection spans the change at 1920, so one factor for the whole range would give wrong
// seconds. The length is 3 - 1.25 = 1.75: 720 ticks at 120 bpm take 0.75 s, the other 480 at 60
// bpm take 1 s.
TEST_F(PatternMergeAudioTest, TheRenderFollowsTheTempoMapAcrossAChange)
{
    // 120 bpm up to 1920 (2 s), 60 bpm after: 1200 is at 1.25 s, 2400 at 3 s.
    Project::instance()->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(1920, 60.0, false)});
    select(1200, 2400, {1, 1});
    FakeEngine::configure([](FakeEngine::Script &script) { script.exportAudioResult = true; });
    // Rejecting the box ends the wait; the arguments checked below were recorded when the render
    // started.
    whenLoadingBoxShows([](CommonLoadingDialog *dialog) { dialog->reject(); });
    scene->mergeSelectedPatterns();

    const auto calls = FakeEngine::callsNamed("exportAudio");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls.front().args.value(4).toDouble(), 1.25);
    EXPECT_DOUBLE_EQ(calls.front().args.value(5).toDouble(), 1.75);
}

// Path separators, leading dots, reserved and control characters vanish from the file name, and a
// track name of 200 characters is capped at 64. When the name is taken, "-2" is added before the
// extension. Each render is rejected, so a0 stays whole and every case starts from the same track.
TEST_F(PatternMergeAudioTest, TheFileNameIsTheTrackNameMadeHarmlessAndNeverOverwrites)
{
    const QString capped(64, QChar('n'));
    const struct
    {
        const char *name;
        QString trackName;
        QString fileTrackPart;
        bool taken; // a file of that name exists already
    } cases[] = {
        {"up and out", "../x", "x", false},
        {"back slashes and reserved", "..\\..\\y:*?<>|\"z", "yz", false},
        {"control characters", QStringLiteral("a\tb\nc"), "abc", false},
        {"long", QString(200, QChar('n')), capped, false},
        {"taken", "a", "a", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        a->setName(c.trackName);
        select(1200, 2400, {1, 1});
        // The number is part of the file name, so it has to be known before the merge in order to
        // create the colliding file of the last case.
        const int counter = Project::instance()->getNewMergedPatternIndex() + 1;
        const QString base = QStringLiteral("合并_%1_%2").arg(counter).arg(c.fileTrackPart);
        const QDir folder(processedFolder());
        if (c.taken) {
            // An empty file is enough to occupy the name; it is closed at the end of this block,
            // before the merge looks at the folder.
            QFile file(folder.absoluteFilePath(base + ".wav"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        FakeEngine::configure([](FakeEngine::Script &script) { script.exportAudioResult = true; });
        QString path;
        whenLoadingBoxShows([&path](CommonLoadingDialog *dialog) {
            path = lastExportPath();
            dialog->reject();
        });
        scene->mergeSelectedPatterns();
        EXPECT_EQ(path, folder.absoluteFilePath(base + (c.taken ? "-2.wav" : ".wav")));
        RIRUndoStack::instance()->clear();
    }
}

} // namespace
} // namespace arrangement_test
