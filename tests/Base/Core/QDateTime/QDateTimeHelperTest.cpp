#include <gtest/gtest.h>

#include <QTimeZone>

#include <ctime>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/QDateTime/UtcClock.h"

namespace {

// Runs the body under another local time zone and restores the previous one.
class LocalZone
{
public:
    explicit LocalZone(const char *zone)
        : m_hadZone(qEnvironmentVariableIsSet("TZ"))
        , m_previous(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_hadZone)
            qputenv("TZ", m_previous);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone;
    QByteArray m_previous;
};

TEST(QDateTimeHelperTest, ServerStringIsTakenAsUtc)
{
    for (const char *zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        LocalZone local(zone);
        const QDateTime time = QDateTimeHelper::utcDateTimeOfServerString("2024-03-01T08:30:00");
        EXPECT_EQ(time.timeSpec(), Qt::UTC) << zone;
        EXPECT_EQ(time.date(), QDate(2024, 3, 1)) << zone;
        EXPECT_EQ(time.time(), QTime(8, 30, 0)) << zone;
        EXPECT_EQ(time.toMSecsSinceEpoch(), 1709281800000LL) << zone;
    }
}

TEST(QDateTimeHelperTest, ServerStringInALocalDaylightSavingGapKeepsItsTime)
{
    // 02:30 on 31 March 2024 does not exist in Berlin's local time.
    LocalZone local("Europe/Berlin");
    const QDateTime time = QDateTimeHelper::utcDateTimeOfServerString("2024-03-31T02:30:00");
    ASSERT_TRUE(time.isValid());
    EXPECT_EQ(time.time(), QTime(2, 30, 0));
    EXPECT_EQ(time.date(), QDate(2024, 3, 31));
    EXPECT_EQ(time.timeSpec(), Qt::UTC);
}

TEST(QDateTimeHelperTest, MalformedServerStringIsInvalid)
{
    for (const char *text : {"", "2024-03-01", "2024-03-01 08:30:00", "2024-13-01T08:30:00",
             "2024-03-01T25:00:00", "2024-03-01T08:30:00T"})
        EXPECT_FALSE(QDateTimeHelper::utcDateTimeOfServerString(text).isValid()) << text;
}

TEST(QDateTimeHelperTest, ServerTimeStampIsUtc)
{
    const QDateTime time = QDateTimeHelper::utcDateTimeOfServerTimeStamp(1709281800123LL);
    EXPECT_EQ(time.timeSpec(), Qt::UTC);
    EXPECT_EQ(time.date(), QDate(2024, 3, 1));
    EXPECT_EQ(time.time(), QTime(8, 30, 0, 123));
}

TEST(QDateTimeHelperTest, ClockTextFromSeconds)
{
    const struct
    {
        int secs;
        const char *text;
    } cases[] = {
        {3725, "01:02:05"},
        {0, "00:00:00"},
        {59, "00:00:59"},
        {36000, "10:00:00"},
        {360000, "100:00:00"},
        {-5, "00:00:-5"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QDateTimeHelper::toHhMmSsFromSecs(c.secs), c.text) << c.secs;
}

TEST(QDateTimeHelperTest, ClockTextFromMilliseconds)
{
    const struct
    {
        int msecs;
        const char *text;
    } cases[] = {
        {61005, "01:01.005"},
        {0, "00:00.000"},
        {999, "00:00.999"},
        {((60 + 2) * 60 + 3) * 1000 + 456, "62:03.456"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QDateTimeHelper::toMmSsMsFromMsecs(c.msecs), c.text) << c.msecs;
}

TEST(QDateTimeHelperTest, TimeStampsReadTheClock)
{
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const qint64 msecs = QDateTimeHelper::timeStampInMsecs();
    const qint32 secs = QDateTimeHelper::timeStampInSeconds();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(msecs, before);
    EXPECT_LE(msecs, after);
    EXPECT_GE(secs, before / 1000);
    EXPECT_LE(secs, after / 1000);
}

TEST(QDateTimeHelperTest, TimestampTextReadsBackToTheSameLocalTime)
{
    EXPECT_EQ(QDateTimeHelper::timestampFormatStr(), "yyyy_MM_dd_hh_mm_ss_zzz");
    EXPECT_EQ(&QDateTimeHelper::timestampFormatStr(), &QDateTimeHelper::timestampFormatStr());

    const QDateTime before = QDateTime::currentDateTime();
    const QString text = QDateTimeHelper::constructCurrTimestampStr();
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_EQ(text.size(), 23);
    const QDateTime parsed = QDateTimeHelper::parseTimestampStr(text);
    ASSERT_TRUE(parsed.isValid()) << text.toStdString();
    EXPECT_EQ(parsed.timeSpec(), Qt::LocalTime);
    EXPECT_GE(parsed, before);
    EXPECT_LE(parsed, after);
    EXPECT_EQ(parsed.toString("yyyy_MM_dd_hh_mm_ss_zzz"), text);

    EXPECT_EQ(QDateTimeHelper::parseTimestampStr("2024_03_01_08_30_00_045"),
        QDateTime(QDate(2024, 3, 1), QTime(8, 30, 0, 45)));
    EXPECT_FALSE(QDateTimeHelper::parseTimestampStr("2024-03-01").isValid());
}

TEST(QDateTimeHelperTest, ServerTimeAheadIsMeasuredToTheMillisecond)
{
    const QDateTime now = QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC);
    struct Case
    {
        const char *name;
        qint64 clockAheadMs;
        QString serverTime;
        bool ahead;
    } cases[] = {
        {"exactly the margin", 0, "2026-12-17T10:10:00", true},
        {"400 ms short of it", 400, "2026-12-17T10:10:00", false},
        {"a second short", 0, "2026-12-17T10:09:59", false},
        {"empty", 0, "", false},
        {"unreadable", 0, "soon", false},
    };
    for (const Case &c : cases) {
        UtcClock::pin(now.addMSecs(c.clockAheadMs));
        EXPECT_EQ(QDateTimeHelper::serverTimeIsSecsAhead(c.serverTime, 600), c.ahead) << c.name;
    }
    UtcClock::unpin();
}

} // namespace
