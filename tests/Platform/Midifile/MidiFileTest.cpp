/*
 * Assembles MIDI file images from bytes, passes them through smf::MidiFile and compares events,
 * ticks and written bytes with values worked out by hand. Small helpers build the header and
 * chunks, and string streams stand in for files, so nothing touches the disk. Two constant images,
 * one of format 0 and one of format 1, serve the reading, round-trip and truncation tests. Other
 * tests build a file through the add functions or feed tables of malformed and unusual input.
 * Ticks are absolute after a read, and several tests switch to deltas and back, so the current
 * mode matters when ticks are compared.
 */
#include "Platform/Midifile/MidiFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Writes the 14 bytes of a header chunk, with track count and division as big-endian pairs: a
// division of 480 becomes 0x01, 0xE0. The count is not checked against the chunks that follow,
// which lets a test declare two tracks and supply one.
Bytes header(int format, int tracks, int division)
{
    return {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<std::uint8_t>(format),
        static_cast<std::uint8_t>(tracks >> 8), static_cast<std::uint8_t>(tracks),
        static_cast<std::uint8_t>(division >> 8), static_cast<std::uint8_t>(division)};
}

// Takes exactly four characters from tag, so it must point to at least that many. The length is
// always that of body; tests that need a wrong length spell out the chunk header themselves.
Bytes chunk(const char *tag, const Bytes &body)
{
    const auto size = static_cast<std::uint32_t>(body.size());
    Bytes out(tag, tag + 4);
    // Most significant byte first: a body of 300 bytes gives 0, 0, 1, 44, since each cast keeps
    // the low eight bits of the shifted size.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(size >> shift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Adds no end-of-track event; a body that needs one must carry it.
Bytes track(const Bytes &body)
{
    return chunk("MTrk", body);
}

// The string is built from a byte range, so zero bytes do not end it early. A failed read still
// returns an object, and callers have to look at status().
smf::MidiFile readBytes(const Bytes &bytes)
{
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    return smf::MidiFile(in);
}

// The file is written in whichever tick mode it is in. A failed write is recorded by EXPECT_TRUE
// and the function carries on, because the ASSERT macros cannot be used in a function that returns
// a value. Converting each char to uint8_t restores bytes from 0x80 up even where char is signed.
Bytes writeBytes(const smf::MidiFile &file)
{
    std::ostringstream out;
    EXPECT_TRUE(file.write(out));
    const std::string text = out.str();
    return Bytes(text.begin(), text.end());
}

// Type 0 at 96 ticks per quarter: name, 3/4, 120 bpm, two overlapping C4 notes, running
// status (a note-on with velocity 0 and a 0x80 run ending an E4 note).
const Bytes kType0 = cat({header(0, 1, 96),
    track({0x00, 0xFF, 0x03, 0x03, 'V', 'o', 'x', // tick 0 name
        0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8, // 0 time signature
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // 0 tempo 120
        0x00, 0x90, 0x3C, 0x64, // 0 C4 on
        0x00, 0xFF, 0x05, 0x02, 'l', 'a', // 0 lyric
        0x30, 0x90, 0x3C, 0x50, // 48 C4 on again
        0x30, 0x3C, 0x00, // 96 C4 off (running)
        0x00, 0x40, 0x64, // 96 E4 on (running)
        0x30, 0x80, 0x3C, 0x40, // 144 C4 off
        0x30, 0x40, 0x00, // 192 E4 off (running)
        0x00, 0xFF, 0x2F, 0x00})});

// Type 1 at 480 ticks per quarter: a conductor track with two tempos, and a note track with a
// UTF-8 lyric, a system-exclusive message, controllers, an unpaired note-on and channel 1
// reusing the key of channel 0; an unknown chunk between the tracks is skipped.
const Bytes kType1 = cat({header(1, 2, 480),
    track({0x00, 0xFF, 0x03, 0x04, 'S', 'o', 'n', 'g', // 0 name
        0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8, // 0 4/4
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // 0 120 bpm
        0x8F, 0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, // 1920 100 bpm
        0x00, 0xFF, 0x2F, 0x00}),
    chunk("XFIH", {1, 2}),
    track({0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd', // 0 name
        0x00, 0xF0, 0x03, 0x7E, 0x09, 0xF7, // 0 sysex
        0x00, 0xB0, 0x07, 0x64, // 0 volume
        0x00, 0xC0, 0x05, // 0 program
        0x00, 0x06, // 0 program (running)
        0x00, 0x90, 0x3C, 0x64, // 0 C4 on ch 0
        0x00, 0xFF, 0x05, 0x03, 0xE3, 0x81, 0x82, // 0 lyric "あ"
        0x78, 0x91, 0x3C, 0x64, // 120 C4 on ch 1
        0x83, 0x60, 0x80, 0x3C, 0x00, // 600 C4 off ch 0
        0x00, 0x90, 0x3E, 0x64, // 600 D4 on, no off
        0x00, 0x81, 0x3C, 0x00, // 600 C4 off ch 1
        0x00, 0xFF, 0x2F, 0x00})});

// A linked note reduced to plain values, so that a whole list of notes can be compared in one
// expectation.
struct NoteSeen
{
    int tick;
    int duration;
    int key;
    int channel;
    bool operator==(const NoteSeen &o) const
    {
        return tick == o.tick && duration == o.duration && key == o.key && channel == o.channel;
    }
};

// Needs linkNotePairs() to have run, otherwise the result is empty. Note-ons without a partner are
// left out, and a velocity of 0 counts as a note-off, so such an event starts no note.
std::vector<NoteSeen> pairedNotes(const smf::MidiEventList &events)
{
    std::vector<NoteSeen> notes;
    for (int i = 0; i < events.getEventCount(); ++i) {
        const smf::MidiEvent &e = events[i];
        if (e.isNoteOn() && e.getLinkedEvent())
            notes.push_back({e.getTick(), e.getTickDuration(), e.getKeyNumber(), e.getChannel()});
    }
    return notes;
}

// Returns the ticks as stored, which means absolute times or deltas depending on the file's
// current mode.
std::vector<int> ticksOf(const smf::MidiEventList &events)
{
    std::vector<int> ticks;
    for (int i = 0; i < events.getEventCount(); ++i)
        ticks.push_back(events[i].getTick());
    return ticks;
}

TEST(MidiFileTest, readsType0WithRunningStatusAndPairsOverlappingNotesInOrder)
{
    smf::MidiFile file = readBytes(kType0);
    ASSERT_TRUE(file.status());
    ASSERT_EQ(file.getTrackCount(), 1);
    EXPECT_EQ(file.getTicksPerQuarterNote(), 96);
    EXPECT_TRUE(file.isAbsoluteTicks());

    const smf::MidiEventList &events = file[0];
    // The end-of-track event is not kept.
    EXPECT_EQ(ticksOf(events), (std::vector<int> {0, 0, 0, 0, 0, 48, 96, 96, 144, 192}));
    EXPECT_TRUE(events[0].isTrackName());
    EXPECT_EQ(events[0].getMetaContent(), "Vox");
    EXPECT_TRUE(events[1].isTimeSignature());
    // The stored message omits the length byte 0x04 found in the image. The denominator is a power
    // of two: the 2 after the 3 stands for 4, hence 3/4.
    EXPECT_EQ(events[1].getBytes(), (Bytes {0xFF, 0x58, 3, 2, 24, 8}));
    ASSERT_TRUE(events[2].isTempo());
    // 0x07A120 is 500000 microseconds per quarter note, and 60000000 / 500000 = 120.
    EXPECT_DOUBLE_EQ(events[2].getTempoBPM(), 120.0);
    EXPECT_TRUE(events[4].isLyricText());
    EXPECT_EQ(events[4].getMetaContent(), "la");
    // Classification looks at the meaning while the bytes stay as read: the status remains 0x90.
    EXPECT_TRUE(events[6].isNoteOff()); // note-on with velocity 0
    EXPECT_EQ(events[6].getBytes(), (Bytes {0x90, 0x3C, 0x00}));
    // The image holds only 0x40, 0x00 after the delta; the reader fills in the status 0x80 carried
    // over from the event before.
    EXPECT_EQ(events[9].getBytes(), (Bytes {0x80, 0x40, 0x00}));

    // Three pairs, running from 0 to 96, 48 to 144 and 96 to 192, so each lasts 96 ticks. Matching
    // the latest open note first would give 48 and 144 for the two C4 notes instead.
    EXPECT_EQ(file.linkNotePairs(), 3);
    // The first C4 ends at the first C4 note-off, the second at the next.
    EXPECT_EQ(pairedNotes(events),
        (std::vector<NoteSeen> {{0, 96, 60, 0}, {48, 96, 60, 0}, {96, 96, 64, 0}}));
    EXPECT_EQ(events[3].getLinkedEvent(), &events[6]);
    EXPECT_EQ(events[6].getLinkedEvent(), &events[3]);
    // The duration can be asked of either end of a pair.
    EXPECT_EQ(events[6].getTickDuration(), 96);
}

TEST(MidiFileTest, readsType1TracksSkippingUnknownChunks)
{
    smf::MidiFile file = readBytes(kType1);
    ASSERT_TRUE(file.status());
    // The unknown chunk counts as no track, so both declared tracks are still found.
    ASSERT_EQ(file.getTrackCount(), 2);
    EXPECT_EQ(file.getTicksPerQuarterNote(), 480);

    const smf::MidiEventList &conductor = file[0];
    // The last delta, 0x8F 0x00, carries seven bits per byte: 15 * 128 + 0 = 1920.
    EXPECT_EQ(ticksOf(conductor), (std::vector<int> {0, 0, 0, 1920}));
    EXPECT_EQ(conductor[0].getMetaContent(), "Song");
    EXPECT_DOUBLE_EQ(conductor[2].getTempoBPM(), 120.0);
    ASSERT_TRUE(conductor[3].isTempo());
    // 0x0927C0 is 600000 microseconds per quarter note, which is 100 bpm.
    EXPECT_DOUBLE_EQ(conductor[3].getTempoBPM(), 100.0);

    const smf::MidiEventList &lead = file[1];
    EXPECT_EQ(ticksOf(lead), (std::vector<int> {0, 0, 0, 0, 0, 0, 0, 120, 600, 600, 600}));
    EXPECT_EQ(lead[0].getMetaContent(), "Lead");
    // A system-exclusive message keeps its 0xF0 and the closing 0xF7 but loses the length byte
    // 0x03.
    EXPECT_EQ(lead[1].getBytes(), (Bytes {0xF0, 0x7E, 0x09, 0xF7}));
    EXPECT_FALSE(lead[1].isMeta());
    EXPECT_EQ(lead[2].getBytes(), (Bytes {0xB0, 0x07, 0x64}));
    EXPECT_EQ(lead[3].getBytes(), (Bytes {0xC0, 0x05}));
    // A running program change takes one data byte, so the lone 0x06 becomes a full message of its
    // own.
    EXPECT_EQ(lead[4].getBytes(), (Bytes {0xC0, 0x06}));
    EXPECT_TRUE(lead[6].isLyricText());
    EXPECT_EQ(lead[6].getMetaContent(), "\xE3\x81\x82");

    // The channel 0 note runs from 0 to 600. The one on channel 1 starts at 120 and ends after a
    // delta of 0x83 0x60, 3 * 128 + 96 = 480, so also at 600. Pairing by key alone would mix the
    // two.
    EXPECT_EQ(file.linkNotePairs(), 2);
    // Channels pair separately; the D4 without a note-off stays unlinked.
    EXPECT_EQ(pairedNotes(lead), (std::vector<NoteSeen> {{0, 600, 60, 0}, {120, 480, 60, 1}}));
    EXPECT_TRUE(lead[9].isNoteOn());
    EXPECT_EQ(lead[9].getLinkedEvent(), nullptr);
    EXPECT_EQ(lead[9].getTickDuration(), 0);
}

TEST(MidiFileTest, writesDeltaTimesInTickOrderWithEndOfTrack)
{
    // Built the way an exporter does: notes in absolute ticks, sorted, then the tempo map
    // and time signature appended to the conductor track after sorting.
    smf::MidiFile file;
    file.setTicksPerQuarterNote(480);
    file.makeAbsoluteTicks();
    const int lead = file.addTrack();
    // A new file already owns track 0, which serves as the conductor track here, so the first
    // added track is number 1.
    ASSERT_EQ(lead, 1);
    file.addTrackName(lead, 0, "Lead");
    file.addNoteOn(lead, 480, 0, 62, 100);
    file.addNoteOff(lead, 960, 0, 62);
    file.addLyric(lead, 480, "li");
    file.addNoteOn(lead, 0, 0, 60, 100);
    file.addNoteOff(lead, 480, 0, 60);
    file.addLyric(lead, 0, "la");
    file.sortTracks();
    file.addTempo(0, 0, 120.0);
    file.addTempo(0, 1920, 100.0);
    file.addTimeSignature(0, 0, 3, 4, 24, 8);
    // The conductor track holds ticks 0, 1920 and 0 in that order, so its last delta is negative.
    // The writer must still bring the time signature ahead of the second tempo.
    file.makeDeltaTicks();

    // Events on the same tick keep the order in which they were added: at 480 the D4 note-on, the
    // lyric, then the C4 note-off. Every channel message carries its own status byte, even the
    // second of two note-offs in a row, and a note-off added without a velocity gets 0x40.
    const Bytes expected = cat({header(1, 2, 480),
        track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, // 0 tempo 120
            0x00, 0xFF, 0x58, 0x04, 3, 2, 24, 8, // 0 time signature 3/4
            0x8F, 0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0, // 1920 tempo 100
            0x00, 0xFF, 0x2F, 0x00}),
        track({0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd', // 0 name
            0x00, 0x90, 0x3C, 0x64, // 0 C4 on
            0x00, 0xFF, 0x05, 0x02, 'l', 'a', // 0 lyric
            0x83, 0x60, 0x90, 0x3E, 0x64, // 480 D4 on
            0x00, 0xFF, 0x05, 0x02, 'l', 'i', // 480 lyric
            0x00, 0x80, 0x3C, 0x40, // 480 C4 off
            0x83, 0x60, 0x80, 0x3E, 0x40, // 960 D4 off
            0x00, 0xFF, 0x2F, 0x00})});
    EXPECT_EQ(writeBytes(file), expected);
}

TEST(MidiFileTest, newFileWritesOneEmptyTrack)
{
    smf::MidiFile file;
    EXPECT_TRUE(file.status());
    EXPECT_EQ(file.getTrackCount(), 1);
    // The 480 ticks per quarter note are the default, and the writer supplies the end-of-track
    // event, as the track itself has none.
    EXPECT_EQ(writeBytes(file), cat({header(1, 1, 480), track({0x00, 0xFF, 0x2F, 0x00})}));
}

TEST(MidiFileTest, readsBackWhatItWrites)
{
    for (const Bytes &fixture : {kType0, kType1}) {
        smf::MidiFile original = readBytes(fixture);
        ASSERT_TRUE(original.status());
        // Writing happens in delta mode. The original is turned back afterwards because the second
        // file is read into absolute ticks, and the loop below compares the two directly.
        original.makeDeltaTicks();
        const Bytes written = writeBytes(original);
        original.makeAbsoluteTicks();

        smf::MidiFile again = readBytes(written);
        ASSERT_TRUE(again.status());
        EXPECT_EQ(again.getTicksPerQuarterNote(), original.getTicksPerQuarterNote());
        ASSERT_EQ(again.getTrackCount(), original.getTrackCount());
        for (int t = 0; t < again.getTrackCount(); ++t) {
            // Has to stop the test on a mismatch, since the loop indexes both tracks with the same
            // i.
            ASSERT_EQ(again[t].getEventCount(), original[t].getEventCount());
            for (int i = 0; i < again[t].getEventCount(); ++i) {
                EXPECT_EQ(again[t][i].getTick(), original[t][i].getTick());
                EXPECT_EQ(again[t][i].getBytes(), original[t][i].getBytes());
            }
        }
        // Writing what was read gives the same bytes again.
        again.makeDeltaTicks();
        // The comparison is with the first output and not with the fixture: writing spells out
        // running status and drops the unknown chunk, so the bytes differ from the input once and
        // must stay stable from then on.
        EXPECT_EQ(writeBytes(again), written);
    }
}

TEST(MidiFileTest, keepsTheTrackLengthOfAnEndOfTrackEvent)
{
    smf::MidiFile file;
    // An explicitly stored end-of-track event sets the length of the track. It lies at 960 and is
    // stored before the note, yet is written last, with the delta 0x87 0x40 (7 * 128 + 64 = 960),
    // and no second one is added.
    file[0].append(960, {0xFF, 0x2F});
    file.addNoteOn(0, 0, 0, 60, 90);
    EXPECT_EQ(writeBytes(file),
        cat({header(1, 1, 480), track({0x00, 0x90, 0x3C, 0x5A, 0x87, 0x40, 0xFF, 0x2F, 0x00})}));
}

TEST(MidiFileTest, sortsAndConvertsTicksInEitherMode)
{
    smf::MidiFile file;
    file.addNoteOn(0, 300, 0, 60, 1);
    file.addNoteOn(0, 100, 0, 61, 1);
    file.addNoteOn(0, 300, 0, 62, 1);
    file.makeDeltaTicks();
    // Converting does not sort, so going from 300 back to 100 gives -200.
    EXPECT_EQ(ticksOf(file[0]), (std::vector<int> {300, -200, 200}));
    file.sortTracks();
    EXPECT_FALSE(file.isAbsoluteTicks());
    // Sorting in delta mode goes by the time each event really falls on, 100, 300, 300, and stores
    // deltas again. Sorting the raw deltas would put -200 first.
    EXPECT_EQ(ticksOf(file[0]), (std::vector<int> {100, 200, 0}));
    file.makeAbsoluteTicks();
    EXPECT_EQ(ticksOf(file[0]), (std::vector<int> {100, 300, 300}));
    EXPECT_EQ(file[0][1].getKeyNumber(), 60); // same tick: stored order kept
    EXPECT_EQ(file[0][2].getKeyNumber(), 62);
}

TEST(MidiFileTest, addFunctionsStoreValidMessages)
{
    // The lambdas below capture nothing, which is what lets them convert to the plain function
    // pointer in add. The expected bytes leave out the length of a meta event, as getBytes() does.
    struct Case
    {
        const char *what;
        smf::MidiEvent *(*add)(smf::MidiFile &);
        Bytes bytes;
    };
    // Out-of-range values are brought into range, not refused. A tempo is held in 24 bits, so it
    // ends at 0xFFFFFF for the slowest and 1 for the fastest. For 6/8 the bottom is stored as 3,
    // because 2 to the power of 3 is 8; a bottom of 6 is no power of two and falls back to 2, a
    // quarter. Channel 20 becomes 15, key 200 becomes 127 and velocity -3 becomes 0.
    const Case cases[] = {
        {"tempo 120", [](smf::MidiFile &f) { return f.addTempo(0, 0, 120.0); },
            {0xFF, 0x51, 0x07, 0xA1, 0x20}},
        {"tempo 0 gives the default", [](smf::MidiFile &f) { return f.addTempo(0, 0, 0.0); },
            {0xFF, 0x51, 0x07, 0xA1, 0x20}},
        {"tiny tempo is the slowest", [](smf::MidiFile &f) { return f.addTempo(0, 0, 1e-9); },
            {0xFF, 0x51, 0xFF, 0xFF, 0xFF}},
        {"huge tempo is the fastest", [](smf::MidiFile &f) { return f.addTempo(0, 0, 1e12); },
            {0xFF, 0x51, 0x00, 0x00, 0x01}},
        {"6/8", [](smf::MidiFile &f) { return f.addTimeSignature(0, 0, 6, 8, 36, 8); },
            {0xFF, 0x58, 6, 3, 36, 8}},
        {"bottom not a power of two",
            [](smf::MidiFile &f) { return f.addTimeSignature(0, 0, 5, 6); },
            {0xFF, 0x58, 5, 2, 24, 8}},
        {"note values clamped", [](smf::MidiFile &f) { return f.addNoteOn(0, 0, 20, 200, -3); },
            {0x9F, 0x7F, 0x00}},
        {"note-off", [](smf::MidiFile &f) { return f.addNoteOff(0, 0, 2, 64); },
            {0x82, 0x40, 0x40}},
        {"lyric", [](smf::MidiFile &f) { return f.addLyric(0, 0, "\xE3\x81\x82"); },
            {0xFF, 0x05, 0xE3, 0x81, 0x82}},
    };
    for (const Case &c : cases) {
        // A fresh file for each case makes the count of 1 below prove that exactly one event was
        // added. The returned pointer refers to an event inside this file.
        smf::MidiFile file;
        smf::MidiEvent *event = c.add(file);
        ASSERT_NE(event, nullptr) << c.what;
        EXPECT_EQ(event->getBytes(), c.bytes) << c.what;
        EXPECT_EQ(file[0].getEventCount(), 1) << c.what;
    }

    // What is added is recognised as such.
    smf::MidiFile file;
    EXPECT_DOUBLE_EQ(file.addTempo(0, 0, 100.0)->getTempoBPM(), 100.0);
    EXPECT_TRUE(file.addTimeSignature(0, 0, 4, 4)->isTimeSignature());
    EXPECT_TRUE(file.addLyric(0, 0, "la")->isLyricText());
    EXPECT_EQ(file.addTrackName(0, 0, "Lead")->getMetaContent(), "Lead");
    EXPECT_TRUE(file.addNoteOn(0, 0, 3, 60, 1)->isNoteOn());
    EXPECT_TRUE(file.addNoteOff(0, 0, 3, 60)->isNoteOff());
    // The note-on and note-off share tick 0, channel 3 and key 60, and still form a pair.
    EXPECT_EQ(file.linkNotePairs(), 1);
    // A track number outside the file gives a null pointer and creates nothing. The counts below
    // confirm it: still one track, with the six events added above.
    EXPECT_EQ(file.addNoteOn(1, 0, 0, 60, 100), nullptr);
    EXPECT_EQ(file.addLyric(-1, 0, "x"), nullptr);
    EXPECT_EQ(file.getTrackCount(), 1);
    EXPECT_EQ(file[0].getEventCount(), 6);
}

TEST(MidiFileTest, refusesMalformedData)
{
    const Bytes eot {0x00, 0xFF, 0x2F, 0x00};
    Bytes pastIntTicks;
    // Each round adds the largest four-byte delta, 268435455, and an empty text event. Eight
    // rounds reach 2147483640, which still fits a 32-bit int; the ninth goes past 2147483647.
    for (int i = 0; i < 9; ++i)
        pastIntTicks.insert(pastIntTicks.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});

    struct Case
    {
        const char *what;
        Bytes bytes;
    };
    // Several tracks here have no end-of-track event. That alone is accepted, as
    // acceptsHarmlessDeviations shows, so those rows must fail for the reason they name. The
    // division 0xE728 has its top bit set, which marks time-code units instead of ticks per
    // quarter note. Variable-length numbers may take four bytes at most, hence the rows with five.
    const Case cases[] = {
        {"empty", {}},
        {"not a MIDI file", cat({{'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}, track(eot)})},
        {"header too short", cat({{'M', 'T', 'h', 'd', 0, 0, 0, 5, 0, 1, 0, 1, 0}, track(eot)})},
        {"header truncated", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}},
        {"header length beyond the data",
            {'M', 'T', 'h', 'd', 0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 0, 0, 0, 96}},
        {"format 2", cat({header(2, 1, 96), track(eot)})},
        {"format 7", cat({header(7, 1, 96), track(eot)})},
        {"division 0", cat({header(1, 1, 0), track(eot)})},
        {"time-code division", cat({header(1, 1, 0xE728), track(eot)})},
        {"fewer tracks than declared", cat({header(1, 2, 96), track(eot)})},
        {"chunk header truncated", cat({header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0}})},
        {"chunk longer than the data",
            cat({header(0, 1, 96), {'M', 'T', 'r', 'k', 0, 0, 0, 9}, eot})},
        {"chunk length absurd",
            cat({header(0, 1, 96), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF}, eot})},
        {"unknown chunk longer than the data",
            cat({header(0, 1, 96), {'J', 'U', 'N', 'K', 0, 0, 1, 0}})},
        {"delta of five bytes",
            cat({header(0, 1, 96), track({0x80, 0x80, 0x80, 0x80, 0x00, 0xC0, 0x01})})},
        {"delta cut off", cat({header(0, 1, 96), track({0x00, 0xC0, 0x01, 0x81})})},
        {"status missing", cat({header(0, 1, 96), track({0x00})})},
        {"meta type missing", cat({header(0, 1, 96), track({0x00, 0xFF})})},
        {"meta longer than the chunk",
            cat({header(0, 1, 96), track({0x00, 0xFF, 0x05, 0x7F, 'a'})})},
        {"meta length absurd",
            cat({header(0, 1, 96), track({0x00, 0xFF, 0x05, 0xFF, 0xFF, 0xFF, 0x7F})})},
        {"meta length of five bytes",
            cat({header(0, 1, 96), track({0x00, 0xFF, 0x05, 0x80, 0x80, 0x80, 0x80, 0x00})})},
        {"sysex longer than the chunk",
            cat({header(0, 1, 96), track({0x00, 0xF0, 0x05, 0x7E, 0xF7})})},
        {"data without a status", cat({header(0, 1, 96), track({0x00, 0x3C, 0x64})})},
        {"running status after a meta event",
            cat({header(0, 1, 96),
                track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xFF, 0x05, 0x00, 0x00, 0x3C, 0x00})})},
        {"running status after a sysex event",
            cat({header(0, 1, 96),
                track({0x00, 0x90, 0x3C, 0x64, 0x00, 0xF0, 0x01, 0xF7, 0x00, 0x3C, 0x00})})},
        {"channel message cut off", cat({header(0, 1, 96), track({0x00, 0x90, 0x3C})})},
        {"status byte as data",
            cat({header(0, 1, 96), track({0x00, 0x90, 0x3C, 0x90, 0x3C, 0x00})})},
        {"real-time message", cat({header(0, 1, 96), track({0x00, 0xF8})})},
        {"song position message", cat({header(0, 1, 96), track({0x00, 0xF2, 0x00, 0x00})})},
        {"ticks beyond int", cat({header(0, 1, 96), track(pastIntTicks)})},
    };
    for (const Case &c : cases) {
        smf::MidiFile file = readBytes(c.bytes);
        EXPECT_FALSE(file.status()) << c.what;
        // Tracks read before the error must not remain.
        EXPECT_EQ(file.getTrackCount(), 0) << c.what;
    }
}

TEST(MidiFileTest, refusesAFileCutAtAnyByte)
{
    for (const Bytes &fixture : {kType0, kType1}) {
        // Stops one byte short of the full size, because the complete image is valid. Even the
        // loss of the last byte is noticed, since the final chunk then declares more than is left.
        for (std::size_t size = 0; size < fixture.size(); ++size)
            EXPECT_FALSE(readBytes(Bytes(fixture.begin(), fixture.begin() + size)).status())
                << "cut at " << size;
    }
}

TEST(MidiFileTest, acceptsHarmlessDeviations)
{
    struct Case
    {
        const char *what;
        Bytes bytes;
        int tracks;
        int events;
    };
    // The end-of-track event is not stored, which is why the second row expects no events. The
    // longer header declares 8 bytes, and the reader has to skip the two extra ones to find the
    // track.
    const Case cases[] = {
        {"track without end-of-track", cat({header(0, 1, 96), track({0x00, 0xC0, 0x01})}), 1, 1},
        {"bytes after end-of-track in the chunk",
            cat({header(0, 1, 96), track({0x00, 0xFF, 0x2F, 0x00, 0x12, 0x34})}), 1, 0},
        {"longer header",
            cat({{'M', 'T', 'h', 'd', 0, 0, 0, 8, 0, 0, 0, 1, 0, 96, 7, 7},
                track({0x00, 0xC0, 0x01})}),
            1, 1},
        {"no tracks", header(1, 0, 96), 0, 0},
        {"bytes after the last track",
            cat({header(0, 1, 96), track({0x00, 0xC0, 0x01}), {0xDE, 0xAD}}), 1, 1},
    };
    for (const Case &c : cases) {
        smf::MidiFile file = readBytes(c.bytes);
        EXPECT_TRUE(file.status()) << c.what;
        ASSERT_EQ(file.getTrackCount(), c.tracks) << c.what;
        // A file without tracks has no element 0 to look at.
        if (c.tracks > 0) {
            EXPECT_EQ(file[0].getEventCount(), c.events) << c.what;
        }
    }
}

TEST(MidiFileTest, failedReadClearsAnEarlierFile)
{
    smf::MidiFile file = readBytes(kType1);
    ASSERT_TRUE(file.status());
    // Cutting five bytes damages only the last track. The first one is intact, so an empty result
    // shows that a late failure discards everything.
    std::istringstream broken(std::string(kType1.begin(), kType1.end() - 5));
    EXPECT_FALSE(file.read(broken));
    EXPECT_FALSE(file.status());
    EXPECT_EQ(file.getTrackCount(), 0);
    std::istringstream good(std::string(kType0.begin(), kType0.end()));
    EXPECT_TRUE(file.read(good));
    // 96 instead of the 480 of the first file shows that the object can be used again after a
    // failure.
    EXPECT_EQ(file.getTicksPerQuarterNote(), 96);
}

TEST(MidiFileTest, refusesToWriteWhatTheFormatCannotHold)
{
    struct Case
    {
        const char *what;
        void (*build)(smf::MidiFile &);
    };
    const Case cases[] = {
        {"empty message", [](smf::MidiFile &f) { f[0].append(0, {}); }},
        {"channel message too short",
            [](smf::MidiFile &f) {
                // A note-on needs two data bytes.
                f[0].append(0, {0x90, 0x3C});
            }},
        {"program change too long",
            [](smf::MidiFile &f) {
                // A program change takes a single data byte.
                f[0].append(0, {0xC0, 0x01, 0x02});
            }},
        {"data byte with the high bit",
            [](smf::MidiFile &f) {
                // Data bytes end at 0x7F; 0x80 would be read back as a status.
                f[0].append(0, {0x90, 0x3C, 0x80});
            }},
        {"data without a status",
            [](smf::MidiFile &f) {
                // The first byte is below 0x80, so the message has no status, and the writer does
                // not borrow one from an earlier event.
                f[0].append(0, {0x3C, 0x40});
            }},
        {"real-time message", [](smf::MidiFile &f) { f[0].append(0, {0xF8}); }},
        {"meta without type", [](smf::MidiFile &f) { f[0].append(0, {0xFF}); }},
        {"delta beyond four bytes",
            [](smf::MidiFile &f) {
                f.addNoteOn(0, 0, 0, 60, 1);
                // 0x10000000 is one more than 0x0FFFFFFF, the largest value that four bytes of
                // seven bits can hold.
                f.addNoteOff(0, 0x10000000, 0, 60);
            }},
    };
    for (const Case &c : cases) {
        smf::MidiFile file;
        // A valid event comes first, so a writer that sent out data before checking the whole file
        // would leave bytes in the stream.
        file.addTrackName(0, 0, "kept out");
        c.build(file);
        std::ostringstream out;
        EXPECT_FALSE(file.write(out)) << c.what;
        EXPECT_TRUE(out.str().empty()) << c.what;
    }

    smf::MidiFile file;
    std::ostringstream failing;
    failing.setstate(std::ios::badbit);
    // The file itself is valid here, so the refusal has to come from the state of the stream.
    EXPECT_FALSE(file.write(failing));
}

TEST(MidiFileTest, writesNegativeTicksAtZero)
{
    smf::MidiFile file;
    file.addNoteOn(0, 10, 0, 60, 1);
    file.addNoteOff(0, -5, 0, 60);
    // The tick -5 is raised to 0 and the note-off goes first. The note-on then follows after 0x0A,
    // 10 ticks, and not after 15.
    EXPECT_EQ(writeBytes(file),
        cat({header(1, 1, 480),
            track({0x00, 0x80, 0x3C, 0x40, 0x0A, 0x90, 0x3C, 0x01, 0x00, 0xFF, 0x2F, 0x00})}));
}

} // namespace
