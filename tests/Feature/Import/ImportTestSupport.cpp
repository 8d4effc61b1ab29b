/*
 * Builds the note records, MIDI fixtures and project state that the import tests start from. A
 * fixture grows in steps: csvTrack turns notes into the lines of one track, csvFile puts the
 * header and a tempo track before them, and midiFromCsv writes the text to a folder, has runTool
 * convert it and reads the bytes back. ImportTest changes the tempos and beats of the shared
 * Project instance, so it saves both in SetUp and puts them back in TearDown.
 */
#include "ImportTestSupport.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/TempoInfo.h"
#include "support/TestFiles.h"

namespace importtest {

std::shared_ptr<SingNoteInfo> note(
    int pos, int dur, const QString &lyric, LanguageNS::Language language)
{
    return std::make_shared<SingNoteInfo>(
        pos, dur, 60, lyric, Syllable(), language, QList<int>(), QList<int>(), nullptr, 0);
}

std::string notesText(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QStringList texts;
    for (const auto &n : notes)
        texts.append(QStringLiteral("%1+%2:%3").arg(n->pos).arg(n->dur).arg(n->lyric));
    return texts.join(' ').toStdString();
}

std::string lyricsOf(const QList<std::shared_ptr<SingNoteInfo>> &notes)
{
    QStringList texts;
    for (const auto &n : notes)
        texts.append(n->lyric);
    return texts.join('|').toStdString();
}

bool runTool(const QString &program, const QStringList &arguments, QByteArray *output)
{
    // findExecutable gives an empty string for a program that is not on PATH, so this case gets
    // its own message.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing (see scripts/common.sh)";
        return false;
    }
    QProcess process;
    process.start(path, arguments);
    // waitForFinished is also false when the program could not start or still runs after 60 s; the
    // exit code means something only after a normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString()
                      << " failed: " << process.readAllStandardError().toStdString();
        return false;
    }
    // Written on success only: after a failure the caller's array is as it was.
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

QByteArray midiFromCsv(const QTemporaryDir &dir, const QString &csv)
{
    // Shared by all calls in the process, so two fixtures in one folder get different names:
    // fixture1, fixture2 and so on.
    static int serial = 0;
    const QString base = dir.filePath(QStringLiteral("fixture%1").arg(++serial));
    if (!qovtest::writeFile(base + ".csv", csv.toUtf8())
        || !runTool(QStringLiteral("csvmidi"), {base + ".csv", base + ".mid"}))
        return {};
    return qovtest::readFile(base + ".mid");
}

QString csvTrack(int track, const QString &name, const QList<CsvNote> &notes)
{
    // csvmidi takes a track's events in time order only; at one tick a note ends before the
    // next one starts.
    struct Event
    {
        int tick;
        // Rank among events of one tick: 0 note end, 1 lyric, 2 note start.
        int order;
        QString text;
    };
    QList<Event> events;
    for (const CsvNote &n : notes) {
        if (n.lyric)
            events.append(
                {n.on, 1, QStringLiteral("Lyric_t, \"%1\"").arg(QString::fromUtf8(n.lyric))});
        events.append({n.on, 2, QStringLiteral("Note_on_c, 0, %1, 100").arg(n.key)});
        events.append({n.off, 0, QStringLiteral("Note_off_c, 0, %1, 0").arg(n.key)});
    }
    // With notes 0-480 and 480-960, tick 480 gets the first note's end, then the second's lyric,
    // then its start.
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    QStringList lines {QStringLiteral("%1, 0, Start_track").arg(track)};
    if (!name.isEmpty())
        lines.append(QStringLiteral("%1, 0, Title_t, \"%2\"").arg(track).arg(name));
    for (const Event &event : std::as_const(events))
        lines.append(QStringLiteral("%1, %2, %3").arg(track).arg(event.tick).arg(event.text));
    // After the sort the last event has the highest tick, so the track ends there; a track without
    // notes ends at 0.
    lines.append(QStringLiteral("%1, %2, End_track")
                     .arg(track)
                     .arg(events.isEmpty() ? 0 : events.last().tick));
    return lines.join('\n');
}

QString csvFile(int division, const QList<int> &tempos, const QStringList &tracks)
{
    // The tempo track counts as track 1, so two note tracks give a header count of 3 and callers
    // number theirs from 2.
    QStringList lines {
        QStringLiteral("0, 0, Header, 1, %1, %2").arg(tracks.size() + 1).arg(division),
        QStringLiteral("1, 0, Start_track")};
    for (int microseconds : tempos)
        lines.append(QStringLiteral("1, 0, Tempo, %1").arg(microseconds));
    lines.append(QStringLiteral("1, 0, End_track"));
    lines.append(tracks);
    lines.append(QStringLiteral("0, 0, End_of_file"));
    return lines.join('\n') + '\n';
}

void ImportTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    Project *project = Project::instance();
    m_savedTempos = project->tempoInfo();
    m_savedBeats = project->beatsPerBar();
    project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
    project->setBeatsPerBar(4);
}

void ImportTest::TearDown()
{
    Project::instance()->setTempoInfo(m_savedTempos);
    Project::instance()->setBeatsPerBar(m_savedBeats);
}

QString ImportTest::write(const QString &name, const QByteArray &bytes) const
{
    const QString path = m_dir.filePath(name);
    EXPECT_TRUE(qovtest::writeFile(path, bytes));
    return path;
}

} // namespace importtest
