/*
 * Checks which past runs the feedback dialog offers for sending, and how the time in a log's name
 * is read. The list tests pin the clock, put log files with chosen names and modification times
 * into a fresh home, and only then build the dialog, whose lists are read straight after
 * construction. A run's start comes from the file name and its end from the modification time. The
 * parser test needs neither clock nor files and runs a table of texts through the static function.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/DataManagement/FileManager.h"
#include "Feature/Feedback/Widgets/FeedbackDialog.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Seconds are left at zero, so a result read to the minute can be compared for equality.
QDateTime local(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::LocalTime);
}

class FeedbackLogListTest : public TempHomeTest
{
protected:
    // With noon of 8 August as now, the week reaches back to noon of 1 August, the exact start of
    // one case below.
    void SetUp() override { UtcClock::pin(local(2022, 8, 8, 12, 0)); }
    void TearDown() override { UtcClock::unpin(); }

    // The time is set after the content, because writing would move it to the real present. A
    // failed ASSERT leaves only this helper, not the calling test.
    void writeLog(const QString &name, const QDateTime &modified)
    {
        const QString path = FileManager::getLogFolderPath() + "/" + name;
        ASSERT_TRUE(qovtest::writeFile(path, "log lines"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
};

TEST_F(FeedbackLogListTest, OffersRunsThatStartedWithinAWeekNewestFirst)
{
    // The start decides, not the last write: the run of 31 July was written to an hour before the
    // pinned now and is still left out.
    const struct
    {
        const char *name;
        QDateTime modified;
        const char *period; // null: not offered
    } cases[] = {
        {"qovlog-2022_08_02_13_12_05_123.qovlog", local(2022, 8, 3, 0, 45), //
            "2022.08.02-13:12 至 2022.08.03-00:45"},
        {"qovlog-2022_08_02_12_00_00_000.qovlog", local(2022, 8, 2, 18, 0), // 6 days ago
            "2022.08.02-12:00 至 2022.08.02-18:00"},
        {"qovlog-2022_08_01_12_00_00_000.qovlog", local(2022, 8, 1, 13, 0), // exactly 7 days
            "2022.08.01-12:00 至 2022.08.01-13:00"},
        {"qovlog-2022_07_31_12_00_00_000.qovlog", local(2022, 8, 8, 11, 0), nullptr}, // 8 days
        {"qovlog-2022_08_05_25_10_00_000.qovlog", local(2022, 8, 5, 1, 0), // hour 25: midnight
            "2022.08.05-00:00 至 2022.08.05-01:00"},
        {"qovlog-2022_13_05_10_10_00_000.qovlog", local(2022, 8, 5, 11, 0), nullptr}, // month 13
        {"qovlog-2022_08_06_10.qovlog", local(2022, 8, 6, 11, 0), nullptr}, // four parts
        {"qovlog-2022_08_07_09_30_00_000.txt", local(2022, 8, 7, 10, 0), // ".txt" in log form
            "2022.08.07-09:30 至 2022.08.07-10:00"},
        {"qovlog-2022_08_07_11_00_00_000.log", local(2022, 8, 7, 12, 0), nullptr}, // no filter
    };
    for (const auto &c : cases)
        writeLog(c.name, c.modified);

    auto dialog = std::make_unique<FeedbackDialog>();

    const QString folder = FileManager::getLogFolderPath();
    QStringList periods;
    QStringList paths;
    // Names sort in the order of their start times.
    for (const auto &c : cases) {
        if (c.period) {
            periods << QString::fromUtf8(c.period);
            paths << folder + "/" + c.name;
        }
    }
    // Descending order puts the newest first. Both lists are sorted separately but stay in step,
    // since a period's text also begins with its start.
    std::sort(paths.begin(), paths.end(), std::greater<>());
    std::sort(periods.begin(), periods.end(), std::greater<>());
    EXPECT_EQ(dialog->logPeriodTexts(), periods);
    EXPECT_EQ(dialog->logFilePaths(), paths);
    EXPECT_EQ(dialog->selectedLogIndex(), 0);
    EXPECT_EQ(dialog->logFilePaths().value(0), folder + "/qovlog-2022_08_07_09_30_00_000.txt");
}

TEST_F(FeedbackLogListTest, NoRecentRunLeavesTheListEmpty)
{
    writeLog("qovlog-2022_07_20_12_00_00_000.qovlog", local(2022, 8, 8, 11, 0));
    auto dialog = std::make_unique<FeedbackDialog>();
    EXPECT_TRUE(dialog->logPeriodTexts().isEmpty());
    EXPECT_EQ(dialog->selectedLogIndex(), -1);
}

TEST(FeedbackParseTimeString, ReadsFiveFieldsToTheMinute)
{
    // Five fields are needed and later ones are ignored. A field that is no number counts as 0:
    // "ab" as the hour gives 00:10, but "x" as the year gives no valid date. A bad hour or minute
    // turns the whole time into midnight, so 10_60 becomes 00:00.
    const struct
    {
        const char *text;
        QDateTime expected; // invalid: not a time
    } cases[] = {
        {"2022_08_02_13_12_05_123", local(2022, 8, 2, 13, 12)},
        {"2022_08_02_13_12", local(2022, 8, 2, 13, 12)},
        {"2022_8_2_3_4_", local(2022, 8, 2, 3, 4)},
        {"2022_08_02_25_10", local(2022, 8, 2, 0, 0)},
        {"2022_08_02_10_60", local(2022, 8, 2, 0, 0)},
        {"2022_08_02_ab_10", local(2022, 8, 2, 0, 10)},
        {"2022_08_02_13", {}},
        {"", {}},
        {"2022_13_02_10_10", {}},
        {"2022_00_02_10_10", {}},
        {"2022_02_30_10_10", {}},
        {"0_08_02_10_10", {}},
        {"x_08_02_10_10", {}},
        {"2022__02_10_10", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = FeedbackDialog::parseTimeString(QString::fromLatin1(c.text));
        EXPECT_EQ(parsed.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(parsed, c.expected);
            // Equality compares instants, so a UTC value for the same moment would pass the line
            // above.
            EXPECT_EQ(parsed.timeSpec(), Qt::LocalTime);
        }
    }
}

} // namespace
