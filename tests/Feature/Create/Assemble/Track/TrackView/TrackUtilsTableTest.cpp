// The track utilities, one row per rule: which track a source or pattern gets, the limit of
// sing tracks, the imported-tempo question, padding and widening of sing pattern records,
// and the appended tracks with their one undo step.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QUndoCommand>

#include <functional>
#include <memory>
#include <string>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/TrackFactory.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/FakeEngine.h"
#include "support/ToastPage.h"

namespace arrangement_test {
namespace {

using Language = LanguageNS::Language;

// Fixture for four tracks, one registered seed, a recorded tempo answerer and a toast page. The
// rows of the big table run one after another on this one project, so a helper that pushes a step
// must also undo it and clear the stack, and a row that changes the project directly must either
// put it back or leave only what later rows do not read.
class TrackUtilsTableTest : public ArrangementFixture
{
protected:
    // Tracks: 0 sing "s", 1 audio "a", 2 sing "t" (no pattern), 3 empty "e".
    void SetUp() override
    {
        // The base builds the project, its three tracks, the state and the view, so it has to run
        // before e can be added as index 3.
        ArrangementFixture::SetUp();
        e = TrackFactory::createEmptyTrack();
        e->setName("e");
        Project::instance()->addTrack(e);
        // Headers and items for every track, as a load makes them.
        view->loadProject();
        // The padding rows count in whole bars, so the bar is fixed at 4 beats of 480 ticks, which
        // is 1920 ticks. The project is shared by the whole process, so the old value is kept for
        // TearDown.
        m_savedBeats = Project::instance()->beatsPerBar();
        Project::instance()->setBeatsPerBar(4);
        // A seed that cannot sing English.
        SingerSeed::regist(
            {{"id", 2}, {"name", "two"}, {"is_mix", true}, {"forbidden_lan", QJsonArray {"ENG"}}});
        // Stands in for the dialog: it notes the question and says yes, so an import that asks
        // also goes on to change the map. The lambda captures the fixture and must be replaced
        // before the fixture dies.
        TrackUtils::setTempoQuestionAnswerer([this](const QString &question) {
            m_questions.append(question);
            return true;
        });
        m_toasts = std::make_unique<ToastPage>();
        ASSERT_TRUE(m_toasts->isActive());
    }

    void TearDown() override
    {
        // Drops the lambda that points at this fixture, or a later question would write into a
        // destroyed object.
        TrackUtils::setTempoQuestionAnswerer({});
        m_toasts.reset();
        SingerSeed::clear();
        // Takes the input device away again even when a row stopped before its own call to do so.
        // A device left over would give tracks made by later tests another channel.
        withInputDevice(false);
        ArrangementFixture::TearDown();
        Project::instance()->setBeatsPerBar(m_savedBeats);
        flushDeletes();
    }

    // Scripts the fake engine, then sends the device notice so the real engine object looks again.
    // The assertion at the end proves that it did. A failed ASSERT leaves only this helper, so the
    // caller still runs on.
    static void withInputDevice(bool available)
    {
        FakeEngine::configure([available](FakeEngine::Script &script) {
            script.inputDeviceNames
                = available ? std::vector<std::string> {"Mic"} : std::vector<std::string> {};
            script.currentInputDeviceName = available ? "Mic" : "";
            script.inputChannelNames = available ? std::vector<std::string> {"In 1", "In 2"}
                                                 : std::vector<std::string> {};
        });
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
        ASSERT_EQ(RIRAudioEngine::instance()->isInputDeviceAvailable(), available);
    }

    // A sing track whose singer's recipe holds seed 2.
    static std::shared_ptr<SingTrack> englishlessSource(Language language)
    {
        // The recipe names seed 2, the one SetUp registers with ENG forbidden. The mix itself says
        // nothing of languages, so the rule has to look through the recipe to its seeds.
        SingerMixInfo singer;
        singer.group = "12";
        singer.id = 4;
        singer.composition.append(SingerCompositionInfo(2, 0.5, 0.5, false));
        return std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#111111", singer, language));
    }

    // Pushes the children, describes the track at the index, undoes the step and checks that
    // the project is back.
    // hideColor: the colour is a fresh one of the palette, named "palette".
    std::string pushDescribeUndo(QUndoCommand *parent, int index, bool hideColor = false)
    {
        // Taken once the parent already has its children, so the comparison below covers exactly
        // what the push does and the undo takes back.
        const QByteArray before = record();
        // Counted before the push, since from then on the stack owns the parent and may delete it.
        const int children = parent->childCount();
        RIRUndoStack::instance()->push(parent);
        // Read after the push, because the index may name a track that only this step creates.
        // Without a track there, the text ends after the count of children.
        const auto track = Project::instance()->getTrackAt(index);
        QString text = QStringLiteral("children=%1").arg(children);
        if (track) {
            // Each arg call fills the lowest marker left. The call with two strings fills %2 and
            // %3 together, so gain lands in %4; adding a field means renumbering the markers and
            // keeping the calls in the same order.
            text += QStringLiteral(" kind=%1 name=%2 color=%3 gain=%4 pan=%5 mute=%6 solo=%7 ch=%8")
                        .arg(int(track->type()))
                        .arg(track->rawName(),
                            hideColor && inPalette(track->color()) ? QStringLiteral("palette")
                                                                   : colorText(track->color()))
                        .arg(track->gain())
                        .arg(track->pan())
                        .arg(track->mute() ? "true" : "false")
                        .arg(track->solo() ? "true" : "false")
                        .arg(track->channel());
            // Only a sing track has a language, so the expected text of an audio track ends at its
            // channel.
            if (const auto sing = std::dynamic_pointer_cast<SingTrack>(track))
                text += QStringLiteral(" lang=%1").arg(int(sing->defaultLanguage()));
        }
        // One undo must take back all the children, since they were pushed under one parent. The
        // mismatch is not fatal, so the stack is still cleared for the next row.
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
        RIRUndoStack::instance()->clear();
        return text.toStdString();
    }

    // QColor gives its hex name in lower case, while the expected texts write it in capitals, as
    // in #B17EF3.
    static QString colorText(const QColor &color) { return color.name().toUpper(); }
    // Compares colours and not their texts, so the way a palette entry is spelled does not matter.
    static bool inPalette(const QColor &color)
    {
        for (const QString &entry : Project::colors) {
            if (QColor(entry) == color)
                return true;
        }
        return false;
    }

    // Runs the rule and then the push, description and undo in one go. The parent is a bare
    // pointer here because pushDescribeUndo hands it to the stack, so no caller may delete it.
    std::string prepareFor(int index, const std::shared_ptr<PatternTrack> &source,
        Language language, bool takeOverSinger, bool hideColor = false)
    {
        auto *parent = new QUndoCommand;
        TrackUtils::prepareTrackFor(index, source, state.get(), parent, language, takeOverSinger);
        return pushDescribeUndo(parent, index, hideColor);
    }

    // The tempo question and toast an import at the tick gives, and the map after "确认".
    std::string askTempo(const QList<std::shared_ptr<TempoInfo>> &tempos, int tick)
    {
        // Questions are counted from zero for each call, which is why a row that wants the text of
        // an earlier question must copy it first. Toasts pile up on the page, so for them only the
        // difference is taken.
        m_questions.clear();
        const qsizetype toasts = m_toasts->texts().size();
        TrackUtils::tryAskUserTempoChangeForMidi(state.get(), tempos, tick);
        QStringList points;
        // Writes each point as position:bpm, with ~ for a ramp, so 2880:150~ is a ramp of 150 at
        // 2880. This must be read before the undo below puts the old map back.
        for (const auto &point : Project::instance()->tempoInfo())
            points.append(QStringLiteral("%1:%2%3")
                              .arg(point->pos)
                              .arg(point->bpm)
                              .arg(point->isLerp ? "~" : ""));
        const QString text = QStringLiteral("asked=%1 toasts=%2 map=%3")
                                 .arg(m_questions.size())
                                 .arg(m_toasts->texts().size() - toasts)
                                 .arg(points.join(' '));
        // A row that asks nothing may have pushed nothing. Where there is a step, undoing it gives
        // the next row the map this one began with.
        if (RIRUndoStack::instance()->canUndo())
            RIRUndoStack::instance()->undo();
        RIRUndoStack::instance()->clear();
        return text.toStdString();
    }

    static std::shared_ptr<TempoInfo> tempo(int pos, double bpm, bool ramp = false)
    {
        return std::make_shared<TempoInfo>(pos, bpm, ramp);
    }

    // Held so that rows can name the empty track and read its colour while the table is built.
    std::shared_ptr<BaseTrack> e;
    int m_savedBeats = 4;
    // The questions heard since the last askTempo call began.
    QStringList m_questions;
    std::unique_ptr<ToastPage> m_toasts;
};

// The rows share one project and run in table order. The expected texts are worked out while the
// table is built, before the first row runs, so e's colour is the one it has before any
// conversion.
TEST_F(TrackUtilsTableTest, EachRuleOfTheUtilities)
{
    const struct
    {
        const char *name;
        std::function<std::string()> run;
        std::string expected;
    } cases[] = {
        // ---- the track a source gets
        {"past the last track with an input: a fresh audio track on channel 1",
            [this] {
                // Index 4 is one past the last track, so a track has to be added. With an input
                // device it starts on channel 1; the rows that run without one expect 0.
                withInputDevice(true);
                auto source
                    = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#111111"));
                // The name and gain are set so that they would show if copied. The expected text
                // has an empty name and gain 0: the new track takes only its kind from the source.
                source->setName("source");
                source->setGain(-6.0f);
                const std::string text = prepareFor(4, source, Language(-1), true, true);
                // Back to no device, since the next rows expect channel 0.
                withInputDevice(false);
                return text;
            },
            "children=1 kind=2 name= color=palette gain=0 pan=0 mute=false solo=false ch=1"},
        {"an empty track for a sing source, no language: the source's",
            [this] { return prepareFor(3, englishlessSource(Language::JPN), Language(-1), false); },
            "children=2 kind=1 name=e color=" + colorText(e->color()).toStdString()
                + " gain=0 pan=0 mute=false solo=false ch=0 lang="
                + std::to_string(int(Language::JPN))},
        {"an empty track for a sing source, a language given",
            [this] {
                // The language given wins over the source's JPN. Name and colour still come from
                // the empty track, not from the source with its #111111.
                return prepareFor(3, englishlessSource(Language::JPN), Language::CHN, false);
            },
            "children=2 kind=1 name=e color=" + colorText(e->color()).toStdString()
                + " gain=0 pan=0 mute=false solo=false ch=0 lang="
                + std::to_string(int(Language::CHN))},
        {"a sing track without patterns for an audio pattern keeps its mixer settings",
            [this] {
                // Values unlike the defaults, so a new track that failed to take them over would
                // show. They stay on t afterwards, which is harmless as later rows read only its
                // kind, its identity and the commands made for it.
                t->setGain(-3.0f);
                t->setPan(0.5f);
                t->setMute(true);
                t->setSolo(true);
                auto *parent = new QUndoCommand;
                TrackUtils::prepareTrackFor(2, audioPattern("n", 0), state.get(), parent);
                return pushDescribeUndo(parent, 2);
            },
            "children=2 kind=2 name=t color=#B17EF3 gain=-3 pan=0.5 mute=true solo=true ch=0"},
        {"a singer the track's language does not suit: singer, then language",
            [this] {
                // ENG is what seed 2 forbids, so taking over this singer needs a second command
                // for the language. Children are redone first to last and undone last to first, so
                // their order is part of the rule.
                t->setDefaultLanguage(Language::ENG);
                auto *parent = new QUndoCommand;
                TrackUtils::prepareTrackFor(
                    2, englishlessSource(Language::CHN), state.get(), parent, Language(-1), true);
                const int children = parent->childCount();
                // The count is tested first, so child(1) is asked for only when there is one. Both
                // types are checked, because two children in the wrong order would also count as
                // 2.
                const bool languageSecond = children == 2
                    && dynamic_cast<const TrackLanguageCommand *>(parent->child(1))
                    && dynamic_cast<const TrackSingerCommand *>(parent->child(0));
                // This parent never reaches the stack, so the row still owns it; deleting it
                // deletes its children too.
                delete parent;
                return std::to_string(children) + (languageSecond ? " singer,language" : "");
            },
            "2 singer,language"},
        {"a singer the track's language suits: singer only",
            [this] {
                // The row before left t on ENG. With CHN the singer fits and one command is
                // enough.
                t->setDefaultLanguage(Language::CHN);
                auto *parent = new QUndoCommand;
                TrackUtils::prepareTrackFor(
                    2, englishlessSource(Language::CHN), state.get(), parent, Language(-1), true);
                const int children = parent->childCount();
                delete parent;
                return std::to_string(children);
            },
            "1"},
        {"the last sing track from outside the project",
            [this] {
                // The tracks are 0 to 3, so -1 and 4 both lie outside and give t, the last sing
                // track. From the audio track at 1 the answer is s at 0 and not t at 2, so the
                // search goes towards the start.
                const auto fromBefore = TrackUtils::getLastSingTrackFromProject(-1);
                const auto fromAfter = TrackUtils::getLastSingTrackFromProject(4);
                const auto fromAudio = TrackUtils::getLastSingTrackFromProject(1);
                return std::string(fromBefore == t ? "t" : "?") + (fromAfter == t ? "t" : "?")
                    + (fromAudio == s ? "s" : "?");
            },
            "tts"},
        {"kinds and conversions",
            [this] {
                // The digits of 12100110 in order: sing is 1, audio is 2; t can turn to audio; t
                // already fits a sing pattern; s has patterns and cannot turn; e can turn to sing;
                // an audio track records; an empty one does not.
                return std::to_string(int(TrackUtils::getPatternTrackType(s0)))
                    + std::to_string(int(TrackUtils::getPatternTrackType(a0)))
                    + std::to_string(TrackUtils::notSameButCanConvertTrack(t, a0))
                    + std::to_string(TrackUtils::notSameButCanConvertTrack(t, s0))
                    + std::to_string(TrackUtils::notSameButCanConvertTrack(s, a0))
                    + std::to_string(TrackUtils::notSameButCanConvertTrack(e, s0))
                    + std::to_string(TrackUtils::isTrackTypeSupportingRecording(a))
                    + std::to_string(TrackUtils::isTrackTypeSupportingRecording(e));
            },
            "12100110"},
        // ---- the limit of sing tracks
        {"the 21st sing track is refused with the toast",
            [this] {
                // Counted before both calls, so a toast for the allowed 20 would show as well: the
                // text would read "limit,limit" in place of "limit".
                const qsizetype toasts = m_toasts->texts().size();
                const bool twenty
                    = TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(20, "limit");
                const bool twentyOne
                    = TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(21, "limit");
                return std::to_string(twenty) + std::to_string(twentyOne) + " "
                    + m_toasts->texts().mid(toasts).join(',').toStdString();
            },
            "10 limit"},
        // ---- the imported-tempo question (project: 120 bpm at 0)
        {"one tempo within 0.005 bpm", [this] { return askTempo({tempo(0, 120.004)}, 0); },
            "asked=0 toasts=0 map=0:120"},
        {"one tempo beyond 0.005 bpm", [this] { return askTempo({tempo(0, 120.006)}, 0); },
            "asked=1 toasts=0 map=0:120.006"},
        {"one tempo out of range", [this] { return askTempo({tempo(0, 400.0)}, 0); },
            "asked=0 toasts=1 map=0:120"},
        // What played before the paste stays; the project's later point goes.
        {"several pasted at 1920",
            [this] {
                // Pasting at 1920 moves the points from 0 and 960 to 1920 and 2880. The project's
                // point at 0 lies before the paste and stays, the one at 3840 is gone.
                Project::instance()->setTempoInfo({tempo(0, 120.0), tempo(3840, 90.0)});
                const std::string text = askTempo({tempo(0, 100.0), tempo(960, 150.0, true)}, 1920);
                // This map was set directly and not through the stack, so the undo in askTempo
                // does not remove it. The plain 120 that other rows count on is put back by hand.
                Project::instance()->setTempoInfo({tempo(0, 120.0)});
                return text;
            },
            "asked=1 toasts=0 map=0:120 1920:100 2880:150~"},
        // The ramp flag counts: the same points with another ramp are another map.
        {"the same points with another ramp",
            [this] {
                // Positions and tempos match the import exactly; only the ramp at 0 differs, and
                // that alone must raise the question.
                Project::instance()->setTempoInfo({tempo(0, 120.0), tempo(1920, 90.0)});
                const std::string text = askTempo({tempo(0, 120.0, true), tempo(1920, 90.0)}, 0);
                Project::instance()->setTempoInfo({tempo(0, 120.0)});
                return text;
            },
            "asked=1 toasts=0 map=0:120~ 1920:90"},
        // Always two decimals, also for a whole or a half tempo.
        {"the question shows each tempo with two decimals",
            [this] {
                askTempo({tempo(0, 90.5)}, 0);
                // Copied now, because the next askTempo clears the list. value(0) gives an empty
                // text if nothing was asked, so a missing question fails the comparison and does
                // not crash.
                const QString one = m_questions.value(0);
                // Several tempos give the other wording, with the smallest and the largest:
                // 150.257 is shown as 150.26.
                askTempo({tempo(0, 100.0), tempo(960, 150.257)}, 0);
                return (one + " | " + m_questions.value(0)).toStdString();
            },
            "导入的工程的曲速是90.50, 需要同步更改工程曲速吗？ | "
            "导入的工程有多个曲速，最小100.00、最大150.26。需要同步更改工程曲速吗？"},
        // ---- records of sing patterns
        {"padding to whole bars",
            [] {
                // Five beats are 2400 ticks, more than one bar of 1920, so the length goes up to
                // two bars, 3840.
                auto five = std::make_shared<SingPatternInfo>(0, 5 * 480);
                auto whole = std::make_shared<SingPatternInfo>(0, 3840);
                // This pattern is two whole bars already, but its clip shows only 1000 ticks.
                // Padding opens the clip to the full 3840 even though the length need not grow.
                whole->clipDur = 1000;
                TrackUtils::paddingPatternToFullMeasure(five);
                TrackUtils::paddingPatternToFullMeasure(whole);
                return QStringLiteral("%1/%2 %3/%4")
                    .arg(five->dur)
                    .arg(five->clipDur)
                    .arg(whole->dur)
                    .arg(whole->clipDur)
                    .toStdString();
            },
            "3840/3840 3840/3840"},
        {"widening by -480 keeps the content in song time",
            [] {
                const QList<std::shared_ptr<SingNoteInfo>> notes {
                    std::make_shared<SingNoteInfo>(0, 480, 60, QStringLiteral("la"), Syllable(),
                        Language::CHN, QList<int>(), QList<int>(), nullptr, 0)};
                ParametersInfo parameters;
                // One item of each kind at its own offset, 0, 100, 10 and 20, so a kind that is
                // not moved can be told from the others.
                parameters.anchorGroups = {{AnchorInfo(100.0, 60.0, 0)}};
                parameters.pitchDelta = {std::make_shared<DataParamInfo>(10, QList<float> {1.0f})};
                parameters.vuv = {std::make_shared<DataParamInfo>(20, QList<float> {1.0f})};
                auto info = std::make_shared<SingPatternInfo>(
                    "p", 960, 1920, 0, 1920, true, notes, parameters);
                // The start goes from 960 to 480 and the length from 1920 to 2400. Everything
                // inside moves by +480 to make up for it: the note was at 960 + 0 in the song and
                // is now at 480 + 480.
                TrackUtils::extendSingPatternInfo(info, -480);
                return QStringLiteral("pos=%1 dur=%2 clip=%3+%4 note=%5 anchor=%6 curves=%7,%8")
                    .arg(info->pos)
                    .arg(info->dur)
                    .arg(info->clipPos)
                    .arg(info->clipDur)
                    .arg(info->notes.first()->pos)
                    .arg(info->parameters.anchorGroups.first().first().pos)
                    .arg(info->parameters.pitchDelta.first()->offset)
                    .arg(info->parameters.vuv.first()->offset)
                    .toStdString();
            },
            "pos=480 dur=2400 clip=0+2400 note=480 anchor=580 curves=490,500"},
        // The content grows at its start with the clip, so a clip that began inside the
        // content still ends within it.
        {"widening a clip that starts inside its content",
            [] {
                // The clip covers 480 to 1920 of the content. Afterwards it covers 480 to 2400,
                // which is again the end of the content; its start in the song moves from 1440 to
                // 960.
                auto info = std::make_shared<SingPatternInfo>("p", 960, 1920, 480, 1440, true,
                    QList<std::shared_ptr<SingNoteInfo>>(), ParametersInfo());
                TrackUtils::extendSingPatternInfo(info, -480);
                return QStringLiteral("pos=%1 dur=%2 clip=%3+%4")
                    .arg(info->pos)
                    .arg(info->dur)
                    .arg(info->clipPos)
                    .arg(info->clipDur)
                    .toStdString();
            },
            "pos=480 dur=2400 clip=480+1920"},
        {"widening a pattern leaves the pattern itself alone",
            [this] {
                // s1 starts at 3840, so the returned record starts at 3360 while the pattern keeps
                // 3840. A null pattern gives no record.
                const auto info = TrackUtils::extendedSingPattern(s1, -480);
                return QStringLiteral("%1 %2 %3")
                    .arg(info ? info->pos : -1)
                    .arg(s1->pos())
                    .arg(TrackUtils::extendedSingPattern(nullptr, -480) ? "record" : "none")
                    .toStdString();
            },
            "3360 3840 none"},
    };
    // The trace puts the row's name into a failure, and EXPECT lets the rows after it still run.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(), c.expected);
    }
}

TEST_F(TrackUtilsTableTest, AppendedTracksComeSelectedInOneStep)
{
    RIRUndoStack *stack = RIRUndoStack::instance();
    const QByteArray before = record();
    // Another track is selected first, so the undo has a selection to bring back.
    state->setSelectedTrackIDs({0});
    TrackUtils::appendEmptyTrack(state.get());
    ASSERT_EQ(Project::instance()->trackCount(), 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyTrack>(Project::instance()->getTrackAt(4)));
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({4}));
    // Adding the track and selecting it are one step, so a single undo must restore both the
    // project and the selection.
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({0}));

    // Emptied so that the count of 1 below belongs to the sing track alone.
    stack->clear();
    QSignalSpy succeeded(state.get(), &TrackViewState::addTrackBySingerSucceed);
    const SingerIndex singer(QString(), 100);
    TrackUtils::appendSingTrack(singer, state.get());
    ASSERT_EQ(Project::instance()->trackCount(), 5);
    const auto sing = std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(4));
    ASSERT_TRUE(sing);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int>({4}));
    // A later range selection can start from the new track as if the user had picked it.
    EXPECT_EQ(state->lastSingleSelectTriggeredTrackID(), 4);
    ASSERT_EQ(succeeded.count(), 1);
    // The signal must carry the very singer asked for, and come once.
    EXPECT_EQ(succeeded.first().first().value<SingerIndex>(), singer);
    EXPECT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(record(), before);
}

} // namespace
} // namespace arrangement_test
