/*
 * Tests Project as the document that holds tracks, tempos, colours and counters. Small helpers
 * build records of notes, patterns and tracks, projectRecord wraps them with fixed values, and
 * Project::changeProject puts the result into the shared Project::instance(). Tests that replace
 * the shared content hold a ScopedProject meanwhile, and tests of plain counters and list edits
 * work on a local Project. Singer seeds and alert dialogs are shared too, so the tests that use
 * them clear them before and after.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTranslator>
#include <QWidget>

#include <functional>
#include <memory>

#include "Base/UIKit/Dialog/CommonAlertAction.h"
#include "Base/UIKit/Dialog/CommonAlertDialog.h"
#include "Component/Plugin/User/UserPlugin.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Document/ScopedProject.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

// Position and language are the only values that vary. The language is what the test of forbidden
// languages looks for.
std::shared_ptr<SingNoteInfo> note(int pos, Language language)
{
    return std::make_shared<SingNoteInfo>(
        pos, 240, 60, "la", Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
}

// The whole length is given as clipPos + clipDur, so the clip ends exactly where the pattern does.
std::shared_ptr<SingPatternInfo> singPatternRecord(
    int pos, int clipPos, int clipDur, bool enabled = true, Language language = Language::CHN)
{
    return std::make_shared<SingPatternInfo>(QString(), pos, clipPos + clipDur, clipPos, clipDur,
        enabled, QList<std::shared_ptr<SingNoteInfo>> {note(0, language)}, ParametersInfo());
}

// The caller can keep the returned pointer: the test with another owner's record does so, and
// later finds the changes in this same object.
std::shared_ptr<SingTrackInfo> singTrackRecord(const QString &name,
    const QList<std::shared_ptr<SingPatternInfo>> &patterns = {},
    const SingerMixInfo &singer = SingerMixInfo())
{
    auto record = std::make_shared<SingTrackInfo>(name, "#B17EF3", 0.0f, 0.0f, false, false, false,
        false, 0, singer, Language::CHN, patterns);
    return record;
}

std::shared_ptr<AudioTrackInfo> audioTrackRecord(
    const QString &name, const QList<std::shared_ptr<AudioPatternInfo>> &patterns = {})
{
    return std::make_shared<AudioTrackInfo>(
        name, "#91BCDC", 0.0f, 0.0f, false, false, false, false, 0, patterns);
}

std::shared_ptr<EmptyTrackInfo> emptyTrackRecord(const QString &name)
{
    return std::make_shared<EmptyTrackInfo>(
        name, "#DD8585", 0.0f, 0.0f, false, false, false, false);
}

// Asked anew on each call. A record that carries this id counts as the user's own, so
// changeProject leaves its singer mixes as they are.
QString currentUserId()
{
    return UserPlugin::instance()->getUid();
}

// A record of the current user with the given tracks; the other values are distinctive.
ProjectInfo projectRecord(const QList<std::shared_ptr<TrackInfo>> &tracks)
{
    // The snapshot test expects these numbers back one by one, among them 3 beats per bar, 4 track
    // cells, 8 piano cells, the counters 5, 6 and 7 and the panel width 321. The tempo map, 100
    // bpm from tick 0 and 150 bpm from tick 1920, is also the basis of the durations in seconds. A
    // changed value here has to be changed there too.
    return ProjectInfo(currentUserId(), 30720, 3, 4, 8, true, 480, 1920, 5, 6, 7, 321,
        {std::make_shared<TempoInfo>(0, 100.0, false),
            std::make_shared<TempoInfo>(1920, 150.0, true)},
        std::make_shared<MasterInfo>(-6.0f), tracks);
}

// Replaces the content of the shared project, so a caller should hold a ScopedProject.
void install(const QList<std::shared_ptr<TrackInfo>> &tracks)
{
    Project::changeProject(projectRecord(tracks));
}

// Hidden dialogs are left out, so the result is what a user would have on screen.
QList<CommonAlertDialog *> openDialogs()
{
    QList<CommonAlertDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<CommonAlertDialog *>(widget); dialog && dialog->isVisible())
            dialogs.append(dialog);
    }
    return dialogs;
}

// Deletes the dialogs directly, so none lingers until an event loop runs. The list is gathered
// before the first deletion, which therefore does not disturb the walk.
void closeDialogs()
{
    for (CommonAlertDialog *dialog : openDialogs())
        delete dialog;
}

TEST(ProjectDocumentTest, FreshDocumentIsEmptyAndCountersStartAtZero)
{
    Project fresh;
    EXPECT_EQ(fresh.trackCount(), 0);
    EXPECT_EQ(fresh.duration(), 0);
    EXPECT_EQ(fresh.beatsPerBar(), 0);
    EXPECT_EQ(fresh.trackCells(), 0);
    EXPECT_EQ(fresh.pianoCells(), 0);
    EXPECT_FALSE(fresh.loop());
    EXPECT_EQ(fresh.master().gain(), 0.0f);
    // Each call hands out the current number and then moves its counter on. Merged and recorded
    // patterns count apart: two calls here give 0 and 1 and leave 2, the single call for
    // recordings gives 0 and leaves 1.
    EXPECT_EQ(fresh.getNewMergedPatternIndex(), 0);
    EXPECT_EQ(fresh.getNewMergedPatternIndex(), 1);
    EXPECT_EQ(fresh.getNewRecordPatternIndex(), 0);
    EXPECT_EQ(fresh.getProjectInfo().mergedPatternIndex, 2);
    EXPECT_EQ(fresh.getProjectInfo().recordPatternIndex, 1);
}

TEST(ProjectDocumentTest, NewTrackColourFoldsTheCounterIntoThePalette)
{
    // The counter is folded into the 14 palette entries and left one past the entry used: 30 folds
    // to 2 and leaves 3. Negative counters fold upwards, so -15 becomes 13 and leaves 14. The
    // plain C++ remainder of -15 and 14 would be -1, which is no valid index.
    const struct
    {
        int counter;
        const char *color;
        int after;
    } cases[] = {
        {0, "#B17EF3", 1},
        {13, "#979AE4", 14},
        {14, "#B17EF3", 1},
        {30, "#DD88D5", 3},
        {-1, "#979AE4", 14},
        {-15, "#979AE4", 14},
    };
    Project fresh;
    for (const auto &c : cases) {
        // A copy, because the call moves the counter on through the pointer and the table is
        // const.
        int counter = c.counter;
        EXPECT_EQ(fresh.getNewTrackColor(&counter), c.color) << c.counter;
        EXPECT_EQ(counter, c.after) << c.counter;
    }
    // A counter of its own leaves the project's alone.
    EXPECT_EQ(fresh.getProjectInfo().colorIndex, 0);

    // Without a counter the project's own moves on, and 14 folds back on the next call.
    ProjectInfo record = fresh.getProjectInfo();
    record.colorIndex = 13;
    ScopedProject restore;
    Project::changeProject(record);
    Project *project = Project::instance();
    EXPECT_EQ(project->getNewTrackColor(nullptr), "#979AE4");
    EXPECT_EQ(project->getProjectInfo().colorIndex, 14);
    EXPECT_EQ(project->getNewTrackColor(nullptr), "#B17EF3");
    EXPECT_EQ(project->getProjectInfo().colorIndex, 1);
}

TEST(ProjectDocumentTest, SubColourFromTheTableOrComputed)
{
    // A computed colour has its value multiplied by 0.6, not set to 0.6. For #808080 that is 128 *
    // 0.6, about 77 or hex 4d, and for #FF0000 it is 255 * 0.6 = 153 or hex 99.
    const struct
    {
        const char *color;
        const char *expected;
    } cases[] = {
        {"#dd8585", "#944949"},
        {"#F57DB7", "#A44B76"},
        // Hue kept, saturation already full, value 0.6.
        {"#FF0000", "#990000"},
        // An achromatic colour stays grey.
        {"#808080", "#4d4d4d"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Project::instance()->getSubColor(c.color), c.expected) << c.color;

    // A new palette colour has to reach several places together: the count expected here, the
    // colour rows above that rely on 14 entries, and subColors, which needs an entry for each
    // colour.
    EXPECT_EQ(Project::colorCount(), 14);
    EXPECT_EQ(Project::getSupportedColors(), Project::colors);
    for (const QString &color : Project::colors)
        EXPECT_TRUE(Project::subColors.contains(color)) << color.toStdString();
}

TEST(ProjectDocumentTest, InsertAndDeleteByIndexOutOfRangeChangeNothing)
{
    Project project;
    const auto first = project.addTrack(TrackFactory::create(emptyTrackRecord("first")));
    const auto second = project.addTrack(TrackFactory::create(emptyTrackRecord("second")));
    const auto stranger = TrackFactory::create(emptyTrackRecord("stranger"));
    const QList<std::shared_ptr<BaseTrack>> before {first, second};
    // Reads the tracks through the public walk, so the comparisons below cover both which objects
    // are held and their order.
    auto list = [&project] {
        QList<std::shared_ptr<BaseTrack>> tracks;
        project.foreachTrack([&tracks](std::shared_ptr<BaseTrack> t) { tracks.append(t); });
        return tracks;
    };

    // A broken precondition is logged; a plain miss is not.
    const struct
    {
        const char *name;
        // Kept as a function so that the call runs later, inside the LogCapture of its own case.
        std::function<std::shared_ptr<BaseTrack>()> call;
        // The project holds two tracks, so insertTrack accepts 0 to 2 and deleteTrack 0 to 1.
        // Asking getTrackAt beyond the ends, or deleting a track that is not held, gives null
        // without a warning.
        int warnings;
    } refused[] = {
        {"insert at -1", [&] { return project.insertTrack(-1, stranger); }, 1},
        {"insert past the end", [&] { return project.insertTrack(3, stranger); }, 1},
        {"insert null", [&] { return project.insertTrack(0, nullptr); }, 1},
        {"delete at -1", [&] { return project.deleteTrack(-1); }, 1},
        {"delete at the count", [&] { return project.deleteTrack(2); }, 1},
        {"delete a stranger", [&] { return project.deleteTrack(stranger); }, 0},
        {"track at the count", [&] { return project.getTrackAt(2); }, 0},
        {"track at -1", [&] { return project.getTrackAt(-1); }, 0},
    };
    for (const auto &c : refused) {
        LogCapture log;
        EXPECT_EQ(c.call(), nullptr) << c.name;
        // A refused call must leave the same objects in the same order, not merely the same
        // number.
        EXPECT_EQ(list(), before) << c.name;
        EXPECT_EQ(log.count(QtWarningMsg), c.warnings) << c.name;
    }
    EXPECT_FALSE(project.containsTrack(stranger));
    EXPECT_EQ(project.getTrackIndex(stranger), -1);

    // At the count appends; at 0 puts first.
    EXPECT_EQ(project.insertTrack(2, stranger), stranger);
    const auto zero = TrackFactory::create(emptyTrackRecord("zero"));
    EXPECT_EQ(project.insertTrack(0, zero), zero);
    EXPECT_EQ(list(), (QList<std::shared_ptr<BaseTrack>> {zero, first, second, stranger}));
    EXPECT_EQ(project.getTrackIndex(stranger), 3);
    // The list is now zero, first, second, stranger, so index 1 is first. Deleting hands the
    // removed track back.
    EXPECT_EQ(project.deleteTrack(1), first);
    EXPECT_EQ(project.deleteTrack(stranger), stranger);
    EXPECT_EQ(list(), (QList<std::shared_ptr<BaseTrack>> {zero, second}));
}

TEST(ProjectDocumentTest, ContentDurationIsTheLatestClipEndOfAnyPattern)
{
    ScopedProject restore;
    // A clip ends at pos + clipPos + clipDur, and the largest end wins. One pattern gives 1920 + 0
    // + 960 = 2880, a clip that starts at 480 gives 960 + 480 + 960 = 2400, and the audio pattern
    // 4800 + 0 + 960 = 5760. An end before tick 0, such as -3000 + 960 = -2040, is raised to 0.
    const struct
    {
        const char *name;
        QList<std::shared_ptr<TrackInfo>> tracks;
        int expected;
    } cases[] = {
        {"no tracks", {}, 0},
        {"one pattern", {singTrackRecord("a", {singPatternRecord(1920, 0, 960)})}, 2880},
        {"an empty track adds nothing",
            {singTrackRecord("a", {singPatternRecord(1920, 0, 960)}), emptyTrackRecord("e")}, 2880},
        {"a disabled pattern counts",
            {singTrackRecord(
                "a", {singPatternRecord(1920, 0, 960), singPatternRecord(3840, 0, 480, false)})},
            4320},
        {"clip start counts", {singTrackRecord("a", {singPatternRecord(960, 480, 960)})}, 2400},
        {"audio patterns count",
            {singTrackRecord("a", {singPatternRecord(1920, 0, 960)}),
                audioTrackRecord("b",
                    {std::make_shared<AudioPatternInfo>(QString(), 4800, 960, 0, 960, true,
                        QString("take.wav"), 0.0f, BeatAnalyseData())})},
            5760},
        {"everything before tick 0", {singTrackRecord("a", {singPatternRecord(-3000, 0, 960)})}, 0},
    };
    for (const auto &c : cases) {
        install(c.tracks);
        const Project *project = Project::instance();
        EXPECT_EQ(project->getContentRealDurationInTick(), c.expected) << c.name;
        // The time is the tick result put through the tempo map, so tempo changes ahead of the end
        // count.
        EXPECT_DOUBLE_EQ(project->getContentRealDurationInTime(), project->pos2Time(c.expected))
            << c.name;
    }
    // 1920 ticks at 100 bpm (2.4 s), then 960 at 150 bpm (0.8 s).
    install({singTrackRecord("a", {singPatternRecord(1920, 0, 960)})});
    // A beat is 480 ticks, so these are 4 beats of 0.6 s and 2 beats of 0.4 s. The small tolerance
    // allows for rounding.
    EXPECT_NEAR(Project::instance()->getContentRealDurationInTime(), 3.2, 1e-9);
}

TEST(ProjectDocumentTest, PatternNamesAndIndexesFollowTheHoldingTrack)
{
    ScopedProject restore;
    install(
        {singTrackRecord("Vocal", {singPatternRecord(0, 0, 480), singPatternRecord(960, 0, 480)}),
            emptyTrackRecord("gap"),
            audioTrackRecord(
                "Drums", {std::make_shared<AudioPatternInfo>(QString("loop.wav"), 0, 960, 0.0f)})});
    const Project *project = Project::instance();
    // The empty track between the two takes index 1, so the drums are at 2: track numbers run over
    // the whole list, including tracks without patterns.
    const auto vocalSecond = project->getPattern(0, 1);
    const auto drumsFirst = project->getPattern(2, 0);
    ASSERT_TRUE(vocalSecond);
    ASSERT_TRUE(drumsFirst);
    // Has the same values as the first vocal pattern but belongs to no track. The lookups go by
    // object and not by content, so none of them may find it.
    const auto stranger = std::make_shared<SingPattern>(singPatternRecord(0, 0, 480));

    EXPECT_EQ(project->getPatternIndexName(vocalSecond.get()), "Vocal_片段_1");
    // The explicit conversion picks the overload for shared pointers, while the line above goes
    // through the raw pointer.
    EXPECT_EQ(
        project->getPatternIndexName(std::shared_ptr<const BasePattern>(project->getPattern(0, 0))),
        "Vocal_片段_0");
    EXPECT_EQ(project->getPatternIndexName(stranger.get()), QString());
    EXPECT_EQ(project->getIndexForPattern(drumsFirst.get()), std::make_pair(2, 0));
    EXPECT_EQ(project->getIndexForPattern(std::shared_ptr<const BasePattern>(vocalSecond)),
        std::make_pair(0, 1));
    // Not found is reported as -1 for both numbers.
    EXPECT_EQ(project->getIndexForPattern(stranger.get()), std::make_pair(-1, -1));
    EXPECT_EQ(project->findTrackForPattern(drumsFirst), project->getTrackAt(2));
    EXPECT_EQ(project->findTrackForPattern(stranger), nullptr);

    EXPECT_EQ(project->getSingPattern(0, 1), vocalSecond);
    const struct
    {
        // Tracks before and past the list, patterns past and before the ends of track 0, and the
        // empty track, which has no patterns at all. Each is a plain null and not an error.
        int track;
        int pattern;
    } missing[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {1, 0}};
    for (const auto &m : missing) {
        EXPECT_EQ(project->getPattern(m.track, m.pattern), nullptr) << m.track << "," << m.pattern;
        EXPECT_EQ(project->getSingPattern(m.track, m.pattern), nullptr)
            << m.track << "," << m.pattern;
    }
    // An audio pattern is no sing pattern.
    EXPECT_EQ(project->getSingPattern(2, 0), nullptr);
}

// An English interface file for the project's pattern names, installed while it lives.
class EnglishPatternNames : public QTranslator
{
public:
    // Installed and removed with the object, so a block around it limits how long the English text
    // is in force.
    EnglishPatternNames() { QCoreApplication::installTranslator(this); }
    ~EnglishPatternNames() override { QCoreApplication::removeTranslator(this); }
    // An instance without a loaded file would otherwise report itself as empty.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Context and source text both have to match what the project asks for, with %1 and %2 in
        // place. For other texts the null string lets Qt fall back to the source.
        if (qstrcmp(context, "Project") == 0 && QString::fromUtf8(source) == "%1_片段_%2")
            return QStringLiteral("%1 clip %2");
        return {};
    }
};

TEST(ProjectDocumentTest, PatternNamesFollowTheInterfaceLanguageInForce)
{
    ScopedProject restore;
    install(
        {singTrackRecord("Vocal", {singPatternRecord(0, 0, 480), singPatternRecord(960, 0, 480)})});
    const Project *project = Project::instance();
    const auto second = project->getPattern(0, 1);
    ASSERT_TRUE(second);
    {
        // The name is put together on each call and not stored with the pattern. The same pattern
        // therefore reads "Vocal clip 1" in this block and the Chinese form again once the
        // translator is destroyed.
        EnglishPatternNames english;
        EXPECT_EQ(project->getPatternIndexName(second.get()), "Vocal clip 1");
    }
    EXPECT_EQ(project->getPatternIndexName(second.get()), "Vocal_片段_1");
}

TEST(ProjectDocumentTest, WalksVisitTheirKindWithWholeListIndexes)
{
    ScopedProject restore;
    // Sing tracks stand at 0 and 3 with other kinds between them. A walk that numbered only its
    // own kind would report 0 and 1, and the table below would catch it.
    install({singTrackRecord("s0"), emptyTrackRecord("e1"), audioTrackRecord("a2"),
        singTrackRecord("s3")});
    const Project *project = Project::instance();
    using Visits = QList<long long>;

    const struct
    {
        const char *name;
        // The walk is stored and run in the loop at the end, and it returns the indexes it was
        // given in the order of the visits.
        std::function<Visits()> walk;
        Visits expected;
    } cases[] = {
        {"all",
            [&] {
                Visits v;
                project->foreachTrack([&](std::shared_ptr<BaseTrack>, long long i) { v << i; });
                return v;
            },
            {0, 1, 2, 3}},
        {"pattern tracks skip the empty track",
            [&] {
                Visits v;
                project->foreachPatternTrack(
                    [&](std::shared_ptr<PatternTrack>, long long i) { v << i; });
                return v;
            },
            {0, 2, 3}},
        {"sing tracks",
            [&] {
                Visits v;
                project->foreachSingTrack([&](std::shared_ptr<SingTrack>, long long i) { v << i; });
                return v;
            },
            {0, 3}},
        {"audio tracks",
            [&] {
                Visits v;
                project->foreachAudioTrack(
                    [&](std::shared_ptr<AudioTrack>, long long i) { v << i; });
                return v;
            },
            {2}},
        {"breakable stops at once",
            [&] {
                Visits v;
                project->foreachTrackBreakable([&](std::shared_ptr<BaseTrack>, long long i) {
                    v << i;
                    // True at 0 and false at 1. The track that gives false has already been
                    // visited, so the result holds 0 and 1 but not 2.
                    return i < 1;
                });
                return v;
            },
            {0, 1}},
        {"breakable goes on past other kinds",
            [&] {
                Visits v;
                project->foreachSingTrackBreakable([&](std::shared_ptr<SingTrack>, long long i) {
                    v << i;
                    // Tracks 1 and 2 are of other kinds. Passing over them must not count as an
                    // answer of false.
                    return true;
                });
                return v;
            },
            {0, 3}},
        {"breakable kind walk stops after false",
            [&] {
                Visits v;
                project->foreachPatternTrackBreakable(
                    [&](std::shared_ptr<PatternTrack>, long long i) {
                        v << i;
                        // True at 0, then false at 2, because the empty track at 1 is never
                        // offered. Track 3 is therefore not reached.
                        return i == 0;
                    });
                return v;
            },
            {0, 2}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.walk(), c.expected) << c.name;

    EXPECT_EQ(project->getSingTrackCount(), 2);
    EXPECT_EQ(
        project->findSingTrackIf([](std::shared_ptr<SingTrack> t) { return t->rawName() == "s3"; }),
        project->getTrackAt(3));
    // The search through all tracks can find an empty track too, which the searches by kind pass
    // over.
    EXPECT_EQ(
        project->findTrackIf([](std::shared_ptr<BaseTrack> t) { return t->rawName() == "e1"; }),
        project->getTrackAt(1));
    EXPECT_EQ(
        project->findAudioTrackIf([](std::shared_ptr<AudioTrack>) { return false; }), nullptr);
    // A condition that accepts everything gives the first track of the kind, so the search runs
    // from the front.
    EXPECT_EQ(project->findPatternTrackIf([](std::shared_ptr<PatternTrack>) { return true; }),
        project->getTrackAt(0));
}

TEST(ProjectDocumentTest, AnEmptyFunctionThrowsOnlyWhenItWouldBeCalled)
{
    ScopedProject restore;
    // There is a sing track but no audio track. Calling an empty std::function throws, so the
    // walks that reach a matching track throw, and the audio ones, which have nothing to offer it,
    // return normally.
    install({singTrackRecord("s0"), emptyTrackRecord("e1")});
    const Project *project = Project::instance();
    EXPECT_THROW(project->foreachTrack(Project::TrackFunction()), std::bad_function_call);
    EXPECT_THROW(
        project->foreachSingTrackBreakable(std::function<bool(std::shared_ptr<SingTrack>)>()),
        std::bad_function_call);
    EXPECT_NO_THROW(project->foreachAudioTrack(std::function<void(std::shared_ptr<AudioTrack>)>()));
    EXPECT_NO_THROW(project->findAudioTrackIf(std::function<bool(std::shared_ptr<AudioTrack>)>()));
}

TEST(ProjectDocumentTest, ForbiddenLanguageOfASingersSeed)
{
    ScopedProject restore;
    // The registry of seeds is static and would carry over between tests, so it is emptied here
    // and again at the end.
    SingerSeed::clear();
    SingerSeed::regist(QJsonObject {{"id", 41}, {"forbidden_lan", "ENG"}});
    // Seed 42 is known but names no forbidden language, which must read as no restriction.
    SingerSeed::regist(QJsonObject {{"id", 42}});
    // Makes a mix of a single seed. The code is the seed's id, which ties a track to one of the
    // registered seeds.
    auto singer = [](qint64 code) {
        SingerMixInfo info;
        info.composition = {SingerCompositionInfo(code, 0.5, 0.5, false)};
        return info;
    };
    const struct
    {
        const char *name;
        QList<std::shared_ptr<TrackInfo>> tracks;
        // True needs a note in a forbidden language on a track whose own singer uses the seed that
        // forbids it. In the last case both tracks hold English notes but only the second uses
        // seed 41, so the check has to go on past the first track. In the second case the English
        // note is in the second pattern, so one look at the first is not enough.
        bool expected;
    } cases[] = {
        {"no sing track", {audioTrackRecord("a")}, false},
        {"English note, seed forbids English",
            {singTrackRecord("s",
                {singPatternRecord(0, 0, 480, true, Language::CHN),
                    singPatternRecord(960, 0, 480, true, Language::ENG)},
                singer(41))},
            true},
        {"Chinese notes only",
            {singTrackRecord("s", {singPatternRecord(0, 0, 480, true, Language::CHN)}, singer(41))},
            false},
        {"seed forbids nothing",
            {singTrackRecord("s", {singPatternRecord(0, 0, 480, true, Language::ENG)}, singer(42))},
            false},
        {"second track's singer forbids",
            {singTrackRecord("s", {singPatternRecord(0, 0, 480, true, Language::ENG)}, singer(42)),
                singTrackRecord(
                    "t", {singPatternRecord(0, 0, 480, true, Language::ENG)}, singer(41))},
            true},
    };
    for (const auto &c : cases) {
        install(c.tracks);
        EXPECT_EQ(Project::instance()->checkIfUsedForbiddenLang(), c.expected) << c.name;
    }
    SingerSeed::clear();
}

TEST(ProjectDocumentTest, CellSignalsOnlyForChangedValuesAndBeforeTheTracksAreRebuilt)
{
    ScopedProject restore;
    install({singTrackRecord("old")});
    // This pointer is used across the changeProject calls below, which refill the same object and
    // do not put another in its place.
    Project *project = Project::instance();
    TimelineGlobalState *state = TimelineGlobalState::instance();
    QSignalSpy trackSpy(state, &TimelineGlobalState::trackCellChanged);
    QSignalSpy pianoSpy(state, &TimelineGlobalState::pianoCellChanged);

    // Setting the value already held must send nothing.
    project->setTrackCells(project->trackCells());
    project->setPianoCells(project->pianoCells());
    EXPECT_EQ(trackSpy.count(), 0);
    EXPECT_EQ(pianoSpy.count(), 0);

    // The value is stored when the signal goes out.
    int seenCells = -1;
    // The function runs inside setTrackCells, so it sees the project as it is at the moment of the
    // signal.
    const auto connection = QObject::connect(
        state, &TimelineGlobalState::trackCellChanged, [&] { seenCells = project->trackCells(); });
    project->setTrackCells(16);
    EXPECT_EQ(trackSpy.count(), 1);
    EXPECT_EQ(seenCells, 16);
    QObject::disconnect(connection);
    project->setPianoCells(12);
    EXPECT_EQ(pianoSpy.count(), 1);
    // The two settings signal apart: the piano change has not added to the track count.
    EXPECT_EQ(trackSpy.count(), 1);

    // Same cells as now: nothing.
    ProjectInfo same = projectRecord({singTrackRecord("new"), emptyTrackRecord("e")});
    same.trackCells = 16;
    same.pianoCells = 12;
    Project::changeProject(same);
    EXPECT_EQ(trackSpy.count(), 1);
    EXPECT_EQ(pianoSpy.count(), 1);

    // Changed cells: one of each, while the previous tracks are still in place.
    int tracksAtSignal = -1;
    const auto counting = QObject::connect(state, &TimelineGlobalState::pianoCellChanged,
        [&] { tracksAtSignal = project->trackCount(); });
    // projectRecord brings 4 and 8 cells against the 16 and 12 in force, so both signals go out.
    // The project still holds the two tracks of the record before, hence 2 at the signal and 1
    // after the call.
    Project::changeProject(projectRecord({singTrackRecord("newer")}));
    EXPECT_EQ(trackSpy.count(), 2);
    EXPECT_EQ(pianoSpy.count(), 2);
    EXPECT_EQ(tracksAtSignal, 2);
    EXPECT_EQ(project->trackCount(), 1);
    // The timeline state outlives this test, while the connected function refers to local
    // variables. It has to be disconnected before they are gone.
    QObject::disconnect(counting);
}

TEST(ProjectDocumentTest, ChangeProjectInstallsEveryValueAndTheSnapshotGivesThemBack)
{
    ScopedProject restore;
    install({singTrackRecord("old")});
    // Watches the old track without keeping it alive, so it expires only when the last owner has
    // let go. A shared pointer here would make the check below fail.
    const std::weak_ptr<BaseTrack> oldTrack = Project::instance()->getTrackAt(0);

    ProjectInfo record = projectRecord({singTrackRecord("Lead", {singPatternRecord(0, 0, 480)}),
        emptyTrackRecord("Gap"), audioTrackRecord("Drums")});
    // Out of tick order: the map sorts them.
    record.tempos = {std::make_shared<TempoInfo>(1920, 150.0, true),
        std::make_shared<TempoInfo>(0, 100.0, false)};
    Project::changeProject(record);
    const Project *project = Project::instance();

    EXPECT_TRUE(oldTrack.expired());
    EXPECT_EQ(project->duration(), 30720);
    EXPECT_EQ(project->beatsPerBar(), 3);
    EXPECT_EQ(project->trackCells(), 4);
    EXPECT_EQ(project->pianoCells(), 8);
    EXPECT_TRUE(project->loop());
    EXPECT_EQ(project->loopStart(), 480);
    EXPECT_EQ(project->loopEnd(), 1920);
    EXPECT_EQ(project->getLastTrackConfigPanelW(), 321);
    EXPECT_EQ(project->master().gain(), -6.0f);
    ASSERT_EQ(project->tempoCount(), 2);
    EXPECT_EQ(project->getTempoPos(1), 1920);
    // Index 0 is the tempo at tick 0, although it came second in the record.
    EXPECT_EQ(project->getBpm(0), 100.0);

    const ProjectInfo snapshot = project->getProjectInfo();
    EXPECT_EQ(snapshot.singerLibraryId, currentUserId());
    EXPECT_EQ(snapshot.duration, 30720);
    EXPECT_EQ(snapshot.beatsPerBar, 3);
    EXPECT_EQ(snapshot.trackCells, 4);
    EXPECT_EQ(snapshot.pianoCells, 8);
    EXPECT_TRUE(snapshot.loop);
    EXPECT_EQ(snapshot.loopStart, 480);
    EXPECT_EQ(snapshot.loopEnd, 1920);
    EXPECT_EQ(snapshot.colorIndex, 5);
    EXPECT_EQ(snapshot.mergedPatternIndex, 6);
    EXPECT_EQ(snapshot.recordPatternIndex, 7);
    EXPECT_EQ(snapshot.trackControlPanelW, 321);
    // Fatal if the size is wrong, because the entries are then read by index. The same holds for
    // the master and the tracks below.
    ASSERT_EQ(snapshot.tempos.size(), 2);
    EXPECT_EQ(snapshot.tempos.at(0)->pos, 0);
    EXPECT_EQ(snapshot.tempos.at(1)->bpm, 150.0);
    EXPECT_TRUE(snapshot.tempos.at(1)->isLerp);
    ASSERT_TRUE(snapshot.master);
    EXPECT_EQ(snapshot.master->gain, -6.0f);
    ASSERT_EQ(snapshot.tracks.size(), 3);
    const QList<TrackTypeNS::TrackType> kinds {
        TrackTypeNS::Sing, TrackTypeNS::Empty, TrackTypeNS::Audio};
    const QStringList names {"Lead", "Gap", "Drums"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(snapshot.tracks.at(i)->type(), kinds.at(i)) << i;
        EXPECT_EQ(snapshot.tracks.at(i)->name, names.at(i)) << i;
    }
    // The static cast makes no check of its own and relies on the loop above, which expects entry
    // 0 to be of type Sing.
    EXPECT_EQ(std::static_pointer_cast<SingTrackInfo>(snapshot.tracks.at(0))->patterns.size(), 1);

    // The snapshot is a copy: changing it leaves the document alone.
    snapshot.tracks.at(0)->name = "changed";
    snapshot.master->gain = 3.0f;
    EXPECT_EQ(project->getTrackAt(0)->rawName(), "Lead");
    EXPECT_EQ(project->master().gain(), -6.0f);
}

// Group and shares are the same in every mix, so the cases differ only in state, id and seed
// codes.
SingerMixInfo mixOf(SingerState state, qint64 id, const QList<qint64> &codes)
{
    SingerMixInfo mix;
    mix.group = "#";
    mix.id = id;
    mix.state = state;
    for (const qint64 code : codes)
        mix.composition.append(SingerCompositionInfo(code, 0.5, 0.5, false));
    return mix;
}

// Reduces a mix to its codes in order, so one comparison shows both what was removed and that the
// rest kept its order.
QList<qint64> codesOf(const SingerMixInfo &mix)
{
    QList<qint64> codes;
    for (const auto &entry : mix.composition)
        codes.append(entry.code);
    return codes;
}

TEST(ProjectDocumentTest, ARecordOfAnotherOwnerLosesLibraryReferencesAndMissingSeeds)
{
    ScopedProject restore;
    SingerSeed::clear();
    // Seeds 11, 13 and 15 are known. The codes 96 to 99 used in the cases are therefore the
    // unknown ones.
    for (const int code : {11, 13, 15})
        SingerSeed::regist(QJsonObject {{"id", code}});
    // Dialogs left open by an earlier test would be counted in the first case.
    closeDialogs();

    const QString me = currentUserId();
    // Adding text to the own id gives a different owner even when no user is set and the id is
    // empty.
    const QString other = me + "someone-else";
    const struct
    {
        const char *name;
        QString owner;
        QList<SingerMixInfo> mixes;
        // For another owner, Changed and Saved mixes become Unsaved with id -1, while Unmixed and
        // Unsaved ones keep state and id. Unknown seeds go from either kind, so 97, 11, 98 becomes
        // 11, and a mix may end up empty. For the same owner nothing is touched, not even the
        // unknown 99.
        QList<SingerMixInfo> expected;
        // One dialog for the whole project as soon as a seed was removed, however many seeds or
        // tracks are affected. A change of state or id alone opens none.
        int dialogs;
    } cases[] = {
        {"same owner keeps everything, even missing seeds", me,
            {mixOf(SingerState::Changed, 8, {11, 99, 13})},
            {mixOf(SingerState::Changed, 8, {11, 99, 13})}, 0},
        {"changed mix of another owner, missing middle seed", other,
            {mixOf(SingerState::Changed, 8, {11, 99, 13})},
            {mixOf(SingerState::Unsaved, -1, {11, 13})}, 1},
        {"saved mix, every seed known", other, {mixOf(SingerState::Saved, 9, {15})},
            {mixOf(SingerState::Unsaved, -1, {15})}, 0},
        {"unmixed and unsaved mixes keep their ids", other,
            {mixOf(SingerState::Unmixed, 3, {11}), mixOf(SingerState::Unsaved, 4, {13})},
            {mixOf(SingerState::Unmixed, 3, {11}), mixOf(SingerState::Unsaved, 4, {13})}, 0},
        {"many missing seeds on two tracks: one dialog", other,
            {mixOf(SingerState::Saved, 1, {97, 11, 98}), mixOf(SingerState::Unmixed, -1, {96})},
            {mixOf(SingerState::Unsaved, -1, {11}), mixOf(SingerState::Unmixed, -1, {})}, 1},
    };
    for (const auto &c : cases) {
        QList<std::shared_ptr<TrackInfo>> tracks;
        QList<std::shared_ptr<SingTrackInfo>> singRecords;
        for (const SingerMixInfo &mix : c.mixes) {
            singRecords.append(singTrackRecord("s", {}, mix));
            // An empty track goes in front of each sing track, so sing record i becomes track 2 *
            // i + 1: record 0 is track 1 and record 1 is track 3. It also shows that the clean-up
            // goes on past other kinds of track.
            tracks.append(emptyTrackRecord("between"));
            tracks.append(singRecords.last());
        }
        ProjectInfo record = projectRecord(tracks);
        // projectRecord has filled in the current user, so the owner of the case has to be set
        // afterwards and before the project is changed.
        record.singerLibraryId = c.owner;
        Project::changeProject(record);

        // The records are changed in place, and the live tracks are built from them.
        for (int i = 0; i < c.expected.size(); ++i) {
            const SingerMixInfo &got = singRecords.at(i)->singer;
            EXPECT_EQ(got.state, c.expected.at(i).state) << c.name << " " << i;
            EXPECT_EQ(got.id, c.expected.at(i).id) << c.name << " " << i;
            EXPECT_EQ(codesOf(got), codesOf(c.expected.at(i))) << c.name << " " << i;
            const auto live
                = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(2 * i + 1));
            // A null means the track is not there or is of another kind. The test stops here
            // because singer() is called through the pointer next.
            ASSERT_TRUE(live) << c.name;
            EXPECT_EQ(live->singer().state(), c.expected.at(i).state) << c.name << " " << i;
            EXPECT_EQ(live->singer().id(), c.expected.at(i).id) << c.name << " " << i;
        }

        // No event loop has run since changeProject, so the dialog has to be visible by the time
        // that call returns.
        const QList<CommonAlertDialog *> dialogs = openDialogs();
        EXPECT_EQ(dialogs.size(), c.dialogs) << c.name;
        for (CommonAlertDialog *dialog : dialogs) {
            EXPECT_EQ(
                dialog->title(), "该工程的声线混合中存在不可用的声音种子，\n已从配方中剔除。");
            EXPECT_EQ(dialog->icon(), "://res/Base/UIkit/Common/Dialog/dialog_warning.svg");
            // Fatal on a wrong count, because the lines below read action 0.
            ASSERT_EQ(dialog->actions().size(), 1);
            EXPECT_EQ(dialog->actions().at(0)->title(), "知道了");
            EXPECT_EQ(int(dialog->actions().at(0)->style()), 1);
        }
        // Runs in every round, as a dialog left open would be counted again in the next case.
        closeDialogs();
    }
    SingerSeed::clear();
}

} // namespace
