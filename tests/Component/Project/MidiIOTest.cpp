/*
 * Builds Standard MIDI Files byte by byte, hands them to MidiIO::openMidi and checks the notes,
 * lyrics, track names and tempos that come back in ticks of 480 to a quarter note. The refusal
 * tests expect a null result and a reason in the error string. The export tests go the other way:
 * they fill a ProjectInfo in memory, run composeMidi and read its bytes back with openMidi, so
 * writer and reader are checked against each other. Small helpers encode numbers and events, and
 * smf wraps the events into a header and track chunks.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <climits>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/MidiIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"

namespace {

using namespace ForeignProjectIODefines;

// Raw Standard MIDI File bytes, so that files of any format and resolution can be made.
struct RawEvent
{
    // Ticks since the previous event of the same track, in the file's own division and not yet
    // rescaled. It is not an absolute position, and it must not be negative because vlq takes an
    // unsigned value.
    int delta;
    QByteArray bytes;
};

// Big-endian number of the given size, as chunk lengths and header fields need it: be(480, 2)
// gives the bytes 01 E0. Bits above the requested size are dropped silently.
QByteArray be(quint32 value, int size)
{
    QByteArray out;
    for (int i = size - 1; i >= 0; --i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    return out;
}

// Variable-length quantity: seven bits to a byte, most significant group first, with the high bit
// set on every byte but the last. 480 is 3 * 128 + 96 and becomes 83 60.
QByteArray vlq(quint32 value)
{
    // The final byte is made first, since it is the one without the continuation bit. This also
    // makes 0 a single zero byte instead of an empty array.
    QByteArray out(1, static_cast<char>(value & 0x7F));
    // The shift comes before the test, so the loop stops once no bits are left. For 480 the value
    // becomes 3, 83 is put in front, and the next shift gives 0.
    while (value >>= 7)
        out.prepend(static_cast<char>((value & 0x7F) | 0x80));
    return out;
}

// The length counts bytes, not characters, so a Japanese lyric in UTF-8 is written with its
// encoded size.
QByteArray meta(int type, const QByteArray &content)
{
    return QByteArray(1, '\xFF') + char(type) + vlq(content.size()) + content;
}

// The fixed velocity must not be 0, because MIDI reads a note-on with velocity 0 as a note-off.
QByteArray noteOn(int key)
{
    return QByteArray("\x90", 1) + char(key) + char(100);
}

QByteArray noteOff(int key)
{
    return QByteArray("\x80", 1) + char(key) + char(64);
}

// Stores microseconds per quarter note in three bytes and cuts off the fraction. 90 bpm becomes
// 666666, which reads back as about 90.00009, hence the tolerance wherever a bpm is compared.
// Below roughly 3.58 bpm the number no longer fits into three bytes.
QByteArray tempoEvent(double bpm)
{
    return meta(0x51, be(static_cast<quint32>(60000000.0 / bpm), 3));
}

// Puts together a whole file. The division goes in as a raw 16-bit word, so a test can also pass 0
// or a value with the high bit set.
QByteArray smf(int format, int division, const QList<QList<RawEvent>> &tracks)
{
    QByteArray out = "MThd" + be(6, 4) + be(format, 2) + be(tracks.size(), 2) + be(division, 2);
    for (const auto &track : tracks) {
        // The track is collected first because its byte length has to stand in front of it.
        QByteArray body;
        for (const RawEvent &event : track)
            body += vlq(event.delta) + event.bytes;
        // End-of-track event, added here so that tests need not list it. The explicit length of 3
        // keeps the trailing zero byte, which a plain C string would lose.
        body += vlq(0) + QByteArray("\xFF\x2F\x00", 3);
        out += "MTrk" + be(body.size(), 4) + body;
    }
    return out;
}

TEST(MidiIOTest, ReadsAnyResolutionAt480)
{
    // One file tick is 480 / 96 = 5 ticks after reading, so the note at 100 with length 50 is
    // expected at 500 with length 250.
    const QByteArray at96 = smf(1, 96,
        {{{0, meta(0x03, "Voice")}, {100, meta(0x05, "la")}, {0, noteOn(60)}, {50, noteOff(60)}}});
    const auto data = MidiIO::openMidi(at96);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->notes.size(), 1);
    ASSERT_EQ(data->notes[0].size(), 1);
    EXPECT_EQ(data->notes[0][0]->pos, 500);
    EXPECT_EQ(data->notes[0][0]->dur, 250);
    EXPECT_EQ(data->notes[0][0]->pitch, 60);
    EXPECT_EQ(data->lyrics[0], QList<QString>({"la"}));
    EXPECT_EQ(data->trackNames[0], "Voice");

    // At 960 ticks per quarter a 1-tick note is 0 ticks long and goes with its lyric.
    const QByteArray at960 = smf(1, 960,
        {{{0, meta(0x05, "a")}, {0, noteOn(60)}, {1, noteOff(60)}, {0, meta(0x05, "b")},
            {0, noteOn(62)}, {960, noteOff(62)}}});
    const auto fine = MidiIO::openMidi(at960);
    ASSERT_NE(fine, nullptr);
    // The kept note runs from file tick 1 to 961, which is 0.5 to 480.5 after halving. Position 0
    // and length 480 show that the half tick is dropped.
    ASSERT_EQ(fine->notes[0].size(), 1);
    EXPECT_EQ(fine->notes[0][0]->pos, 0);
    EXPECT_EQ(fine->notes[0][0]->dur, 480);
    EXPECT_EQ(fine->lyrics[0], QList<QString>({"b"}));
}

// In format 0 one track carries both tempos and notes, so the same track has to feed both lists.
TEST(MidiIOTest, ReadsTypeZeroFiles)
{
    const QByteArray type0 = smf(0, 240,
        {{{0, tempoEvent(100)}, {0, meta(0x03, "Solo")}, {0, meta(0x05, "ら")}, {0, noteOn(64)},
            {240, noteOff(64)}, {120, tempoEvent(150)}, {0, meta(0x05, "ri")}, {0, noteOn(65)},
            {120, noteOff(65)}}});
    const auto data = MidiIO::openMidi(type0);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->tempos.size(), 2);
    EXPECT_EQ(data->tempos[0]->pos, 0);
    EXPECT_NEAR(data->tempos[0]->bpm, 100.0, 1e-3);
    // Deltas add up before they are rescaled: 240 + 120 = 360 file ticks, doubled to 720. The
    // second note starts on the same tick.
    EXPECT_EQ(data->tempos[1]->pos, 720);
    EXPECT_NEAR(data->tempos[1]->bpm, 150.0, 1e-3);
    EXPECT_FALSE(data->tempos[1]->isLerp);
    ASSERT_EQ(data->notes.size(), 1);
    ASSERT_EQ(data->notes[0].size(), 2);
    EXPECT_EQ(data->notes[0][1]->pos, 720);
    EXPECT_EQ(data->notes[0][1]->dur, 240);
    EXPECT_EQ(data->lyrics[0], QList<QString>({"ら", "ri"}));
    EXPECT_EQ(data->trackNames[0], "Solo");
}

TEST(MidiIOTest, TracksWithoutNotesGiveOnlyTheirTempos)
{
    // Both lyrics stand at tick 0 while the notes start at 480 and 960, so lyrics are collected in
    // file order and need not share a tick with a note.
    const QByteArray type1 = smf(1, 480,
        {{{0, meta(0x03, "Conductor")}, {0, tempoEvent(90)}, {1920, tempoEvent(120)}},
            {{0, meta(0x05, "one")}, {0, meta(0x05, "two")}, {480, noteOn(60)}, {480, noteOff(60)},
                {0, noteOn(62)}, {480, noteOff(62)}, {0, noteOn(70)}}});
    const auto data = MidiIO::openMidi(type1);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->tempos.size(), 2);
    ASSERT_EQ(data->notes.size(), 1);
    EXPECT_EQ(data->notes[0].size(), 2); // the unpaired note-on is ignored
    EXPECT_EQ(data->lyrics[0], QList<QString>({"one", "two"}));
    // The name "Conductor" goes with the track that has no notes; it must not slip onto the
    // nameless track that is kept.
    EXPECT_EQ(data->trackNames[0], "");
}

TEST(MidiIOTest, RefusesWhatItCannotRead)
{
    // The first two files are well formed apart from their division. A set high bit in that word
    // means SMPTE time, which gives no ticks per quarter note to rescale from. The last one is cut
    // after 26 bytes: 14 of header, 8 of track header and the 4 of the note-on, so the
    // end-of-track event promised by the track length is absent.
    const struct
    {
        QByteArray bytes;
        // A part of the expected message; the rest of the wording may change freely.
        QString reason;
    } cases[] = {
        {smf(1, 0, {{}}), "time division of 0"},
        {smf(1, 0xE250, {{}}), "SMPTE"},
        {QByteArray("not a midi file"), "not a readable Standard MIDI File"},
        {smf(1, 480, {{{0, noteOn(60)}}}).left(26), "not a readable Standard MIDI File"},
    };
    for (const auto &c : cases) {
        // Made anew for each case, so that a message from an earlier one cannot satisfy the check.
        QString error;
        EXPECT_EQ(MidiIO::openMidi(c.bytes, &error), nullptr);
        EXPECT_TRUE(error.contains(c.reason)) << error.toStdString();
    }
    QString error;
    // A QString selects the overload that takes a path, while a QByteArray is read as the file's
    // contents.
    EXPECT_EQ(MidiIO::openMidi(QStringLiteral("/nonexistent/song.mid"), &error), nullptr);
    EXPECT_TRUE(error.contains("/nonexistent/song.mid"));

    QTemporaryDir dir;
    QFile file(dir.filePath("song.mid"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(smf(1, 480, {{{0, noteOn(60)}, {480, noteOff(60)}}}));
    // Closing flushes the buffered bytes, so openMidi finds the complete file on disk.
    file.close();
    EXPECT_NE(MidiIO::openMidi(dir.filePath("song.mid")), nullptr);
}

// At 1 tick per quarter note every tick is 480 after rescaling, so a late event or a long
// note passes the largest int tick; such files are refused whole.
TEST(MidiIOTest, RefusesTicksBeyondAnIntAfterRescaling)
{
    // The division drops a remainder of 127. One tick more would be 2147484000, above the largest
    // int, 2147483647.
    const int lastFitting = INT_MAX / 480; // 4473924 -> 2147483520
    // The last two cases cross the limit at different ends. In the fourth the note starts on a
    // tick that still fits and ends one tick later, so checking starts alone would let it through.
    const struct
    {
        const char *name;
        QByteArray bytes;
        // The tick after rescaling, as the error has to show it: 0x0FFFFFFF * 480 = 128849018400
        // and (3 << 21) * 480 = 3019898880. Neither fits into an int, so the product must be made
        // in a wider type before it is compared or printed.
        QString tick;
    } refused[] = {
        {"tempo at tick 0x0FFFFFFF",
            QByteArray::fromHex("4d546864000000060000000100014d54726b0000000affffff7fff510307a120"),
            "128849018400"},
        {"note of 3 << 21 ticks",
            QByteArray::fromHex("4d546864000000060000000100014d54726b0000000a00903c40838080003c00"),
            "3019898880"},
        {"note starting one tick too late",
            smf(1, 1, {{{lastFitting + 1, noteOn(60)}, {1, noteOff(60)}}}), "2147484000"},
        {"note ending one tick too late",
            smf(1, 1, {{{lastFitting, noteOn(60)}, {1, noteOff(60)}}}), "2147484000"},
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_EQ(MidiIO::openMidi(c.bytes, &error), nullptr);
        EXPECT_TRUE(error.contains("beyond the last tick")) << error.toStdString();
        EXPECT_TRUE(error.contains(c.tick)) << error.toStdString();
    }

    // The last tick that fits is kept.
    const auto data = MidiIO::openMidi(
        smf(1, 1, {{{0, tempoEvent(90)}, {lastFitting - 1, noteOn(60)}, {1, noteOff(60)}}}));
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->notes.size(), 1);
    // The start is 4473923 * 480, and adding the length of 480 gives 2147483520, the highest
    // multiple of 480 that an int holds.
    EXPECT_EQ(data->notes[0][0]->pos, 2147483040);
    EXPECT_EQ(data->notes[0][0]->dur, 480);
}

TEST(MidiIOTest, TrackWhoseNotesAreAllTooShortIsLeftOut)
{
    // At 960 ticks per quarter a 1-tick note is 0 ticks long.
    const QByteArray bytes = smf(1, 960,
        {{{0, meta(0x03, "Blip")}, {0, meta(0x05, "a")}, {0, noteOn(60)}, {1, noteOff(60)}},
            {{0, meta(0x03, "Voice")}, {0, noteOn(62)}, {960, noteOff(62)}}});
    const auto data = MidiIO::openMidi(bytes);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->notes.size(), 1);
    // The three lists run parallel by track, so dropping a track must drop its entry in each.
    // "Voice" has no lyric events but still needs its own entry here.
    EXPECT_EQ(data->lyrics.size(), 1);
    EXPECT_EQ(data->trackNames, QList<QString>({"Voice"}));
    EXPECT_EQ(data->notes[0][0]->dur, 480);
}

// The position counts from the start of the pattern that holds the note: 480 in a pattern starting
// at 960 is read back from an export as 1440.
std::shared_ptr<SingNoteInfo> note(int pos, int dur, int pitch, const QString &lyric)
{
    return std::make_shared<SingNoteInfo>(pos, dur, pitch, lyric, Syllable(),
        LanguageNS::Language::ENG, QList<int>(), QList<int>(), nullptr, 0);
}

// An empty name is allowed; the export then falls back to the singer's default name, both in the
// file suffix and in the track name.
std::shared_ptr<SingTrackInfo> singTrack(
    const QString &name, const QList<std::shared_ptr<SingPatternInfo>> &patterns)
{
    auto track = std::make_shared<SingTrackInfo>("#fff", EmptySinger::defaultInfo());
    track->name = name;
    track->patterns = patterns;
    return track;
}

// The export tests rely on the second tempo standing at tick 3840.
ProjectInfo project(const QList<std::shared_ptr<TrackInfo>> &tracks)
{
    ProjectInfo info;
    info.beatsPerBar = 3;
    info.tempos = {std::make_shared<TempoInfo>(0, 120.0, false),
        std::make_shared<TempoInfo>(3840, 90.0, false)};
    info.tracks = tracks;
    return info;
}

TEST(MidiIOTest, MergedAndSplitExportsReadBackEqual)
{
    auto verse = std::make_shared<SingPatternInfo>(960, 1920);
    verse->notes = {note(0, 480, 60, "la"), note(480, 480, 62, "li"), note(1200, 200, 64, "-")};
    auto bridge = std::make_shared<SingPatternInfo>(0, 960);
    bridge->notes = {note(0, 240, 67, "ka")};
    // The audio track comes first on purpose. It is not exported, yet it counts in the numbering,
    // so the suffixes of the split files start at 2.
    const ProjectInfo info = project({std::make_shared<AudioTrackInfo>("#000"),
        singTrack("Lead", {verse}), singTrack("", {bridge})});

    // The numbers are the tick range followed by the first and last track index, the last one
    // included. With both layout flags set, merging wins and gives one file without a suffix.
    const auto merged = MidiIO::composeMidi(info, 0, 100000, 0, 2,
        ExportOptions(ExportWithTracksMerged | ExportWithTracksSplitted | ExportWithLyrics));
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0].second, "");
    const auto split = MidiIO::composeMidi(
        info, 0, 100000, 0, 2, ExportOptions(ExportWithTracksSplitted | ExportWithLyrics));
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split[0].second, "_2_Lead");
    EXPECT_EQ(split[1].second, "_3_" + EmptySinger::defaultName());

    const auto whole = MidiIO::openMidi(merged[0].first);
    ASSERT_NE(whole, nullptr);
    ASSERT_EQ(whole->notes.size(), 2);
    // File t of the split export has to match track t of the merged one, and it carries the tempo
    // list as well.
    for (int t = 0; t < 2; ++t) {
        const auto part = MidiIO::openMidi(split[t].first);
        ASSERT_NE(part, nullptr);
        ASSERT_EQ(part->notes.size(), 1);
        EXPECT_EQ(part->trackNames[0], whole->trackNames[t]);
        EXPECT_EQ(part->lyrics[0], whole->lyrics[t]);
        ASSERT_EQ(part->notes[0].size(), whole->notes[t].size());
        for (qsizetype n = 0; n < part->notes[0].size(); ++n) {
            EXPECT_EQ(part->notes[0][n]->pos, whole->notes[t][n]->pos);
            EXPECT_EQ(part->notes[0][n]->dur, whole->notes[t][n]->dur);
            EXPECT_EQ(part->notes[0][n]->pitch, whole->notes[t][n]->pitch);
        }
        ASSERT_EQ(part->tempos.size(), whole->tempos.size());
    }

    // The lead track: the tenuto note's predecessor is stretched to meet it.
    EXPECT_EQ(whole->trackNames[0], "Lead");
    EXPECT_EQ(whole->lyrics[0], QList<QString>({"la", "li", "-"}));
    ASSERT_EQ(whole->notes[0].size(), 3);
    EXPECT_EQ(whole->notes[0][0]->pos, 960);
    EXPECT_EQ(whole->notes[0][1]->pos, 1440);
    // In the pattern "li" ends at 480 + 480 = 960 and the "-" note starts at 1200, so 240 ticks
    // are added to its length of 480. From 1440 it then reaches 2160.
    EXPECT_EQ(whole->notes[0][1]->dur, 720);
    EXPECT_EQ(whole->notes[0][2]->pos, 2160);
    EXPECT_EQ(whole->trackNames[1], EmptySinger::defaultName());
    ASSERT_EQ(whole->tempos.size(), 2);
    EXPECT_EQ(whole->tempos[1]->pos, 3840);
    EXPECT_NEAR(whole->tempos[1]->bpm, 90.0, 1e-3);

    // The caller's records are untouched.
    EXPECT_EQ(verse->notes.size(), 3);
    // The notes are held by shared pointers, so stretching one in place during export would show
    // up here as 720.
    EXPECT_EQ(verse->notes[1]->dur, 480);
}

TEST(MidiIOTest, ExportRangeShiftsNotesButNotTempos)
{
    auto pattern = std::make_shared<SingPatternInfo>(0, 7680);
    pattern->notes = {note(960, 480, 60, "a"), note(1920, 480, 62, "b"), note(4800, 480, 64, "c"),
        note(7000, 600, 65, "d")};
    const ProjectInfo info = project({singTrack("Lead", {pattern})});
    // The range takes in its start and leaves out its end. The note at 960 falls before it, 1920
    // becomes 0, 4800 becomes 2880, and the note starting exactly at 7000 is dropped.
    const auto files = MidiIO::composeMidi(info, 1920, 7000, 0, 0, ExportWithTracksMerged);
    ASSERT_EQ(files.size(), 1);
    const auto data = MidiIO::openMidi(files[0].first);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->notes[0].size(), 2);
    EXPECT_EQ(data->notes[0][0]->pos, 0);
    EXPECT_EQ(data->notes[0][1]->pos, 2880);
    EXPECT_TRUE(data->lyrics[0].isEmpty()); // no lyrics asked for
    // Shifted along with the notes it would be 1920.
    EXPECT_EQ(data->tempos[1]->pos, 3840);
}

// A merged export still gives one readable file when there is nothing to write, but without the
// project's tempos. A split export gives no file, and neither does a call that asks for lyrics
// without choosing a layout.
TEST(MidiIOTest, NothingToExport)
{
    const ProjectInfo info
        = project({std::make_shared<AudioTrackInfo>("#000"), singTrack("Empty", {})});
    const auto merged = MidiIO::composeMidi(info, 0, 1000, 0, 1, ExportWithTracksMerged);
    ASSERT_EQ(merged.size(), 1);
    const auto data = MidiIO::openMidi(merged[0].first);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->tempos.isEmpty());
    EXPECT_TRUE(data->notes.isEmpty());
    EXPECT_TRUE(MidiIO::composeMidi(info, 0, 1000, 0, 1, ExportWithTracksSplitted).isEmpty());
    EXPECT_TRUE(MidiIO::composeMidi(info, 0, 1000, 0, 1, ExportWithLyrics).isEmpty());
}

} // namespace
