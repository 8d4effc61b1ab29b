#pragma once

// What the import tests share: a temporary folder, the live project at 120 bpm and 4 beats
// per bar, note records, and fixture files that Debian's csvmidi and ffmpeg make.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <string>

#include "Component/Project/Language.h"

struct SingNoteInfo;
struct TempoInfo;

namespace importtest {

std::shared_ptr<SingNoteInfo> note(int pos, int dur, const QString &lyric = QString(),
    LanguageNS::Language language = LanguageNS::Language::CHN);
// "pos+dur:lyric" of each note, blank-separated.
std::string notesText(const QList<std::shared_ptr<SingNoteInfo>> &notes);
// The lyrics joined by "|".
std::string lyricsOf(const QList<std::shared_ptr<SingNoteInfo>> &notes);

// Runs the program found on PATH with the arguments (no shell). A missing program or a
// failed run is a test failure, never a skip: the tools are part of the test set-up.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// A MIDI file of csvmidi's making from the midicsv text.
QByteArray midiFromCsv(const QTemporaryDir &dir, const QString &csv);
// "1, 0, Start_track" .. "End_track" lines of a track: a name event when the name is not
// empty, then every note as (tick on, tick off, key) and, before it, its lyric when one is
// given. Lyrics are csvmidi string texts (\ooo escapes for raw bytes).
struct CsvNote
{
    int on;
    int off;
    int key;
    const char *lyric = nullptr;
};
QString csvTrack(int track, const QString &name, const QList<CsvNote> &notes);
// The header line (format 1), a first track with the tempo events (us per quarter, at tick
// 0 one after another), the tracks, the end line.
QString csvFile(int division, const QList<int> &tempos, const QStringList &tracks);

// A test of the import with its own temporary folder; the live project runs at 120 bpm and
// 4 beats per bar, and is put back afterwards.
class ImportTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString write(const QString &name, const QByteArray &bytes) const;
    QByteArray midi(const QString &csv) const { return midiFromCsv(m_dir, csv); }

    QTemporaryDir m_dir;

private:
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    int m_savedBeats = 4;
};

} // namespace importtest
