/*
 * Feeds small JSON documents to AcapellaConvertResult and checks the pattern that info() builds:
 * its length, position and notes, or the error when it refuses. The two time converters fix the
 * tempo, so expected ticks can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "Component/Project/SingPatternInfo.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertResult.h"

namespace {

// 120 bpm: 960 ticks a second.
double toTick(double timeSec)
{
    return timeSec * 960.0;
}
double toTime(double tick)
{
    return tick / 960.0;
}

// Text that is not valid JSON turns into an empty object here, so a slip in a test document would
// look like a result without notes.
AcapellaConvertResult result(const QByteArray &json)
{
    return AcapellaConvertResult(QJsonDocument::fromJson(json).object());
}

} // namespace

TEST(AcapellaConvertResultTest, PatternLengthFollowsTheGivenLengthOrTheLastNote)
{
    struct Case
    {
        const char *name;
        QByteArray json;
        int givenLength;
        int expectedLength;
        qsizetype notes;
    };
    // 1.0416666666666667 s times 960 is tick 1000.
    const QByteArray endsAt1000
        = R"({"notes":[{"start_time":0.5,"end_time":1.0416666666666667,"pitch":60}]})";
    const QByteArray endsAt960 = R"({"notes":[{"start_time":0.5,"end_time":1.0,"pitch":60}]})";
    // With no given length, both 1000 and 960 lead to 1440, the next multiple of 480 after the
    // end; a note that ends exactly on a multiple still gets 480 more. Without notes the length is
    // 1920, and a given length is taken as it is.
    const Case cases[] = {
        {"no notes", "{}", 0, 1920, 0},
        {"notes not an array", R"({"notes":{}})", 0, 1920, 0},
        {"last note ends at tick 1000", endsAt1000, 0, 1440, 1},
        {"last note ends at tick 960", endsAt960, 0, 1440, 1},
        {"given length", endsAt1000, 5000, 5000, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        // A null pointer means refusal, with the reason in error, so it is checked before use.
        const std::shared_ptr<SingPatternInfo> info
            = result(c.json).info(toTick, toTime, c.givenLength, &error);
        ASSERT_TRUE(info) << error.toStdString();
        EXPECT_EQ(info->dur, c.expectedLength);
        EXPECT_EQ(info->clipDur, c.expectedLength);
        EXPECT_EQ(info->pos, 0);
        EXPECT_EQ(info->clipPos, 0);
        EXPECT_TRUE(info->name.isEmpty());
        EXPECT_EQ(info->notes.size(), c.notes);
    }
}

// What the job leaves when the user chose not to apply the sung pitch: a user curve with no
// values and a hop time of 0 must not make the document unreadable.
TEST(AcapellaConvertResultTest, SkippedPitchAnalysisStillGivesThePattern)
{
    // An end_index of -1 is what an inclusive range over no values comes to.
    const AcapellaConvertResult skipped = result(R"({
        "notes":[{"start_time":0,"end_time":0.5,"pitch":62,"syllable":"la","language":"en"}],
        "piece_params":{"pitch":{"user":{"start_time":0,"hop_time":0,"values":[],
            "enable_intervals":[{"start_index":0,"end_index":-1}]}}}})");
    QString error;
    const std::shared_ptr<SingPatternInfo> info = skipped.info(toTick, toTime, 0, &error);
    ASSERT_TRUE(info) << error.toStdString();
    ASSERT_EQ(info->notes.size(), 1);
    EXPECT_EQ(info->notes.first()->pitch, 62);
    // 0.5 s at 960 ticks a second.
    EXPECT_EQ(info->notes.first()->dur, 480);
}

TEST(AcapellaConvertResultTest, RefusedDocumentGivesNoPatternAndTheReason)
{
    // A negative hop time is refused, unlike the 0 with an empty curve above.
    const AcapellaConvertResult bad = result(R"({"notes":[{"start_time":0,"end_time":1,"pitch":60}],
        "piece_params":{"pitch":{"user":{"start_time":0,"hop_time":-1,"values":[60,61]}}}})");
    QString error;
    EXPECT_FALSE(bad.info(toTick, toTime, 0, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(AcapellaConvertResult().isEmpty());
}
