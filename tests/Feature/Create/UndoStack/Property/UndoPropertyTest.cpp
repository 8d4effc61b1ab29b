// Seeded random edit sequences over the command catalogue on a live project: undoing all must
// give back exactly the starting project record, redoing all exactly the edited one, and
// every index in between its own record.
//
// The default seeds keep the run short. A fresh seed from the command line:
//   QOV_UNDO_PROPERTY_SEED=12345 ./undo_tests --gtest_filter='UndoPropertyTest*'
//   QOV_UNDO_PROPERTY_SEED=random ./undo_tests --gtest_filter='UndoPropertyTest*'
// ("random" picks one from the clock); a failure prints its seed and the steps it took.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>
#include <QUndoCommand>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AnchorChangeInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Pattern/PatternGeometry.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/VibratoInfo.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/UndoStack/AudioPatternEditCommands.h"
#include "Feature/Create/UndoStack/FacePCommands.h"
#include "Feature/Create/UndoStack/Note/PianoRollFixture.h"
#include "Feature/Create/UndoStack/NoteCommandGroup.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "Feature/Create/UndoStack/NotePitchCommands.h"
#include "Feature/Create/UndoStack/PatternCommands.h"
#include "Feature/Create/UndoStack/PatternSelectionCommands.h"
#include "Feature/Create/UndoStack/SingerMixCommands.h"
#include "Feature/Create/UndoStack/TempoCommands.h"
#include "Feature/Create/UndoStack/TrackCommands.h"

namespace {

// Audio patterns stay before this tick and tempo points other than the first lie after it,
// so no tempo edit moves audio (an audio move may grow the content length, which no undo
// takes back; that growth is tested on its own).
constexpr int kAudioRegionEnd = 15000;
// The 5000 ticks between the two limits hold neither generated audio nor generated tempo points.
constexpr int kTempoRegionBegin = 20000;

const QList<quint32> kDefaultSeeds = {1, 2, 3};
// Steps per seed. A step may end without pushing anything, and a push may merge, so the stack can
// end up shorter than this.
constexpr int kSteps = 60;

// An unset or empty variable gives the default seeds. A value that is not a decimal number fitting
// 32 bits records a failure and returns an empty list, so the test fails without running any seed.
QList<quint32> seedsToRun()
{
    const QByteArray env = qgetenv("QOV_UNDO_PROPERTY_SEED");
    if (env.isEmpty())
        return kDefaultSeeds;
    // The cast keeps the low 32 bits of the clock count, the part that changes from run to run.
    if (env == "random")
        return {quint32(std::chrono::steady_clock::now().time_since_epoch().count())};
    bool ok = false;
    const quint32 seed = env.toUInt(&ok);
    if (!ok) {
        ADD_FAILURE() << "QOV_UNDO_PROPERTY_SEED is neither a number nor \"random\": "
                      << env.toStdString();
        return {};
    }
    return {seed};
}

// Where two records first differ, with some text either side.
std::string firstDifference(const QByteArray &expected, const QByteArray &actual)
{
    // If one record is a prefix of the other, the loop stops at the shorter one's length, and that
    // is the position reported.
    qsizetype i = 0;
    while (i < expected.size() && i < actual.size() && expected.at(i) == actual.at(i))
        ++i;
    // Starts up to 80 bytes before the difference and shows 200: a difference at 500 prints bytes
    // 420 to 619, one at 30 prints from 0.
    const qsizetype from = qMax<qsizetype>(0, i - 80);
    return "at " + std::to_string(i) + "\n  expected ..." + expected.mid(from, 200).toStdString()
        + "\n  actual   ..." + actual.mid(from, 200).toStdString();
}

// The piano-roll fixture's project (a sing track with two patterns) plus a second sing track
// with a pattern, an audio track with two patterns, tempo points and an audio editor state.
class UndoPropertyTest : public PianoRollFixture
{
protected:
    // Builds on the base fixture, so its project and editor must exist first. The undo stack is
    // cleared near the end, after the project is complete, so no undo in a test can reach into the
    // preparation.
    void SetUp() override
    {
        PianoRollFixture::SetUp();
        // Without a studio window an anchor command cannot switch back to its tool.
        m_toleratedAssertion = QStringLiteral("getMainStudioWidget");
        Project *project = Project::instance();
        // 768000 ticks, far beyond the 100000 that a random pattern position can reach; the
        // maximum keeps a longer project from being cut.
        project->setDuration(qMax(project->duration(), 400 * 1920));

        // Its pattern lies where tempo edits happen, so they re-round its long consonants.
        m_secondSing = scene().addSingTrack();
        // Lies from 24000 to 27840, inside the stretch from 20000 to 29600 where the tempo steps
        // put their points.
        auto extra = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            QStringLiteral("extra"), kTempoRegionBegin + 4000, 3840, 0, 3840, true,
            QList<std::shared_ptr<SingNoteInfo>> {noteInfo(0, 480, 62), noteInfo(960, 480, 64)},
            ParametersInfo()));
        m_secondSing->appendPattern(extra);

        m_audio = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        m_audio->setName(QStringLiteral("audio"));
        // The two audio patterns end at 1920 and 6720, well before the audio limit of 15000.
        m_audio->appendPattern(audioPattern(QStringLiteral("a0"), 0));
        m_audio->appendPattern(audioPattern(QStringLiteral("a1"), 4800));
        project->addTrack(m_audio);

        // Gives the anchor steps a group to delete or to avoid from the first step on.
        pattern()->pitchDeltaAnchors().insertAt(
            0, {AnchorUIInfo(100, 60, 0, false), AnchorUIInfo(200, 62, 0, false)}, false, nullptr);
        note(1)->setVibrato(VibratoInfo::DefaultVibrato());
        // A curve from 1000 to 1099 at 1.5, so curve edits also meet values that are already
        // there.
        pattern()->setParams(flatBundle(1000, 100, 1.5f));
        TimelineGlobalState::instance()->changeTempoFully(
            {std::make_shared<TempoInfo>(0, 120.0, false),
                std::make_shared<TempoInfo>(kTempoRegionBegin + 1920, 100.0, true)});
        // Over the limit at this tempo: the first tempo edit re-rounds it in its step.
        extra->getNoteAt(0)->setHeadConsonants({2880});
        // Drops whatever the preparation left on the stack, so index 0 stands for the finished
        // project.
        RIRUndoStack::instance()->clear();
        // Handed to every record, so a path that enters the composed text is the same in all of
        // them.
        m_path = m_home.tempDir() + QStringLiteral("/property.qov");
    }

    static std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, int pitch)
    {
        return std::make_shared<SingNoteInfo>(pos, dur, pitch, QStringLiteral("la"), Syllable(),
            LanguageNS::Language::CHN, QList<int>(), QList<int>(), nullptr, 0);
    }

    // The content and its visible clip are both 1920 ticks long, so the clip starts out covering
    // all the content.
    static std::shared_ptr<AudioPattern> audioPattern(const QString &name, int pos)
    {
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", pos, 1920, 0.0f);
        info->name = name;
        info->clipDur = 1920;
        return std::make_shared<AudioPattern>(info);
    }

    // The whole project as compact JSON. Two records are compared byte by byte, which works
    // because Qt keeps the keys of a JSON object sorted, so equal projects do not differ through
    // key order.
    QByteArray record() const
    {
        return QJsonDocument(
            ProjectFileIO::composeProject(Project::instance()->getProjectInfo(), m_path))
            .toJson(QJsonDocument::Compact);
    }

    // Both ends are included: rand(0, 4) can give five values, because bounded() excludes its
    // argument and one is added. Needs lo <= hi.
    int rand(int lo, int hi) { return lo + int(m_rng.bounded(quint32(hi - lo + 1))); }
    bool chance(int percent) { return rand(1, 100) <= percent; }
    // The list must not be empty, as there would be no valid index to draw; callers check first or
    // pass a fixed list.
    template <typename T>
    T pick(const QList<T> &list)
    {
        return list.at(rand(0, int(list.size()) - 1));
    }

    // Collected afresh on each call, because steps, undos and redos add and remove tracks and
    // patterns. The cast relies on a sing track holding sing patterns alone.
    QList<std::pair<std::shared_ptr<SingTrack>, std::shared_ptr<SingPattern>>> singPatterns() const
    {
        QList<std::pair<std::shared_ptr<SingTrack>, std::shared_ptr<SingPattern>>> result;
        Project::instance()->foreachSingTrack([&](std::shared_ptr<SingTrack> track) {
            track->foreachPattern([&](std::shared_ptr<BasePattern> p) {
                result.append({track, std::static_pointer_cast<SingPattern>(p)});
            });
        });
        return result;
    }

    // In project order, audio and sing tracks alike.
    QList<std::shared_ptr<BaseTrack>> tracks() const
    {
        QList<std::shared_ptr<BaseTrack>> result;
        for (int i = 0; i < Project::instance()->trackCount(); ++i)
            result.append(Project::instance()->getTrackAt(i));
        return result;
    }

    // The editor shows a random pattern of the project, or none.
    void switchShown()
    {
        // What is shown is changed on the state directly and not pushed, so an undo can meet
        // another pattern on screen than the one its step was made in, or none at all.
        const auto all = singPatterns();
        // The empty check must stay ahead of pick(), which needs at least one entry.
        if (all.isEmpty() || chance(20)) {
            m_state->setCurrPattern(nullptr, nullptr);
            m_steps.append(QStringLiteral("show none"));
            return;
        }
        const auto chosen = pick(all);
        m_state->setCurrPattern(chosen.first, chosen.second);
        m_steps.append(QStringLiteral("show %1").arg(chosen.second->rawName()));
    }

    // An editor closes a pattern that left the project.
    void dropVanishedShown()
    {
        // Runs after every attempted edit, undo and redo, since each of them can take the shown
        // pattern out of the project. Patterns are matched by object, not by name.
        const auto shown = m_state->currPattern();
        if (!shown)
            return;
        for (const auto &entry : singPatterns()) {
            if (entry.second == shown)
                return;
        }
        m_state->setCurrPattern(nullptr, nullptr);
    }

    // The text is noted before the push, so a failure raised while the command runs already lists
    // the step that caused it. The stack owns the command from here on.
    void push(QUndoCommand *command, const QString &what)
    {
        m_steps.append(what);
        RIRUndoStack::instance()->push(command);
    }

    // ---- piano roll ----------------------------------------------------------------------

    // A start tick on the grid in [0, last] that no note holds now or takes in this gesture
    // (the editor never leaves two notes on one start: the later one covers the other); -1
    // when none was found. The tick is taken.
    int freeStart(QSet<int> &taken, int last, int grid)
    {
        // The division comes before the draw, so the result is a multiple of the grid and does not
        // pass last: with last 9360 and grid 30 it draws 0 to 312 and returns at most 9360. A
        // negative last leaves tick 0 as the one candidate.
        for (int attempt = 0; attempt < 10; ++attempt) {
            const int pos = rand(0, qMax(0, last) / grid) * grid;
            if (!taken.contains(pos)) {
                taken.insert(pos);
                return pos;
            }
        }
        // Ten misses do not prove the grid full; callers just leave the edit out.
        return -1;
    }

    // Now and then long enough that a slower tempo makes the tempo edit re-round it.
    int consonantLength() { return chance(20) ? 2880 : rand(1, 8) * 10; }

    // Returns whether a command was pushed. On false, randomStep() draws another step.
    bool pianoRollStep()
    {
        if (!m_state->currPattern())
            switchShown();
        // Read again after switchShown(), which may have chosen to show nothing.
        const std::shared_ptr<SingPattern> p = m_state->currPattern();
        if (!p)
            return false;
        const int patternDur = p->dur();
        SingPatternEditState *state = m_state.get();
        // Note gestures are the piano roll's most common edits.
        const int kind = qMax(0, rand(-2, 6));
        // The draw runs from -2 to 6 and is clamped at zero, so -2, -1 and 0 all land here: three
        // of nine values.
        if (kind == 0) {
            // One note-tool gesture: several notes edited at once, maybe one added or deleted.
            auto *group = new NoteCommandGroup(state);
            QStringList parts;
            // Starts with every current note position. A tick stays taken even if its note moves
            // away in this gesture, so no other note can land on it while both edits belong to one
            // step.
            QSet<int> taken;
            for (const auto &n : p->notes())
                taken.insert(n->pos());
            const int count = int(p->noteCount());
            // Each note has an even chance of being edited and takes at most one kind of edit per
            // gesture.
            for (int i = 0; i < count; ++i) {
                if (!chance(50))
                    continue;
                const auto n = p->getNoteAt(i);
                switch (rand(0, 4)) {
                case 0: {
                    const NoteGeometry from {n->pos(), n->dur(), n->pitch()};
                    const int dur = rand(1, 8) * 60;
                    const int pos = freeStart(taken, patternDur - dur, 30);
                    // Leaves the switch, not the loop: this note stays as it is and the next one
                    // gets its turn.
                    if (pos < 0)
                        break;
                    // The command is not leaked: the group passed as its parent owns it, as with
                    // any Qt undo command, and the push of the group carries it along.
                    new NoteGeometryCommand(
                        state, n, itemOf(n), from, {pos, dur, rand(48, 72)}, group);
                    parts.append(QStringLiteral("geometry"));
                    break;
                }
                case 1:
                    // The lyric and its syllable travel as a pair, with an empty syllable on the
                    // new side.
                    new NoteLRCCommand(state, n, itemOf(n), {n->lyric(), n->syllable()},
                        {pick(QStringList {"la", "ma", "ni", "-"}), Syllable()}, group);
                    parts.append(QStringLiteral("lyric"));
                    break;
                case 2:
                    new NoteLanguageCommand(state, n, itemOf(n), n->language(),
                        pick(QList<LanguageNS::Language> {LanguageNS::Language::CHN,
                            LanguageNS::Language::JPN, LanguageNS::Language::ENG}),
                        group);
                    parts.append(QStringLiteral("language"));
                    break;
                case 3:
                    // The whole list is replaced by a single length, so undo has to bring back the
                    // old list even if it was empty.
                    new NoteConsonantHeadCommand(
                        state, n, itemOf(n), n->headConsonants(), {consonantLength()}, group);
                    parts.append(QStringLiteral("head"));
                    break;
                default:
                    new NoteConsonantTailCommand(
                        state, n, itemOf(n), n->tailConsonants(), {consonantLength()}, group);
                    parts.append(QStringLiteral("tail"));
                    break;
                }
            }
            // Requires two notes, so a gesture cannot empty the pattern. The chosen note may also
            // have been edited above, which makes the order of the children matter: the deletion
            // is undone first, then the edit.
            if (count > 1 && chance(30)) {
                const auto gone = p->getNoteAt(rand(0, count - 1));
                if (chance(50)) {
                    new NoteDeleteCommand(state, gone, false, group);
                    parts.append(QStringLiteral("delete"));
                } else {
                    // Covered by another note of the gesture.
                    new NoteShadowDeleteCommand(state, gone, itemOf(gone), false, true, group);
                    parts.append(QStringLiteral("shadow"));
                }
            } else if (const int pos = freeStart(taken, patternDur - 480, 60);
                       pos >= 0 && chance(40)) {
                // Starts on a 60-tick grid and no later than 480 ticks before the pattern's end,
                // so the note fits in any pattern at least that long.
                auto added = std::make_shared<SingNote>(noteInfo(pos, 480, rand(48, 72)));
                new NoteAddCommand(state, added, group);
                parts.append(QStringLiteral("add"));
            }
            // Pushed even if no child was added, in which case the text reads notes[]. The
            // bookkeeping in runSeed() goes by the stack's index, so it copes with a step that
            // changed nothing.
            push(group, QStringLiteral("notes[%1]").arg(parts.join(',')));
            return true;
        }
        // The remaining kinds, the curve and anchor ones included, run only on a pattern that has
        // notes.
        if (p->noteCount() == 0)
            return false;
        const auto n = p->getNoteAt(rand(0, int(p->noteCount()) - 1));
        switch (kind) {
        case 1:
            push(new FacePBreathCommand(state, {{n, n->brLen(), rand(0, 8) * 15}}),
                QStringLiteral("breath"));
            return true;
        case 2: {
            // Multiples of 50 that leave at least 200 ticks before the pattern's end: up to 9400
            // in a pattern of 9600.
            const int from = rand(0, qMax(0, patternDur - 200) / 50) * 50;
            const int to = rand(0, qMax(0, patternDur - 200) / 50) * 50;
            const MetaParameters old = p->getParams(from, from + 99);
            // The new curve covers to until to + 99 while the old one covers from until from + 99,
            // so the two spans may coincide, overlap or lie apart. It is either a copy of what is
            // there or a flat value from -5 to 5 in quarters.
            const MetaParameters fresh = chance(50) ? p->getParams(to, to + 99)
                                                    : flatBundle(to, 100, float(rand(-20, 20)) / 4);
            push(new FacePChangeCommand(state, {old}, {fresh}),
                QStringLiteral("curve %1<-%2").arg(from).arg(to));
            return true;
        }
        case 3: {
            // A null result removes the vibrato, which is possible only for a note that has one;
            // otherwise a new one is made.
            const auto after = n->vibratoInfo() && chance(50)
                ? nullptr
                : std::make_shared<VibratoInfo>(
                    rand(0, 120), 5.5f, float(rand(1, 9)) / 10, 0.0f, 0.2f, 0.8f, 0.1f, 1.0f);
            push(new NotePitchVibratoCommand(state, {{n, n->vibratoInfo(), after}}),
                QStringLiteral("vibrato"));
            return true;
        }
        // Two draws lead to the anchors, so they come up twice as often as breath or vibrato.
        case 4:
        case 5:
            return anchorStep(p);
        case 6: {
            const int from = rand(0, qMax(0, patternDur - 200) / 50) * 50;
            // The end is inclusive, hence the -1: the span is 50, 100, 150 or 200 ticks long,
            // which the limit on from always leaves room for in a pattern of 200 ticks or more.
            push(new FacePDeleteCommand(state, {p->getParams(from, from + rand(1, 4) * 50 - 1)}),
                QStringLiteral("curve delete %1").arg(from));
            return true;
        }
        }
        return false;
    }

    // One anchor-tool gesture: a group inserted in a free span or an existing one deleted,
    // applied as the tool applies it, then pushed.
    bool anchorStep(const std::shared_ptr<SingPattern> &p)
    {
        // A reference, so the replay below changes the pattern itself, while the list taken next
        // is a copy that stays as it was.
        AnchorGroups &groups = p->pitchDeltaAnchors();
        const QList<QList<AnchorUIInfo>> existing = groups.uiinfo();
        AnchorChangeInfo *change = nullptr;
        if (!existing.isEmpty() && chance(40)) {
            const int index = rand(0, int(existing.size()) - 1);
            const QList<AnchorUIInfo> points = existing.at(index);
            // Carries the index and all points as well as the range, because the group is no
            // longer there to be read once the change has been replayed.
            auto *record = new AnchorDeleteGroupInfo(RangeF(points.first().pos, points.last().pos));
            record->groupIndex = index;
            record->points = points;
            change = record;
        } else {
            // Starts at 10, 110, 210 and so on. In a pattern of 9600 ticks the last start is 9210
            // and its end 9410.
            const int begin = rand(0, qMax(0, p->dur() - 400) / 100) * 100 + 10;
            const int end = begin + 200;
            int index = 0;
            // A new group needs more than 10 ticks of clearance on both sides. With a group at 100
            // to 200, a begin of 210 is refused, since 200 + 10 reaches it, and 310 is accepted.
            for (const QList<AnchorUIInfo> &group : existing) {
                if (group.last().pos + 10 >= begin && group.first().pos <= end + 10)
                    return false; // no free span there
                // Counting the groups that start earlier gives the place of the new one: after a
                // single group at 100, a group at 310 gets index 1.
                if (group.first().pos < begin)
                    ++index;
            }
            auto *record = new AnchorInsertGroupInfo(RangeF(begin, end));
            record->groupIndex = index;
            record->points = {AnchorUIInfo(begin, rand(55, 70), 0, false),
                AnchorUIInfo(end, rand(55, 70), 0, false)};
            change = record;
        }
        // Changes the anchors ahead of the push, so the command is handed an edit that has already
        // been made.
        AnchorChangeReplay::redo(groups, {change});
        push(new NotePitchAnchorCommand(m_state.get(), {change}, nullptr, false),
            change->type() == 3 ? QStringLiteral("anchor insert")
                                : QStringLiteral("anchor delete"));
        return true;
    }

    // ---- arrangement -----------------------------------------------------------------------

    // A pattern edit as the arrangement pushes it: the model children framed by the selection
    // sides.
    bool patternStep()
    {
        TrackViewState *ts = m_trackState.get();
        // Each pattern is kept with its track, since the commands below need both. Tracks that
        // hold no patterns are passed over.
        QList<std::pair<std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern>>> all;
        for (const auto &track : tracks()) {
            auto patternTrack = std::dynamic_pointer_cast<PatternTrack>(track);
            if (!patternTrack)
                continue;
            patternTrack->foreachPattern([&](std::shared_ptr<BasePattern> p) {
                all.append({patternTrack, p});
            });
        }
        // Taken before any child is built, so it shows the selection as it was ahead of the edit.
        const PatternSelectionSnapshot before = PatternSelectionSnapshot::takeSnapshot(ts);
        auto *parent = new QUndoCommand();
        // Must be the first child. Qt undoes children in reverse order, so this one runs last,
        // when the model is back and the old selection can be applied to it.
        PatternSelectCommand::constructUndoOnlySide(ts, before, parent);
        PatternSelectionSnapshot after = before;
        QString what;
        // With no pattern left in the project, adding one is the only edit possible.
        const int kind = all.isEmpty() ? 0 : rand(0, 5);
        if (kind == 0) {
            QList<std::shared_ptr<SingTrack>> singTracks;
            for (const auto &track : tracks()) {
                if (auto sing = std::dynamic_pointer_cast<SingTrack>(track))
                    singTracks.append(sing);
            }
            if (singTracks.isEmpty()) {
                // Nothing has been pushed yet, so the parent is still owned here; deleting it also
                // frees the selection child. The other early exits do the same.
                delete parent;
                return false;
            }
            // The counter gives each added pattern its own name, which tells them apart in the
            // step list.
            auto added = std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
                QStringLiteral("p%1").arg(++m_made), rand(0, 60) * 480, 1920, 0, 1920, true,
                QList<std::shared_ptr<SingNoteInfo>> {noteInfo(0, 480, rand(48, 72))},
                ParametersInfo()));
            new PatternAddCommand(ts, pick(singTracks), added, parent);
            what = QStringLiteral("pattern add %1").arg(added->rawName());
        } else {
            const auto [track, p] = pick(all);
            const bool audio = bool(std::dynamic_pointer_cast<AudioPattern>(p));
            switch (kind) {
            case 1:
                // Refused without a push, so randomStep() draws again.
                if (p == m_state->currPattern()) {
                    delete parent;
                    return false; // the editor would close it first
                }
                new PatternDeleteCommand(ts, track, p, parent);
                // The selection to restore on redo must not name a pattern that the same step
                // removes, so it is emptied.
                if (after.pattern == p) {
                    after.pattern = nullptr;
                    after.trackIndex = -1;
                }
                what = QStringLiteral("pattern delete %1").arg(p->rawName());
                break;
            case 2:
                new PatternEnabledCommand(ts, track, p, p->isEnabled(), !p->isEnabled(), parent);
                what = QStringLiteral("pattern enabled %1").arg(p->rawName());
                break;
            case 3:
                new PatternNameCommand(
                    ts, track, p, p->rawName(), p->rawName() + QStringLiteral("'"), parent);
                what = QStringLiteral("pattern name %1").arg(p->rawName());
                break;
            case 5: {
                auto sing = std::dynamic_pointer_cast<SingPattern>(p);
                if (!sing) {
                    delete parent;
                    return false;
                }
                // The content of another sing pattern (a paste over it), same content length.
                const auto others = singPatterns();
                // Cannot be an empty draw, because the pattern being edited is itself in the list.
                // The source may also be that very pattern.
                const auto source = pick(others).second;
                auto fresh = source->singInfo();
                const auto old = sing->singInfo();
                // The name, position and clip stay those of the edited pattern; notes and curves
                // come from the source.
                fresh->name = old->name;
                fresh->pos = old->pos;
                // Takes the longer of the two lengths, so the clip kept from the old pattern still
                // lies within the content.
                fresh->dur = qMax(old->dur, fresh->dur);
                fresh->clipPos = old->clipPos;
                fresh->clipDur = old->clipDur;
                new SingPatternFullChangeCommand(ts, track, sing, old, fresh, parent);
                what = QStringLiteral("pattern full %1<-%2").arg(p->rawName(), source->rawName());
                break;
            }
            default: {
                // Within the content: the content length stays.
                const PatternGeometry from = PatternGeometry::constructFrom(p);
                PatternGeometry to = from;
                // The -1 leaves room for a clip of at least one 60-tick unit when the length is a
                // multiple of 60: with 1920 the last start is 31 * 60 = 1860, and the next line
                // then draws exactly one unit.
                to.clipPos = rand(0, (from.dur - 1) / 60) * 60;
                to.clipDur = rand(1, (from.dur - to.clipPos) / 60) * 60;
                // For audio, the visible end pos + clipPos + clipDur must not pass the audio
                // limit: a clip starting at 600 with a length of 1200 can be placed at 13200 at
                // most. Sing patterns may go up to 100000.
                const int lastPos = audio ? kAudioRegionEnd - to.clipPos - to.clipDur : 100000;
                to.pos = rand(0, qMax(0, lastPos) / 60) * 60;
                new PatternGeometryCommand(ts, track, p, from, to, parent);
                what = QStringLiteral("pattern geometry %1").arg(p->rawName());
                break;
            }
            }
        }
        // Must be the last child: on redo it runs after the model has changed, so a selection that
        // depends on the edit finds it done.
        PatternSelectCommand::constructRedoOnlySide(ts, after, parent, false);
        push(parent, what);
        return true;
    }

    bool trackStep()
    {
        TrackViewState *ts = m_trackState.get();
        const auto all = tracks();
        const int kind = rand(0, 9);
        // Adding needs no existing track, so it also serves an empty project. The insert position
        // may equal the track count, which appends.
        if (kind == 0 || all.isEmpty()) {
            auto added = std::make_shared<SingTrack>(
                std::make_shared<SingTrackInfo>("#3EC0FF", SingerMixInfo()));
            added->setName(QStringLiteral("t%1").arg(++m_made));
            push(new TrackAddCommand(ts, added, rand(0, int(all.size()))),
                QStringLiteral("track add"));
            return true;
        }
        const auto track = pick(all);
        switch (kind) {
        case 1: {
            // The qualified this->track() below is needed because the local variable hides the
            // method of the same name.
            const auto shown = m_state->currTrack();
            if (track == shown || track == this->track())
                return false; // the shown pattern's track, and the scene's own, stay
            push(new TrackDeleteCommand(ts, track), QStringLiteral("track delete"));
            return true;
        }
        case 2:
            push(new TrackNameCommand(ts, track, track->rawName(), track->rawName() + "+"),
                QStringLiteral("track name"));
            return true;
        case 3:
            push(new TrackGainCommand(ts, track, track->gain(), float(rand(-24, 6))),
                QStringLiteral("track gain"));
            return true;
        case 4:
            // From -1.0 to 1.0 in tenths.
            push(new TrackPanCommand(ts, track, track->pan(), float(rand(-10, 10)) / 10),
                QStringLiteral("track pan"));
            return true;
        case 5:
            push(new TrackMuteCommand(ts, track, track->mute(), !track->mute()),
                QStringLiteral("track mute"));
            return true;
        case 6:
            push(new TrackSoloCommand(ts, track, track->solo(), !track->solo()),
                QStringLiteral("track solo"));
            return true;
        case 8:
            // An audio track has no language, so the draw changes the master gain instead.
            if (auto sing = std::dynamic_pointer_cast<SingTrack>(track)) {
                push(new TrackLanguageCommand(ts, sing, sing->defaultLanguage(),
                         pick(QList<LanguageNS::Language> {LanguageNS::Language::CHN,
                             LanguageNS::Language::JPN, LanguageNS::Language::ENG})),
                    QStringLiteral("track language"));
                return true;
            }
            push(new TrackMasterGainCommand(
                     ts, Project::instance()->master().gain(), float(rand(-12, 0))),
                QStringLiteral("master gain"));
            return true;
        // Takes the two draws without a case of their own, 7 and 9.
        default:
            push(new TrackColorCommand(ts, track, track->color(), QColor(rand(0, 255), 80, 160)),
                QStringLiteral("track color"));
            return true;
        }
    }

    // Works on the scene's first sing track, which trackStep() does not delete, so its mix is at
    // hand in every step.
    bool singerStep()
    {
        const auto sing = track();
        SingerMix &mix = sing->singer();
        const auto keys = mix.getComposition().keys();
        if (keys.isEmpty())
            return false;
        // Both sides of the flags go into each command, so undo can restore them together with the
        // mix. The counter makes the new text differ from the old in every singer step.
        const SingerMixFlagInfo flags = mix.flagInfo();
        SingerMixFlagInfo changed = flags;
        changed.mixinfo = QStringLiteral("mix %1").arg(++m_made);
        switch (rand(0, 3)) {
        case 0: {
            // The code contains the counter, which has just been raised, so no two added seeds
            // share one. The insert position may equal the number of keys, which is past the last.
            const SingerCompositionInfo seed(1000 + m_made, rand(0, 10) / 10.0, 0.5, false);
            push(
                new SingerSeedAddCommand(sing, flags, changed, {{rand(0, int(keys.size())), seed}}),
                QStringLiteral("singer seed add"));
            return true;
        }
        case 1: {
            // Keeps at least one seed in the mix.
            if (keys.size() < 2)
                return false;
            // The position is recorded with the seed, so undo can put it back in its old place.
            const int at = rand(0, int(keys.size()) - 1);
            const SingerCompositionInfo seed = mix.getComposition().find(keys.at(at))->info();
            push(new SingerSeedDeleteCommand(sing, flags, changed, {{at, seed}}),
                QStringLiteral("singer seed delete"));
            return true;
        }
        case 2:
            push(new SingerBasicInfoCommand(sing, flags, changed, mix.basicInfo(),
                     {QStringLiteral("voice %1").arg(m_made), rand(0, 5)}),
                QStringLiteral("singer name"));
            return true;
        default: {
            const SingerCompositionInfo old = mix.getComposition().find(pick(keys))->info();
            // The code is kept, since it identifies the seed, and the lock is flipped, so the two
            // sides differ even if the same ratios are drawn again.
            const SingerCompositionInfo fresh(
                old.code, rand(0, 10) / 10.0, rand(0, 10) / 10.0, !old.lock);
            push(new SingerCompositionCommand(sing, flags, changed, {old}, {fresh}),
                QStringLiteral("singer composition"));
            return true;
        }
        }
    }

    bool audioGainStep()
    {
        // trackStep() can delete the audio track, and patternStep() its patterns. The member still
        // holds the track then, so its index in the project has to be checked as well.
        if (m_audio->patternCount() == 0 || Project::instance()->getTrackIndex(m_audio) < 0)
            return false;
        const auto p = std::static_pointer_cast<AudioPattern>(
            m_audio->getPatternAt(rand(0, m_audio->patternCount() - 1)));
        // The command is given this editor state, so the pattern it changes is made the selected
        // one first.
        m_audioState.setSelectedPatterns({AudioTrackPatternPair(m_audio, p)});
        push(
            new AudioPatternGainCommand(&m_audioState, m_audio, p, p->gain(), double(rand(-12, 6))),
            QStringLiteral("audio gain %1").arg(p->rawName()));
        return true;
    }

    // A tempo edit as the ruler and the tempo menu push it: one step, its follow-ups included.
    bool tempoStep()
    {
        RIRUndoStack *stack = RIRUndoStack::instance();
        // 0 changes the beats, 1 edits markers one by one, and 2 and 3 both replace the whole
        // tempo map.
        const int kind = rand(0, 3);
        if (kind == 0) {
            const int old = Project::instance()->beatsPerBar();
            push(new TempoBeatsPerBarCommand(old, old == 4 ? 3 : 4), QStringLiteral("beats"));
            return true;
        }
        if (kind == 1) {
            // A run of marker edits in one step; the first marker keeps its tempo, so the
            // audio region keeps its time.
            QStringList parts;
            // Opens the step; everything pushed until the matching end command counts as one
            // entry. runSeed() depends on that, as it allows a random step to advance the index by
            // one at most.
            stack->push(new TempoEditStartCommand());
            for (int i = rand(1, 3); i > 0; --i) {
                // Read again on each pass, because the push before it may have added or removed a
                // marker and shifted the indices.
                const auto map = Project::instance()->tempoInfo();
                const int count = int(map.size());
                // Index 0 is left out, and -1 stands for a map with no other marker, where adding
                // one is all that can be done.
                const int index = count > 1 ? rand(1, count - 1) : -1;
                switch (index < 0 ? 0 : rand(0, 3)) {
                case 0: {
                    const int tick = kTempoRegionBegin + rand(0, 40) * 240;
                    // A marker already on the tick ends this pass without an edit, so an add here
                    // does not replace an existing marker.
                    const bool taken = std::any_of(map.cbegin(), map.cend(),
                        [tick](const std::shared_ptr<TempoInfo> &t) { return t->pos == tick; });
                    if (taken)
                        break;
                    const int bpm = rand(60, 200);
                    const bool ramp = chance(30);
                    stack->push(new TempoAddCommand(tick, bpm, ramp));
                    parts.append(
                        QStringLiteral("add %1:%2%3").arg(tick).arg(bpm).arg(ramp ? "~" : ""));
                    break;
                }
                case 1: {
                    const int bpm = rand(60, 200);
                    stack->push(new TempoBpmCommand(index, map.at(index)->bpm, bpm));
                    parts.append(QStringLiteral("bpm #%1=%2").arg(index).arg(bpm));
                    break;
                }
                case 2:
                    stack->push(
                        new TempoLerpCommand(index, map.at(index)->isLerp, !map.at(index)->isLerp));
                    parts.append(QStringLiteral("lerp #%1").arg(index));
                    break;
                default:
                    stack->push(new TempoDeleteCommand(index));
                    parts.append(QStringLiteral("delete #%1").arg(index));
                    break;
                }
            }
            m_steps.append(QStringLiteral("tempo edit[%1]").arg(parts.join(',')));
            // Has to follow on every path, even when no pass made an edit, or the opened step
            // would not be closed.
            stack->push(new TempoEditEndCommand());
            return true;
        }
        // The first point stays 120 at tick 0, which keeps the audio region at its tempo.
        QList<std::shared_ptr<TempoInfo>> map {std::make_shared<TempoInfo>(0, 120.0, false)};
        const int extra = rand(0, 2);
        // Each point draws from its own eight slots, 20000 to 23360 for the first and 23840 to
        // 27200 for the second, so the map is in ascending order and no tick appears twice.
        for (int i = 0; i < extra; ++i)
            map.append(std::make_shared<TempoInfo>(
                kTempoRegionBegin + (i * 8 + rand(0, 7)) * 480, rand(60, 200), chance(30)));
        m_steps.append(QStringLiteral("tempo (%1 points)").arg(map.size()));
        // Unlike the marker edits, this goes through the timeline's own call and pushes no command
        // here.
        TimelineGlobalState::instance()->changeTempoFully(map);
        return true;
    }

    // Tries until one step reports a push, ten times at most; after that the step passes without
    // an edit, which runSeed() accepts.
    void randomStep()
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (chance(25))
                switchShown();
            // Out of ten draws, four go to the piano roll, two to patterns and one each to tracks,
            // singers, audio gain and tempo.
            const int area = rand(0, 9);
            bool pushed = false;
            if (area < 4)
                pushed = pianoRollStep();
            else if (area < 6)
                pushed = patternStep();
            else if (area < 7)
                pushed = trackStep();
            else if (area < 8)
                pushed = singerStep();
            else if (area < 9)
                pushed = audioGainStep();
            else
                pushed = tempoStep();
            // Runs before the result is looked at, so the editor does not keep a pattern the edit
            // removed into the next step.
            dropVanishedShown();
            if (pushed)
                return;
        }
    }

    // Makes the random edits and keeps one record per stack index, then walks the stack down to 0
    // and up again, comparing the project with the record of each index. A failed assertion
    // returns from here at once, skipping the return to the start, so the caller has to stop as
    // well.
    void runSeed(quint32 seed)
    {
        SCOPED_TRACE(testing::Message()
            << "seed " << seed << " (rerun: QOV_UNDO_PROPERTY_SEED=" << seed << ")");
        // The one generator serves the edits and also the switches of the shown pattern during
        // undo and redo, so the seed fixes those too.
        m_rng.seed(seed);
        m_steps.clear();
        RIRUndoStack *stack = RIRUndoStack::instance();
        stack->clear();
        // The entry at position i is the project as it stands at stack index i, so the list starts
        // with the unedited project.
        QList<QByteArray> records {record()};
        for (int i = 0; i < kSteps; ++i) {
            randomStep();
            const int index = stack->index();
            // A step may advance the index by one at most; a larger jump would leave an index
            // without a record.
            ASSERT_LE(index, records.size()) << m_steps.join(" / ").toStdString();
            // Handles pushes and merges alike. With 5 records at index 4, a push gives index 5,
            // nothing is cut, and the append makes 6. A merge stays at index 4, so the last record
            // is cut and replaced by the new state.
            records.resize(index);
            records.append(record());
        }
        // One record for each command plus the one before the first.
        ASSERT_EQ(records.size(), stack->count() + 1);
        const std::string steps = m_steps.join(QStringLiteral(" / ")).toStdString();

        for (int index = stack->count() - 1; index >= 0; --index) {
            // Changes what is on screen between undos, since undo must give the same project
            // whichever pattern the editor shows.
            if (chance(30))
                switchShown();
            stack->undo();
            dropVanishedShown();
            const QByteArray now = record();
            // Compared with == inside ASSERT_TRUE, so a failure prints the short excerpt around
            // the first difference instead of two whole projects.
            ASSERT_TRUE(now == records.at(index))
                << "undo to index " << index << " " << firstDifference(records.at(index), now)
                << "\nsteps: " << steps;
        }
        // Begins at index 0, where the loop above ended, and must meet the same records on the way
        // up.
        for (int index = 1; index <= stack->count(); ++index) {
            if (chance(30))
                switchShown();
            stack->redo();
            dropVanishedShown();
            const QByteArray now = record();
            ASSERT_TRUE(now == records.at(index))
                << "redo to index " << index << " " << firstDifference(records.at(index), now)
                << "\nsteps: " << steps;
        }
        // Back to the start for the next seed.
        while (stack->canUndo())
            stack->undo();
        // The walk may have left another pattern or none on screen; each seed starts with the
        // first one shown.
        m_state->setCurrPattern(track(), pattern());
        stack->clear();
    }

    QRandomGenerator m_rng;
    QStringList m_steps;
    // Numbers the names and seed codes made by the steps. It keeps counting across seeds, so they
    // stay distinct for the whole test.
    int m_made = 0;
    std::shared_ptr<SingTrack> m_secondSing;
    // Keeps the track alive after a step has deleted it from the project, so audioGainStep() can
    // still ask about it.
    std::shared_ptr<AudioTrack> m_audio;
    AudioPatternEditState m_audioState;
    QString m_path;
};

} // namespace

TEST_F(UndoPropertyTest, RandomEditsUndoAndRedoToEveryRecordedProject)
{
    for (const quint32 seed : seedsToRun()) {
        runSeed(seed);
        // An assertion inside runSeed() leaves that function alone; without this check the next
        // seed would start on a half-undone project.
        if (HasFatalFailure())
            return;
    }
}

// The content length is the one value an undo leaves: a pattern stretched past its content
// keeps the longer content after undo; everything else comes back.
TEST_F(UndoPropertyTest, GrownContentLengthIsTheOnlyThingUndoKeeps)
{
    const QByteArray start = record();
    const PatternGeometry from = PatternGeometry::constructFrom(m_other);
    PatternGeometry to = from;
    // Content and clip grow by the same 1920 ticks, so the clip ends as far from the content's end
    // as before.
    to.dur = from.dur + 1920;
    to.clipDur = from.clipDur + 1920;
    auto *parent = new QUndoCommand();
    const auto before = PatternSelectionSnapshot::takeSnapshot(m_trackState.get());
    PatternSelectCommand::constructUndoOnlySide(m_trackState.get(), before, parent);
    new PatternGeometryCommand(m_trackState.get(), track(), m_other, from, to, parent);
    // The same snapshot serves both sides, as the edit does not touch the selection.
    PatternSelectCommand::constructRedoOnlySide(m_trackState.get(), before, parent, false);
    RIRUndoStack::instance()->push(parent);
    const QByteArray edited = record();

    RIRUndoStack::instance()->undo();
    // The clip returns to its old length while the content keeps the 1920 extra ticks.
    EXPECT_EQ(m_other->dur(), to.dur);
    EXPECT_EQ(m_other->clipDur(), from.clipDur);
    // Takes the growth back by hand, so that the comparison with the start shows nothing else was
    // left behind.
    m_other->setDur(from.dur);
    EXPECT_EQ(record(), start);

    // Puts back the length that the undo really left, so the redo runs from the state it would
    // meet in use.
    m_other->setDur(to.dur);
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(record(), edited);
}
