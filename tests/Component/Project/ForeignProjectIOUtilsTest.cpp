/*
 * Covers the helpers that choose tracks and notes for export, name a track and turn lyrics into
 * written text. The filters and the naming are plain functions called on small hand-built tracks
 * and patterns. ExportLyrics instead keeps state between calls, so the lyrics of a sequence must
 * be passed to it in order.
 */
#include <gtest/gtest.h>

#include "Component/Project/ForeignProjectIOUtils.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Singer/EmptySinger.h"

namespace {

using namespace ForeignProjectIOUtils;

std::shared_ptr<SingPatternInfo> pattern(const QString &name)
{
    auto p = std::make_shared<SingPatternInfo>(0, 480);
    p->name = name;
    return p;
}

TEST(ForeignProjectIOUtilsTest, TrackFilter)
{
    auto track = std::make_shared<SingTrackInfo>("#fff", SingerMixInfo());
    // The track needs a pattern to be accepted at all; the last check removes it and expects a
    // refusal for an index that is within range.
    track->patterns = {pattern("")};
    // Both ends of the index range count as inside, so 2 to 2 selects exactly track 2.
    EXPECT_TRUE(exportTrackFilter(2, track, 2, 2));
    EXPECT_FALSE(exportTrackFilter(2, track, 0, 1));
    EXPECT_FALSE(exportTrackFilter(2, nullptr, 0, 5));
    track->patterns.clear();
    EXPECT_FALSE(exportTrackFilter(2, track, 0, 5));
}

TEST(ForeignProjectIOUtilsTest, NoteFilterNeedsTheWholeNoteInside)
{
    auto p = std::make_shared<SingPatternInfo>(1000, 2000);
    // The clip is measured from the pattern's start at 1000, so it covers the absolute ticks 1000
    // to 1480.
    p->clipPos = 0;
    p->clipDur = 480;
    auto note = [](int pos, int dur) {
        auto n = std::make_shared<SingNoteInfo>();
        n->pos = pos;
        n->dur = dur;
        return n;
    };
    // Note positions are relative to the pattern. This one lies at 1100 to 1150, before the range
    // starts at 1200; the next fills 1200 to 1480 exactly and passes; the third reaches 1500, past
    // the clip though still within 2000.
    EXPECT_FALSE(exportNoteFilter(p, note(100, 50), 1200, 2000));
    EXPECT_TRUE(exportNoteFilter(p, note(200, 280), 1200, 2000));
    EXPECT_FALSE(exportNoteFilter(p, note(300, 200), 1200, 2000));
}

TEST(ForeignProjectIOUtilsTest, TrackNames)
{
    auto track = std::make_shared<SingTrackInfo>("#fff", EmptySinger::defaultInfo());
    track->name = "Lead";
    EXPECT_EQ(getTrackExportName(track), "Lead");
    // Without a name of its own, a track with a single pattern takes the singer's name even though
    // the pattern has one. The pattern name is used once there are two.
    track->name.clear();
    track->patterns = {pattern("Verse")};
    EXPECT_EQ(getTrackExportName(track), EmptySinger::defaultName());
    track->patterns.append(pattern("Chorus"));
    EXPECT_EQ(getTrackExportName(track), "Verse");
    track->patterns = {pattern(""), pattern("")};
    track->singer.state = SingerState::Saved; // a saved mix without a name
    EXPECT_EQ(getTrackExportName(track), "Track");
}

TEST(ForeignProjectIOUtilsTest, AWordOverSeveralNotesIsWrittenAsTyped)
{
    const struct
    {
        // The two lists run in step, one written text for each lyric. In the second case
        // "beautiful#2" follows "beautiful#1" and becomes "+", while "li" begins a new word.
        // "sunny#2" has a fitting number after "happy#1" but another word, so it is written out.
        QStringList lyrics;
        QStringList written;
    } cases[] = {
        {{"happy#1", "happy#2"}, {"happy", "+"}},
        {{"la", "beautiful#1", "beautiful#2", "beautiful#3", "li"},
            {"la", "beautiful", "+", "+", "li"}},
        // The same word twice, and two words in a row.
        {{"happy#1", "happy#2", "happy#1", "happy#2"}, {"happy", "+", "happy", "+"}},
        {{"happy#1", "sunny#2"}, {"happy", "sunny"}},
        // "+" reads back only right after the syllable before it.
        {{"happy#1", "-", "happy#2"}, {"happy", "-", "happy"}},
        {{"happy#2", "happy#3"}, {"happy", "+"}},
        {{"happy#1", "happy#3"}, {"happy", "happy"}},
        // Anything but the notes' own "word#N" stays as it is.
        {{"-", "?", "啦", "a#b", "#1", "x#0", "x#01", "a#b#2", "x#"},
            {"-", "?", "啦", "a#b", "#1", "x#0", "x#01", "a#b#2", "x#"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lyrics.join(' ').toStdString());
        // A new object for each case, since the answer depends on the lyric before; a shared one
        // would carry the end of one case into the next.
        ExportLyrics lyrics;
        QStringList written;
        for (const QString &lyric : c.lyrics)
            written.append(lyrics.next(lyric));
        EXPECT_EQ(written, c.written);
    }
}

} // namespace
