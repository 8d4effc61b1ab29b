// New sing patterns, imports through the open dialog and drops of files onto the arrangement:
// where the patterns land, one undo step each, and refusals that push nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QGraphicsEffect>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <string>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace arrangement_test {
namespace {

// Voices of a tune, one MIDI track each; the first one sung with lyrics.
QString abcTune(int voices, int bpm)
{
    // Each line is two bars of 4/4 with five notes: four quarters, then one held for four beats.
    // The five syllables of the lyric line match them one to one.
    static const char *const kLines[] = {"CDEF|G4|", "EFGA|B4|", "G,A,B,C|D4|"};
    QString abc = QStringLiteral("X:1\nT:Tune\nM:4/4\nL:1/4\nQ:1/4=%1\nK:C\n").arg(bpm);
    for (int v = 0; v < voices; ++v) {
        // Voice numbers start at 1, and the melodies repeat after three: a fourth voice would sing
        // the first line again.
        abc += QStringLiteral("V:%1\n%2\n").arg(v + 1).arg(QLatin1String(kLines[v % 3]));
        // A lyric line belongs to the music line before it, so it has to follow the first voice
        // directly. Later voices get no words, which the drop test relies on to see default lyrics
        // filled in.
        if (v == 0)
            abc += QStringLiteral("w:la la la la la\n");
    }
    return abc;
}

// Runs imports of real files from a temporary directory while the questions to the user are
// answered by the test. The file dialog returns m_answer and the tempo question returns
// m_confirmTempo; both note what they were asked. Toasts are caught by a page of the fixture's
// own, and audio lengths come from a scripted engine, so audio files may be empty. Tests compare
// record() before an import with record() after its undo, mostly with one step on the stack in
// between.
class PatternImportTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // A failed assertion ends SetUp here and skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_dir.isValid());
        // Bar lengths depend on this project setting, so the old value is kept and 4/4 is set:
        // four beats of 480 ticks make a bar of 1920.
        m_savedBeats = Project::instance()->beatsPerBar();
        Project::instance()->setBeatsPerBar(4);
        // The answer is read when the dialog is asked, not now, so a test can change m_answer
        // between two imports. The lambda holds this and has to be removed before the fixture
        // object goes.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_captions.append(request.caption);
            m_filters.append(request.filter);
            return m_answer;
        });
        // Same arrangement for the tempo question: m_confirmTempo counts at the moment of asking.
        TrackUtils::setTempoQuestionAnswerer([this](const QString &question) {
            m_questions.append(question);
            return m_confirmTempo;
        });
        // Toasts go to the active page that takes them.
        m_toasts = std::make_unique<ToastPage>();
        ASSERT_TRUE(m_toasts->isActive());
    }

    // The answerers go first because they point into this object. The toast page is released
    // before the base fixture tears down, and deletions still pending are run at the very end.
    void TearDown() override
    {
        FileDialogs::setAnswerer({});
        TrackUtils::setTempoQuestionAnswerer({});
        m_toasts.reset();
        ArrangementFixture::TearDown();
        Project::instance()->setBeatsPerBar(m_savedBeats);
        flushDeletes();
    }

    // A standard MIDI file that abc2midi writes from the tune.
    QString midiFile(const QString &name, int voices, int bpm = 120)
    {
        // The source gets the full name plus a suffix, such as tune.mid.abc, so it doesn't collide
        // with the MIDI file made from it.
        const QString abcPath = m_dir.filePath(name + ".abc");
        QFile abc(abcPath);
        // Non-fatal checks are used in the helpers that return a value, since a fatal one can
        // stand only in a function returning void. A failure here is reported and the helper goes
        // on.
        EXPECT_TRUE(abc.open(QIODevice::WriteOnly));
        abc.write(abcTune(voices, bpm).toUtf8());
        // Closing writes out the buffered text before the other program reads the file.
        abc.close();
        // The result is empty when the program is not on the search path.
        const QString program = QStandardPaths::findExecutable("abc2midi");
        EXPECT_FALSE(program.isEmpty()) << "abc2midi (Debian package abcmidi) is missing";
        const QString path = m_dir.filePath(name);
        QProcess process;
        process.start(program, {abcPath, "-o", path});
        // Waits up to 30 seconds; the file's existence, checked next, then tells whether the
        // conversion gave a result.
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_TRUE(QFile::exists(path));
        return path;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        // The file is closed when the QFile goes out of scope, so the bytes are on disk before the
        // caller uses the path. Empty bytes give an existing file of length zero.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The 40 units move the point from the row's top edge into the row. A row equal to the track
    // count gives a point below the last track.
    QPointF scenePoint(int tick, int row) const
    {
        return {
            scene->getPaintXForTick(tick), scene->scaleCalcY()->getPaintYForTrackIndex(row) + 40.0};
    }

    // The event as the view hands it over; true when the scene accepted it.
    bool sendDrag(QEvent::Type type, const QPointF &scenePos, QMimeData *mime)
    {
        // The event borrows the mime data, so the caller has to keep it alive for the call. Enter,
        // move, leave and drop are sent one by one by the tests, in the order a real drag has.
        QGraphicsSceneDragDropEvent event(type);
        event.setScenePos(scenePos);
        event.setMimeData(mime);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        // Qt events start out accepted. Without this reset, a scene that ignored the drag would
        // still seem to accept it.
        event.setAccepted(false);
        // sendEvent returns after the event is handled, so the flag can be read right away and the
        // event can live on the stack.
        QCoreApplication::sendEvent(scene, &event);
        return event.isAccepted();
    }

    static std::unique_ptr<QMimeData> filesMime(const QList<QUrl> &urls)
    {
        auto mime = std::make_unique<QMimeData>();
        mime->setUrls(urls);
        return mime;
    }

    // Null when the row holds a track of another kind.
    std::shared_ptr<SingTrack> singAt(int row) const
    {
        return std::dynamic_pointer_cast<SingTrack>(Project::instance()->getTrackAt(row));
    }

    // "row:pos+clipDur" of every pattern of the sing tracks from row first on.
    std::string singPatternsFrom(int first) const
    {
        // Entries are joined in row order, and a sing track without patterns adds nothing. Lengths
        // depend on the converted file, so the tests match the part before the length, such as
        // "2:1920+".
        QStringList texts;
        const Project *project = Project::instance();
        for (int row = first; row < project->trackCount(); ++row) {
            const auto track = singAt(row);
            if (!track) {
                // Makes a wrong kind of track visible in the text instead of passing over it.
                texts.append(QStringLiteral("%1:not sing").arg(row));
                continue;
            }
            track->foreachPattern([&](std::shared_ptr<BasePattern> p) {
                texts.append(QStringLiteral("%1:%2+%3").arg(row).arg(p->pos()).arg(p->clipDur()));
            });
        }
        return texts.join(' ').toStdString();
    }

    QTemporaryDir m_dir;
    // Path the file dialog gives back; empty stands for a cancelled dialog.
    QString m_answer;
    // Captions, filters and questions pile up over a test, so comparing the whole list also shows
    // that nothing else was asked.
    QStringList m_captions;
    QStringList m_filters;
    QStringList m_questions;
    // The tempo question is answered no unless a test says otherwise.
    bool m_confirmTempo = false;
    std::unique_ptr<ToastPage> m_toasts;

private:
    // Has a value from the start because TearDown restores it even when SetUp stopped before
    // saving one.
    int m_savedBeats = 4;
};

TEST_F(PatternImportTest, NewSingPatternFillsUpToFourBarsOrTheNextPattern)
{
    // s: s0 [0, 1920), s1 [3840, 5760); 4/4, so a bar is 1920 ticks.
    const struct
    {
        // The length is the smaller of four bars and the gap to the next pattern, and nothing is
        // made under one beat, 480 ticks. From 3360 the gap to s1 is 480, just enough; from 3400
        // it is 440.
        int tick;
        int length; // 0: nothing is made
    } cases[] = {
        {5760, 7680}, // no later pattern: 4 bars
        {1920, 1920}, // up to s1
        {3360, 480}, // one beat before s1
        {3400, 0}, // less than a beat
    };
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tick);
        const QByteArray before = record();
        // The step undone in an earlier round may still lie on the stack, so the index is compared
        // rather than the count.
        const int steps = stack->index();
        scene->newSingPattern(s, c.tick, PatternSelectionSnapshot::takeSnapshot(state.get()));
        if (c.length == 0) {
            EXPECT_EQ(stack->index(), steps);
            EXPECT_EQ(record(), before);
            continue;
        }
        ASSERT_EQ(stack->index(), steps + 1);
        // The new pattern becomes the current one, which is how the test gets hold of it.
        const std::shared_ptr<BasePattern> made = state->currentPattern();
        ASSERT_TRUE(made);
        EXPECT_EQ(made->pos(), c.tick);
        // Equal full and clipped lengths mean the pattern is made to size, not made longer and
        // trimmed.
        EXPECT_EQ(made->dur(), c.length);
        EXPECT_EQ(made->clipDur(), c.length);
        EXPECT_TRUE(s->containsPattern(made));
        EXPECT_NE(item(made), nullptr);
        EXPECT_EQ(state->horizontalSelectionRange(),
            std::make_pair(double(c.tick), double(c.tick + c.length)));
        EXPECT_EQ(state->verticalSelection(), std::make_pair(0, 0));
        // Takes the pattern away again, as a leftover would shorten the gaps the later cases are
        // built on.
        stack->undo();
        EXPECT_EQ(record(), before);
    }
}

TEST_F(PatternImportTest, TheAbcTuneOntoTrackTwoFillsRowsTwoToFour)
{
    // Three voices at 90 bpm against the project's 120, so that the tempo question comes up.
    m_answer = midiFile("tune.mid", 3, 90);
    const QByteArray before = record();
    scene->askMidiImport(t, 1920);

    EXPECT_EQ(m_captions, QStringList {"导入 MIDI 文件"});
    EXPECT_EQ(m_filters, QStringList {"MIDI 文件 (*.mid *.midi);;所有文件 (*)"});
    // The voices take rows 2, 3 and 4. Row 2 is t, so two tracks join the three of the fixture.
    ASSERT_EQ(Project::instance()->trackCount(), 5);
    // Each voice on its own row from t on, the rows after the last track made for it.
    const std::string rows = singPatternsFrom(2);
    // Only the row and the start are compared, since the length comes from the converted file.
    EXPECT_EQ(rows.substr(0, 7), "2:1920+");
    // The leading space ties the match to the start of an entry, so "13:1920+" would not pass for
    // row 3.
    EXPECT_NE(rows.find(" 3:1920+"), std::string::npos) << rows;
    EXPECT_NE(rows.find(" 4:1920+"), std::string::npos) << rows;
    // Each entry has one colon, so counting them counts the patterns.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ':'), 3) << rows;
    EXPECT_EQ(spans(s), "s0[0,1920) s1[3840,5760)");
    // The tune's tempo differs: the question, answered no.
    EXPECT_EQ(m_questions, QStringList {"导入的工程的曲速是90.00, 需要同步更改工程曲速吗？"});
    EXPECT_DOUBLE_EQ(Project::instance()->tempoInfo().first()->bpm, 120.0);

    RIRUndoStack *stack = RIRUndoStack::instance();
    ASSERT_EQ(stack->count(), 1);
    // One undo has to take back the patterns together with the two tracks made for them.
    stack->undo();
    flushDeletes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");

    // Answered yes, the project takes the tune's tempo as a step of its own.
    m_confirmTempo = true;
    scene->doImportForeignProject(
        m_answer, t, 1920, ForeignProjectIODefines::ForeignProjectFormat::MIDI);
    // MIDI stores a tempo as whole microseconds per quarter note. 90 bpm would be 666666.67, so
    // the value read back is slightly off.
    EXPECT_NEAR(Project::instance()->tempoInfo().first()->bpm, 90.0, 0.01);
    // The import replaced the undone step of the first half, and the tempo change came on top of
    // it.
    EXPECT_EQ(stack->count(), 2);
}

TEST_F(PatternImportTest, AnAudioFileEndsWhereTheNextPatternBegins)
{
    // Two seconds: 1920 ticks at 120 bpm.
    const QString take = writeFile("take.wav", QByteArray());
    // The file itself is empty and its length comes from this script, looked up by path. On track
    // a its 1920 ticks meet a0 after 960, so the new pattern is shown for [0,960).
    FakeEngine::configure(
        [&](FakeEngine::Script &script) { script.fileDurations[take.toStdString()] = 2.0; });
    // Has no entry in the script, so no duration can be read for it.
    const QString silent = writeFile("silent.wav", QByteArray());
    m_answer = take;
    const QByteArray before = record();
    RIRUndoStack *stack = RIRUndoStack::instance();

    // On a, a0 begins at 960.
    scene->askAudioImport(a, 0);
    EXPECT_EQ(m_captions, QStringList {"导入音频"});
    // The new pattern has no name of its own; it shows the file's.
    EXPECT_EQ(spans(a), "a0[960,2880) [0,960)");
    ASSERT_EQ(stack->count(), 1);
    stack->undo();
    flushDeletes();
    EXPECT_EQ(record(), before);

    // Without a track, a new audio track after the last one, in one step with its pattern.
    scene->askAudioImport(nullptr, 480);
    ASSERT_EQ(Project::instance()->trackCount(), 4);
    const auto added = std::dynamic_pointer_cast<AudioTrack>(Project::instance()->getTrackAt(3));
    ASSERT_TRUE(added);
    // Nothing is in the way on a new track, so all 1920 ticks show: 480 + 1920 = 2400.
    EXPECT_EQ(spans(added), "[480,2400)");
    ASSERT_EQ(stack->count(), 1);
    stack->undo();
    flushDeletes();
    EXPECT_EQ(record(), before);

    // A file the engine reads no duration from.
    m_answer = silent;
    scene->askAudioImport(nullptr, 0);
    // The full list is compared, so this also shows that the two imports before gave no toast.
    EXPECT_EQ(m_toasts->texts(), QStringList {QStringLiteral("无法加载音频 %1。").arg(silent)});
    EXPECT_EQ(record(), before);
    // The undone import is still on the stack; index 0 shows that the failed one added nothing.
    EXPECT_EQ(stack->index(), 0);
}

TEST_F(PatternImportTest, AMenuImportFillsTheOneSelectedEmptyTrackOfItsKind)
{
    const QString take = writeFile("take.wav", QByteArray());
    FakeEngine::configure(
        [&](FakeEngine::Script &script) { script.fileDurations[take.toStdString()] = 2.0; });
    // The tune has the project's own 120 bpm, so no tempo step can join the import's single step.
    const QString tune = midiFile("one.mid", 1);
    // Rows: 0 s, 1 a (a pattern), 2 t (empty sing), 3 empty audio, 4 placeholder.
    auto emptyAudio = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
    Project::instance()->addTrack(emptyAudio);
    Project::instance()->addTrack(
        std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>("#B17EF3")));
    const QByteArray before = record();
    RIRUndoStack *stack = RIRUndoStack::instance();

    enum class Kind { Audio, Midi };
    const struct
    {
        // Row 5 is one past the last track and means that a new track is made. An existing track
        // is filled when it is the sole selection and is either an empty one of the right kind or
        // the placeholder.
        const char *name;
        Kind kind;
        QList<int> selected;
        int row;
    } cases[] = {
        {"audio into the empty audio track", Kind::Audio, {3}, 3},
        {"audio into the placeholder", Kind::Audio, {4}, 4},
        {"audio beside an empty sing track", Kind::Audio, {2}, 5},
        {"audio beside a track with a pattern", Kind::Audio, {1}, 5},
        {"audio with two tracks selected", Kind::Audio, {3, 4}, 5},
        {"audio with nothing selected", Kind::Audio, {}, 5},
        {"MIDI into the empty sing track", Kind::Midi, {2}, 2},
        {"MIDI into the placeholder", Kind::Midi, {4}, 4},
        {"MIDI beside an empty audio track", Kind::Midi, {3}, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        state->setSelectedTrackIDs(c.selected);
        // Set before the signal is emitted, since the dialog's answer is read during the import.
        m_answer = c.kind == Kind::Audio ? take : tune;
        if (c.kind == Kind::Audio)
            emit state->importAudioAsked();
        else
            emit state->importMidiAsked();

        EXPECT_EQ(Project::instance()->trackCount(), c.row == 5 ? 6 : 5);
        // Fetched after the import because the placeholder's row then holds a track of the
        // imported kind.
        const std::shared_ptr<BaseTrack> target = Project::instance()->getTrackAt(c.row);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->type(), c.kind == Kind::Audio ? TrackTypeNS::Audio : TrackTypeNS::Sing);
        const auto patterns = std::dynamic_pointer_cast<PatternTrack>(target);
        ASSERT_TRUE(patterns);
        EXPECT_EQ(patterns->patternCount(), 1);
        ASSERT_EQ(stack->count(), 1);
        stack->undo();
        flushDeletes();
        EXPECT_EQ(record(), before);
        // Drops the undone step, so that the next case can again expect a count of exactly 1.
        stack->clear();
    }
}

TEST_F(PatternImportTest, TheTempoQuestionAfterAnImport)
{
    using Tempos = QList<std::shared_ptr<TempoInfo>>;
    const auto tempo
        = [](int pos, double bpm) { return std::make_shared<TempoInfo>(pos, bpm, false); };
    const struct
    {
        // A single tempo applies from tick 0 wherever it stood: position 480 with an import at
        // 1920 still gives "0:90". Several are shifted by the import's tick, so 0 and 1920 become
        // 3840 and 5760 behind the project's own point at 0.
        const char *name;
        Tempos imported;
        int tick;
        QString question; // empty: none is asked
        QString toast;
        std::string mapAfterYes; // "pos:bpm" points
    } cases[] = {
        {"the project's", {tempo(0, 120.0)}, 0, {}, {}, "0:120"},
        {"within 0.005 bpm", {tempo(0, 120.004)}, 0, {}, {}, "0:120"},
        {"one other", {tempo(480, 90.0)}, 1920, "导入的工程的曲速是90.00, 需要同步更改工程曲速吗？",
            {}, "0:90"},
        // Placed from the import's tick, after what the project had before it.
        {"several", {tempo(0, 100.0), tempo(1920, 150.0)}, 3840,
            "导入的工程有多个曲速，最小100.00、最大150.00。需要同步更改工程曲速吗？", {},
            "0:120 3840:100 5760:150"},
        {"out of range", {tempo(0, 400.0)}, 0, {},
            "无法导入外源工程中的曲速，因为其含有超出支持范围的值。", "0:120"},
    };
    // With yes as the answer, an unchanged map can't be put down to the user having declined.
    m_confirmTempo = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_questions.clear();
        // Toasts add up over the cases, so the number so far marks where this case's own begin.
        const qsizetype toasts = m_toasts->texts().size();
        TrackUtils::tryAskUserTempoChangeForMidi(state.get(), c.imported, c.tick);
        EXPECT_EQ(m_questions, c.question.isEmpty() ? QStringList() : QStringList {c.question});
        EXPECT_EQ(m_toasts->texts().mid(toasts),
            c.toast.isEmpty() ? QStringList() : QStringList {c.toast});
        QStringList points;
        for (const auto &point : Project::instance()->tempoInfo())
            points.append(QStringLiteral("%1:%2").arg(point->pos).arg(point->bpm));
        EXPECT_EQ(points.join(' ').toStdString(), c.mapAfterYes);
        // Each change is one step of its own.
        if (RIRUndoStack::instance()->canUndo()) {
            // Cases that leave the tempo alone push nothing. Clearing after the undo keeps the
            // next case's canUndo() about that case alone.
            RIRUndoStack::instance()->undo();
            RIRUndoStack::instance()->clear();
        }
        // The next case expects to start from the project's 120 bpm again.
        EXPECT_DOUBLE_EQ(Project::instance()->tempoInfo().first()->bpm, 120.0);
    }

    // The number is the total of sing tracks after the import, not how many are added: the fixture
    // already has two, and 20 still passes.
    EXPECT_TRUE(TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(20, "too many"));
    EXPECT_FALSE(TrackUtils::checkCanAppendNewSingTrackAndToastIfNeeded(21, "too many"));
    EXPECT_EQ(m_toasts->texts().last(), "too many");
}

TEST_F(PatternImportTest, PastTwentySingTracksNothingIsPushed)
{
    // s and t, and 17 more: 19 sing tracks.
    Project *project = Project::instance();
    for (int i = 0; i < 17; ++i)
        project->addTrack(singTrack(QStringLiteral("x%1").arg(i)));
    ASSERT_EQ(project->getSingTrackCount(), 19);
    // Two more voices would make 21 sing tracks, one over the limit.
    const QString twoVoices = midiFile("two.mid", 2);
    const QByteArray before = record();
    const QString refusal = "操作后歌手轨道数量超过了数量限制，请减少到限制范围内再操作。";

    // Two new rows after the last track, by the dialog and by a drop.
    m_answer = twoVoices;
    // Without a target track, both voices would go to new rows after the last one.
    scene->askMidiImport(nullptr, 0);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(record(), before);
    EXPECT_EQ(m_toasts->texts(), QStringList {refusal});

    const auto mime = filesMime({QUrl::fromLocalFile(twoVoices)});
    // The track count used as a row points just below the last track, so the drop asks for two new
    // rows as the dialog did.
    const QPointF below = scenePoint(0, project->trackCount());
    ASSERT_TRUE(sendDrag(QEvent::GraphicsSceneDragEnter, below, mime.get()));
    // Dragging is not held back by the limit: both previews appear, and the refusal comes with the
    // drop.
    ASSERT_EQ(scene->dropImportPatternItems().size(), 2);
    sendDrag(QEvent::GraphicsSceneDrop, below, mime.get());
    flushDeletes();
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
    EXPECT_EQ(record(), before);
    // The previews have to be gone after the refused drop, leaving just the fixture's three items.
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    EXPECT_EQ(m_toasts->texts(), QStringList({refusal, refusal}));
}

TEST_F(PatternImportTest, FilesWithoutNotesGiveAToastAndNoTrack)
{
    const QString bad = writeFile("bad.mid", "not a MIDI file");
    // A tempo track only: a header, then one track with a tempo and its end.
    const QString tempoOnly = writeFile("tempo.mid",
        QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x01\xE0"
                   "MTrk\x00\x00\x00\x0B\x00\xFF\x51\x03\x07\xA1\x20\x00\xFF\x2F\x00",
            37));
    const struct
    {
        QString path;
        QString toast;
    } cases[] = {
        {bad, QStringLiteral("无法导入 %1。").arg(bad)},
        {tempoOnly, QStringLiteral("没有在 %1 里找到有效的音符序列信息。").arg(tempoOnly)},
    };
    const QByteArray before = record();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_answer = c.path;
        scene->askMidiImport(nullptr, 0);
        // value() gives an empty string for an index outside the list, so a missing toast fails
        // the comparison instead of ending the run.
        EXPECT_EQ(m_toasts->texts().value(m_toasts->texts().size() - 1), c.toast);
        EXPECT_EQ(Project::instance()->trackCount(), 3);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
        EXPECT_EQ(record(), before);
    }
    // A cancelled dialog does nothing.
    m_answer.clear();
    scene->askMidiImport(nullptr, 0);
    // The count still stands at the two toasts of the cases above, so cancelling adds none.
    EXPECT_EQ(m_toasts->texts().size(), 2);
}

TEST_F(PatternImportTest, DraggedFilesAreCheckedBySuffixAndContent)
{
    const QString tune = midiFile("tune.mid", 3);
    const QString upper = m_dir.filePath("TUNE.MID");
    ASSERT_TRUE(QFile::copy(tune, upper));
    const QString text = writeFile("notes.txt", "la la");
    const QString bad = writeFile("bad.mid", "not a MIDI file");
    const QString take = writeFile("take.wav", QByteArray());
    FakeEngine::configure(
        [&](FakeEngine::Script &script) { script.fileDurations[take.toStdString()] = 2.0; });
    // One unsuitable file refuses the whole drag, even beside a good one. Previews count patterns,
    // not files: one for the audio file and three for the voices make 4.
    const struct
    {
        const char *name;
        QList<QUrl> urls;
        bool accepted;
        int previews;
    } cases[] = {
        {"suffix in capitals", {QUrl::fromLocalFile(upper)}, true, 3},
        {"with a text file", {QUrl::fromLocalFile(tune), QUrl::fromLocalFile(text)}, false, 0},
        {"not on this machine", {QUrl("https://example.com/tune.mid")}, false, 0},
        {"no notes inside", {QUrl::fromLocalFile(bad)}, false, 0},
        {"audio and MIDI", {QUrl::fromLocalFile(take), QUrl::fromLocalFile(tune)}, true, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto mime = filesMime(c.urls);
        EXPECT_EQ(
            sendDrag(QEvent::GraphicsSceneDragEnter, scenePoint(0, 3), mime.get()), c.accepted);
        EXPECT_EQ(scene->dropImportPatternItems().size(), c.previews);
        // Sent after refused drags as well, so that each case starts without previews from the one
        // before.
        sendDrag(QEvent::GraphicsSceneDragLeave, scenePoint(0, 3), mime.get());
        flushDeletes();
        EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    }
    // Three of the drags are refused, but there is one toast for all of them.
    EXPECT_EQ(m_toasts->texts(), QStringList {"没有找到可导入的Pattern。"});
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(PatternImportTest, DragPreviewsFollowThePointerAndDropAsOneStep)
{
    const QString tune = midiFile("tune.mid", 3);
    const auto mime = filesMime({QUrl::fromLocalFile(tune)});
    const QByteArray before = record();
    // Reads the previews anew at each call, as "row@tick" in list order, so the same helper shows
    // where they are after every move.
    const auto previewRows = [this] {
        QStringList texts;
        for (const auto &preview : scene->dropImportPatternItems())
            texts.append(QStringLiteral("%1@%2")
                             .arg(preview->viewTrackIndex(false))
                             .arg(preview->viewPos(false)));
        return texts.join(' ').toStdString();
    };

    // Below the last track: the rows after it.
    ASSERT_TRUE(sendDrag(QEvent::GraphicsSceneDragEnter, scenePoint(0, 3), mime.get()));
    // The fixture has rows 0 to 2, so the three voices are shown on rows 3 to 5, where no tracks
    // exist yet.
    EXPECT_EQ(previewRows(), "3@0 4@0 5@0");
    for (const auto &preview : scene->dropImportPatternItems()) {
        EXPECT_TRUE(preview->isSelected());
        EXPECT_TRUE(preview->isImportDropTgt());
        // The effect marks an item as a preview; the committed patterns are checked below to have
        // none.
        EXPECT_NE(preview->graphicsEffect(), nullptr);
    }
    EXPECT_TRUE(sendDrag(QEvent::GraphicsSceneDragMove, scenePoint(3840, 1), mime.get()));
    // The group moves as a whole and keeps its spacing: the first voice goes to the pointer's row
    // and tick, the others to the rows under it.
    EXPECT_EQ(previewRows(), "1@3840 2@3840 3@3840");
    EXPECT_EQ(state->verticalSelection().first, 1);

    // Leaving takes the previews away and clears the selection.
    sendDrag(QEvent::GraphicsSceneDragLeave, scenePoint(3840, 1), mime.get());
    flushDeletes();
    EXPECT_TRUE(scene->dropImportPatternItems().isEmpty());
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
    EXPECT_EQ(state->verticalSelection(), std::make_pair(-1, -1));
    // Previews exist in the scene alone; entering, moving and leaving must not touch the project.
    EXPECT_EQ(record(), before);

    // Dropped after the last track, the commit makes the tracks.
    ASSERT_TRUE(sendDrag(QEvent::GraphicsSceneDragEnter, scenePoint(0, 3), mime.get()));
    // The pointer moves from tick 0 to 1920 before the drop, and the patterns are expected at the
    // later position.
    EXPECT_TRUE(sendDrag(QEvent::GraphicsSceneDragMove, scenePoint(1920, 3), mime.get()));
    EXPECT_TRUE(sendDrag(QEvent::GraphicsSceneDrop, scenePoint(1920, 3), mime.get()));
    flushDeletes();
    EXPECT_TRUE(scene->dropImportPatternItems().isEmpty());
    // Three tracks of the fixture and one new one for each voice.
    ASSERT_EQ(Project::instance()->trackCount(), 6);
    const std::string rows = singPatternsFrom(3);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), ':'), 3) << rows;
    EXPECT_EQ(rows.substr(0, 7), "3:1920+") << rows;
    // The voice without lyrics took the placeholder, which becomes the default lyric of the
    // track it landed on.
    const QString defaultLyric
        = LanguageUtils::instance()->getDefaultGrapheme(LanguageNS::Language::CHN);
    for (int row = 3; row < 6; ++row) {
        const auto pattern = std::dynamic_pointer_cast<SingPattern>(singAt(row)->getPatternAt(0));
        ASSERT_TRUE(pattern);
        pattern->foreachNote([&](std::shared_ptr<SingNote> note) {
            // No note may keep the placeholder lyric, nor the language value -1, once it is in a
            // track.
            EXPECT_NE(note->lyric(), "?");
            EXPECT_NE(int(note->language()), -1);
            // Row 3 holds the first voice, which brought its own words, so just rows 4 and 5 are
            // compared with the default.
            if (row > 3)
                EXPECT_EQ(note->lyric(), defaultLyric);
        });
        EXPECT_EQ(item(pattern)->graphicsEffect(), nullptr);
    }
    // Three new tracks and their patterns count as one step, and the undo below has to remove them
    // all.
    EXPECT_EQ(RIRUndoStack::instance()->count(), 1);
    RIRUndoStack::instance()->undo();
    flushDeletes();
    EXPECT_EQ(record(), before);
    EXPECT_EQ(itemsText(), "a0@a s0@s s1@s");
}

} // namespace
} // namespace arrangement_test
