// The Double entry of the arrangement state: its text and enabling, and what confirming the
// dialog adds to the project, as one exact undo step.
#include <gtest/gtest.h>

#include <QAction>

#include <cmath>
#include <memory>

#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/Singer/SingerComposition.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "DoubleFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace double_test {
namespace {

// Runs createDoubleAction from a track list through to the changed project. confirmDouble installs
// an answerer that fills in and confirms the dialog, then triggers the action, and the tests
// compare the result as text: mixText shows track order and mix, notesText shows note timing.
// record() gives the snapshot that an undo has to bring back. Snapshot and stack index must be
// read after a test's own setup and before confirmDouble, because addTrack pushes an undo step
// too. The copies of a track are expected in the two places right after it.
class DoubleActionTest : public DoubleFixture
{
protected:
    // Triggers the entry for the tracks; the dialog is answered with its confirm button
    // after the similarity and the boxes were set.
    void confirmDouble(const QList<std::shared_ptr<SingTrack>> &tracks, int percent = 90,
        bool affectPitch = true, bool affectVoiceMix = true)
    {
        int dialogs = 0;
        // The answerer holds this call's locals by reference, so it has to run while trigger() is
        // still on the stack; the count then proves that exactly one dialog opened.
        DoubleDialog::setAnswerer([&](DoubleDialog *dialog) {
            ++dialogs;
            control(dialog)->setValue(percent);
            pitchBox(dialog)->setChecked(affectPitch);
            voiceMixBox(dialog)->setChecked(affectVoiceMix);
            button(dialog, "confirmBtn")->click();
        });
        std::unique_ptr<QAction> action(state->createDoubleAction(tracks));
        // A failing ASSERT returns from this helper only; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(dialogs, 1);
        flushDeletes();
    }

    // At the end of the project, announced as the track commands do, so the view keeps up.
    void addTrack(const std::shared_ptr<BaseTrack> &track)
    {
        // trackCount() is read before the push, so it is the index just past the last track.
        RIRUndoStack::instance()->push(
            new TrackAddCommand(state.get(), track, Project::instance()->trackCount()));
    }

    // "name pan gain mute solo" of every track, "|" between tracks.
    static std::string mixText()
    {
        QStringList texts;
        Project::instance()->foreachTrack([&texts](std::shared_ptr<BaseTrack> track) {
            // Numbers print in their shortest form and each flag brings its own leading space, so
            // gain -2, pan 3, muted and soloed gives "s 3 -2 M S".
            texts.append(QStringLiteral("%1 %2 %3%4%5")
                             .arg(track->rawName())
                             .arg(track->pan())
                             .arg(track->gain())
                             .arg(track->mute() ? " M" : "")
                             .arg(track->solo() ? " S" : ""));
        });
        return texts.join('|').toStdString();
    }

    // "pos+dur" of every note of the track's first pattern.
    static std::string notesText(int trackIndex)
    {
        // The cast gives null for a track that is no SingTrack, which ends in "-" just like a
        // track without patterns.
        const auto track
            = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(trackIndex));
        const std::shared_ptr<SingPattern> pattern = track ? track->getPatternAt(0) : nullptr;
        if (!pattern)
            return "-";
        QStringList texts;
        pattern->foreachNote([&texts](std::shared_ptr<SingNote> note) {
            texts.append(QStringLiteral("%1+%2").arg(note->pos()).arg(note->dur()));
        });
        return texts.join(' ').toStdString();
    }
};

TEST_F(DoubleActionTest, TextFollowsTheCount_EnabledOnlyWithAPattern)
{
    // Stays outside the project: text and enabling are checked from the passed list alone. One
    // track with a pattern is enough to enable the entry, as {t, s} shows.
    const auto empty = singTrack("e");
    const struct
    {
        QList<std::shared_ptr<SingTrack>> tracks;
        const char *text;
        bool enabled;
    } cases[] = {
        {{s}, "为此轨道创建Double", true},
        {{t}, "为此轨道创建Double", false},
        {{t, empty}, "为这些轨道创建Double", false},
        {{t, s}, "为这些轨道创建Double", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text + std::to_string(c.tracks.size()));
        std::unique_ptr<QAction> action(state->createDoubleAction(c.tracks));
        EXPECT_EQ(action->text().toStdString(), c.text);
        EXPECT_EQ(action->isEnabled(), c.enabled);
        // Without a parent the caller is the sole owner, which is what lets unique_ptr delete the
        // action.
        EXPECT_EQ(action->parent(), nullptr);
    }
}

TEST_F(DoubleActionTest, OneTrackGetsAQuieterLeftAndRightCopyBelowIt_OneExactUndo)
{
    s->setGain(-2.0f);
    s->setPan(3.0f);
    s->setMute(true);
    s->setSolo(true);
    // Taken after the setters, so the undo must return to this changed mix and not to the
    // fixture's defaults.
    const QByteArray before = record();
    const int steps = RIRUndoStack::instance()->index();

    confirmDouble({s});

    // The copies' gain is relative to the source, -2 - 6 = -8, while their pan is a fixed -10 or
    // 10 whatever the source's 3. Mute and solo are not carried over.
    EXPECT_EQ(mixText(), "s 3 -2 M S|L_s -10 -8|R_s 10 -8|a 0 0|t 0 0");
    for (int index : {1, 2}) {
        const auto copy
            = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(index));
        ASSERT_TRUE(copy);
        EXPECT_EQ(patternNames(copy), "s0 s1");
        // Equal names are not enough: a copy must hold patterns of its own, or editing it would
        // change the source.
        EXPECT_FALSE(copy->containsPattern(s0));
    }
    // Both copies have to arrive in a single step, otherwise the one undo below would leave a
    // track behind.
    ASSERT_EQ(RIRUndoStack::instance()->index(), steps + 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(DoubleActionTest, EachTrackGetsItsCopiesWhateverTheListOrder_OneUndoRemovesAll)
{
    const auto u = singTrack("u");
    u->appendPattern(singPattern("u0", 0, 62));
    addTrack(u);
    // u starts at index 3 and moves to 5 once the copies of s are in, so its own copies must end
    // at 6 and 7. Handling u first must lead to the same layout.
    for (const bool listedInProjectOrder : {true, false}) {
        SCOPED_TRACE(listedInProjectOrder);
        const QByteArray before = record();
        const int steps = RIRUndoStack::instance()->index();

        confirmDouble(listedInProjectOrder ? QList<std::shared_ptr<SingTrack>> {s, u}
                                           : QList<std::shared_ptr<SingTrack>> {u, s});

        EXPECT_EQ(mixText(), "s 0 0|L_s -10 -6|R_s 10 -6|a 0 0|t 0 0|u 0 0|L_u -10 -6|R_u 10 -6");
        ASSERT_EQ(RIRUndoStack::instance()->index(), steps + 1);
        // Also resets the project, so the second order starts from the same tracks.
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
    }
}

TEST_F(DoubleActionTest, TheLeftAndRightCopiesVaryApart)
{
    // Six notes, so that two takes drawing the same way could not pass for different ones.
    QList<std::shared_ptr<SingNoteInfo>> notes;
    // Six notes of 480 laid end to end fill 6 * 480 = 2880, the length given to the pattern below.
    for (int i = 0; i < 6; ++i)
        notes.append(std::make_shared<SingNoteInfo>(i * 480, 480, 60 + i, QStringLiteral("la"),
            Syllable(), LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0));
    const auto v = singTrack("v");
    v->appendPattern(std::make_shared<SingPattern>(
        std::make_shared<SingPatternInfo>("v0", 0, 2880, 0, 2880, true, notes, ParametersInfo())));
    addTrack(v);
    // Looked up after addTrack; the copies are then read at source + 1 and source + 2.
    const int source = Project::instance()->getTrackIndex(v);
    const std::string original = notesText(source);

    // 70 is the lowest similarity the dialog offers and so gives the widest variation. Pitch and
    // voice mix are off, which leaves note position and length to tell the takes apart.
    confirmDouble({v}, 70, false, false);

    EXPECT_EQ(notesText(source), original);
    EXPECT_NE(notesText(source + 1), original);
    EXPECT_NE(notesText(source + 2), original);
    EXPECT_NE(notesText(source + 1), notesText(source + 2));
}

// The dialog's similarity and voice-mix choice reach both copies: without the voice mix the
// singer stays as it was; with it each weight moves by half to all of the spread, 0.2 at 70 %
// and 0.033 at 95 %, and unlocks.
TEST_F(DoubleActionTest, TheDialogsChoicesReachTheCopiesSinger)
{
    static constexpr qint64 kSeed = 9101;
    SingerSeed::singerSeeds.insert(kSeed,
        std::make_shared<SingerSeed>(
            kSeed, "A", QList<QString>(), QSet<LanguageNS::Language>(), true, true));
    // singerSeeds is shared static state, so the guard takes the entry out again even when an
    // ASSERT ends the test early.
    struct SeedGuard
    {
        ~SeedGuard() { SingerSeed::singerSeeds.remove(kSeed); }
    } seedGuard;
    // Starts locked with both weights at 0.5, so a move of 0.2 either way stays within 0.3 to 0.7.
    s->singer().composition().insert(
        kSeed, SingerComposition(SingerCompositionInfo(kSeed, 0.5, 0.5, true)));

    const struct
    {
        int percent;
        bool affectPitch;
        bool affectVoiceMix;
        double minMove;
        double maxMove;
    } cases[] = {
        {70, true, false, 0.0, 0.0},
        {70, false, true, 0.1, 0.2},
        {95, false, true, 0.1 / 6, 0.2 / 6},
    };
    for (const auto &c : cases) {
        // Packs the case into one number: 70 with pitch only reads 7010, 95 with voice mix only
        // 9501.
        SCOPED_TRACE(c.percent * 100 + c.affectPitch * 10 + c.affectVoiceMix);
        const QByteArray before = record();
        confirmDouble({s}, c.percent, c.affectPitch, c.affectVoiceMix);
        for (int index : {1, 2}) {
            const auto copy
                = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(index));
            ASSERT_TRUE(copy);
            // Checked first because value() returns a default entry for a missing key.
            ASSERT_TRUE(copy->singer().getComposition().contains(kSeed));
            const SingerComposition entry = copy->singer().getComposition().value(kSeed);
            EXPECT_EQ(entry.lock(), !c.affectVoiceMix);
            for (double weight : {entry.style(), entry.timbre()}) {
                // A weight may move up or down, hence the absolute value; 1e-9 absorbs
                // floating-point rounding.
                EXPECT_GE(std::abs(weight - 0.5), c.minMove - 1e-9) << index;
                EXPECT_LE(std::abs(weight - 0.5), c.maxMove + 1e-9) << index;
            }
        }
        // Puts the copies back out, so the next case finds its own at indexes 1 and 2 again.
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
    }
}

TEST_F(DoubleActionTest, ACancelledDialogAddsNothing)
{
    const QByteArray before = record();
    const int steps = RIRUndoStack::instance()->index();
    DoubleDialog::setAnswerer([](DoubleDialog *dialog) { button(dialog, "cancelBtn")->click(); });
    std::unique_ptr<QAction> action(state->createDoubleAction({s}));
    action->trigger();
    flushDeletes();
    EXPECT_EQ(record(), before);
    // The snapshot alone would not reveal a step that changes nothing; the index does.
    EXPECT_EQ(RIRUndoStack::instance()->index(), steps);
}

} // namespace
} // namespace double_test
