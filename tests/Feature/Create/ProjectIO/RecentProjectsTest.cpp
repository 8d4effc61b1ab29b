// The recent-projects list on real files in a temporary home: what "recents.ini" holds
// after each change, what a fresh list reads back, the legacy "project.txt" migration and
// files the list refuses to open.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include "Base/Utils/Crypto/CryptoUtils.h"
#include "Feature/Create/ProjectIO/RecentProjectRecord.h"
#include "Feature/Create/ProjectIO/RecentProjectRecordManager.h"
#include "support/FileStat.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

// Reduces records to their paths, so one list comparison checks both membership and order. Times
// and existence flags need checks of their own.
QStringList pathsOf(const QList<RecentProjectRecord> &records)
{
    QStringList paths;
    for (const RecentProjectRecord &record : records)
        paths.append(record.path());
    return paths;
}

// The key is built from the path text alone, so two spellings of one file get two separate time
// entries.
QString lastReadKey(const QString &path)
{
    return QStringLiteral("lastRead@") + CryptoUtils::qtStringMd5(path);
}

// The current local time has moved on since the last call: inserts get distinct times.
void waitForClockTick()
{
    // QDateTime counts in milliseconds and the comparison is strict, so the wait ends in a later
    // millisecond. Without it, two quick inserts could carry equal times, and checks for a newer
    // time or a time-based order would become unreliable.
    const QDateTime before = QDateTime::currentDateTime();
    // A failed ASSERT_TRUE leaves only this helper. The caller records the failure and goes on
    // with its insert.
    ASSERT_TRUE(qovtest::waitUntil([&before] { return QDateTime::currentDateTime() > before; }));
}

// The helpers below read "recents.ini" on their own instead of asking a manager. A test can
// therefore compare three views: the list in memory, the stored slots with their times, and what a
// second manager loads.
class RecentProjectsTest : public TempHomeTest
{
protected:
    // In the home of the moment: a case of a table may bring its own.
    static QString dataFolder() { return QDir::homePath() + QStringLiteral("/QOV_Studio"); }
    static QString recordPath() { return dataFolder() + QStringLiteral("/project/recents.ini"); }
    static QString legacyPath()
    {
        return dataFolder() + QStringLiteral("/user/config/project.txt");
    }

    // A project file that exists.
    static QString makeProject(const QString &name)
    {
        // The function returns a value, so the write is checked with EXPECT_TRUE; the ASSERT
        // macros can only be used in functions that return void.
        const QString path = QDir::homePath() + QStringLiteral("/Songs/") + name;
        EXPECT_TRUE(qovtest::writeFile(path, "project"));
        return path;
    }
    // Only builds the path and creates nothing. The folder differs from the one makeProject()
    // uses, so the two cannot collide.
    static QString missingProject(const QString &name)
    {
        return QDir::homePath() + QStringLiteral("/Gone/") + name;
    }

    // Returns the direct keys of one group with their values as text. A missing file or group
    // gives an empty map, which the tests use to show that nothing is stored.
    static QMap<QString, QString> group(const QString &name)
    {
        QMap<QString, QString> values;
        QSettings settings(recordPath(), QSettings::IniFormat);
        settings.beginGroup(name);
        for (const QString &key : settings.childKeys())
            values.insert(key, settings.value(key).toString());
        return values;
    }
    static QStringList slotPaths()
    {
        QStringList paths;
        // Slots are looked up by number because the map sorts its keys as text, which puts
        // "path#10" before "path#2". The size bounds the loop, so a gap shows up: with only slots
        // 0 and 2 stored, the loop reads 0 and 1 and the second path comes back empty.
        const QMap<QString, QString> slotValues = group(QStringLiteral("RecentProject"));
        for (int i = 0; i < slotValues.size(); ++i)
            paths.append(slotValues.value(QStringLiteral("path#%1").arg(i)));
        return paths;
    }
    static QDateTime storedTime(const QString &path)
    {
        // A date-time value turned into text by QVariant is ISO with milliseconds, so this parse
        // works for both stored forms. A path without an entry gives an invalid time.
        return QDateTime::fromString(
            group(QStringLiteral("LastRead")).value(lastReadKey(path)), Qt::ISODateWithMs);
    }
    // The stored times as QSettings gives them back, with their types.
    static QMap<QString, QVariant> storedTimeValues()
    {
        // Keeps the QVariant, unlike group(), because turning the value into text would hide
        // whether a date-time or a plain string was stored.
        QMap<QString, QVariant> values;
        QSettings settings(recordPath(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("LastRead"));
        for (const QString &key : settings.childKeys())
            values.insert(key, settings.value(key));
        return values;
    }
    // The value texts of the "[LastRead]" section as they stand in the file.
    static QStringList storedTimeTexts()
    {
        // Works on the raw bytes, since QSettings would decode the values and hide the form they
        // have in the file.
        QStringList texts;
        bool inGroup = false;
        // Each section header switches the flag on or off, so only the lines between "[LastRead]"
        // and the next header count.
        for (const QByteArray &line : qovtest::readFile(recordPath()).split('\n')) {
            if (line.startsWith('['))
                inGroup = line == "[LastRead]";
            else if (inGroup && line.contains('=')) {
                // The first '=' ends the key, because QSettings escapes that character inside
                // keys. Later ones belong to the value.
                QByteArray value = line.mid(line.indexOf('=') + 1);
                // The writer quotes a value whose bytes hold a ';' or ',', as a time's may.
                if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                    value = value.mid(1, value.size() - 2);
                texts.append(QString::fromUtf8(value));
            }
        }
        return texts;
    }

    // A "recents.ini" as an earlier run left it: slots as given, times as ISO text.
    void writeRecords(
        const QMap<int, QString> &slotValues, const QMap<QString, QDateTime> &times = {}) const
    {
        QDir().mkpath(QFileInfo(recordPath()).absolutePath());
        // The values reach the disk at the latest when this local object is destroyed on return,
        // so a manager built afterwards finds them. The keys of the slot map are the slot numbers,
        // which lets a test leave gaps or go past the last slot. A path left out of the times has
        // a slot but no stored time.
        QSettings settings(recordPath(), QSettings::IniFormat);
        for (auto it = slotValues.begin(); it != slotValues.end(); ++it)
            settings.setValue(QStringLiteral("RecentProject/path#%1").arg(it.key()), it.value());
        for (auto it = times.begin(); it != times.end(); ++it)
            settings.setValue(QStringLiteral("LastRead/") + lastReadKey(it.key()),
                it.value().toString(Qt::ISODateWithMs));
    }

    // Inserts the paths in order, each a moment after the one before.
    void insertAll(RecentProjectRecordManager &manager, const QStringList &paths) const
    {
        for (const QString &path : paths) {
            // The wait comes before the first insert too, so a new call is also later than the
            // last insert of the call before it.
            waitForClockTick();
            manager.insertRecentProjectRecord(path);
        }
    }
};

// Follows three inserts from memory to the file and into a second manager, which has only the file
// to go by.
TEST_F(RecentProjectsTest, NewProjectsGoToTheFrontAndAFreshListReadsThemBack)
{
    const QString a = makeProject("A.qovp");
    // The extra dot shows that the project name loses only its last suffix: "My.Song.qovp" becomes
    // "My.Song".
    const QString b = makeProject("My.Song.qovp");
    const QString c = makeProject("C.qovp");
    RecentProjectRecordManager manager;
    QSignalSpy changed(&manager, &RecentProjectRecordManager::recentProjectsChanged);
    EXPECT_FALSE(QFileInfo::exists(recordPath())) << "nothing to write before the first insert";

    insertAll(manager, {a, b, c});

    EXPECT_EQ(changed.count(), 3);
    const QList<RecentProjectRecord> records = manager.recentProjects();
    EXPECT_EQ(pathsOf(records), QStringList({c, b, a}));
    EXPECT_EQ(records.at(1).projectName(), "My.Song");
    EXPECT_TRUE(records.at(1).exists());
    EXPECT_EQ(slotPaths(), QStringList({c, b, a}));
    EXPECT_EQ(group("LastRead").size(), 3);
    // The time in memory must equal the stored one to the millisecond. Otherwise the order after a
    // reload could differ from the order shown before it.
    for (const RecentProjectRecord &record : records)
        EXPECT_EQ(storedTime(record.path()), record.lastRead()) << qPrintable(record.path());
    // The mask keeps the nine permission bits. Only the owner may read and write the list.
    EXPECT_EQ(qovtest::modeOf(recordPath()) & 0777, 0600u);

    RecentProjectRecordManager reloaded;
    ASSERT_EQ(pathsOf(reloaded.recentProjects()), QStringList({c, b, a}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reloaded.recentProjects().at(i).lastRead(), records.at(i).lastRead());
}

// The slot numbers alone do not give the order of the list. Reopening a known project updates its
// time and its place in memory, and loading sorts by time again.
TEST_F(RecentProjectsTest, ReopeningChangesTheStoredTimeButNotTheSlots)
{
    const QString a = makeProject("A.qovp");
    const QString b = makeProject("B.qovp");
    const QString c = makeProject("C.qovp");
    RecentProjectRecordManager manager;
    insertAll(manager, {a, b, c});
    const QDateTime newestBefore = storedTime(c);
    // Created after the first three inserts, so its count covers only the reopenings.
    QSignalSpy changed(&manager, &RecentProjectRecordManager::recentProjectsChanged);

    // The newest again: only its time moves.
    insertAll(manager, {c});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GT(storedTime(c), newestBefore);
    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({c, b, a}));

    // The oldest again: first in the list, the slots still in the old order.
    insertAll(manager, {a});
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({a, c, b}));
    // The list now reads a, c, b while the slots still read c, b, a. Only the new time of a puts
    // it first on the next load, so the two groups have to be read together.
    EXPECT_EQ(slotPaths(), QStringList({c, b, a}));

    // The times give the order back.
    RecentProjectRecordManager reloaded;
    EXPECT_EQ(pathsOf(reloaded.recentProjects()), QStringList({a, c, b}));
}

// The list holds at most 15 projects. P0 to P14 fill it, then P15 goes to the front and P0 falls
// off the end.
TEST_F(RecentProjectsTest, ASixteenthProjectDropsTheOldestWithItsTime)
{
    QStringList paths;
    for (int i = 0; i < 16; ++i)
        paths.append(makeProject(QStringLiteral("P%1.qovp").arg(i)));
    RecentProjectRecordManager manager;
    insertAll(manager, paths.mid(0, 15));
    // A full list still has all its times, so the entry missing later was removed by the sixteenth
    // insert.
    ASSERT_EQ(group("LastRead").size(), 15);

    insertAll(manager, {paths.at(15)});

    QStringList expected;
    for (int i = 15; i >= 1; --i)
        expected.append(paths.at(i));
    EXPECT_EQ(pathsOf(manager.recentProjects()), expected);
    EXPECT_EQ(slotPaths(), expected);
    const QMap<QString, QString> times = group("LastRead");
    EXPECT_EQ(times.size(), 15);
    // The time entry has to go with its slot, or the group would keep growing with keys that no
    // listed project uses.
    EXPECT_FALSE(times.contains(lastReadKey(paths.at(0))));
    EXPECT_TRUE(times.contains(lastReadKey(paths.at(15))));
}

// Paths are compared as text and not resolved, so two routes to one file are two projects with two
// times. An empty path is ignored: three inserts leave two records.
TEST_F(RecentProjectsTest, PathsAreTakenExactlyAsGiven)
{
    const QString plain = makeProject("Song.qovp");
    // The folder must exist for the path through "sub/.." to reach the file.
    QDir().mkpath(QDir::homePath() + "/Songs/sub");
    const QString detour = QDir::homePath() + "/Songs/sub/../Song.qovp";
    RecentProjectRecordManager manager;

    insertAll(manager, {plain, detour, QString()});

    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({detour, plain}));
    EXPECT_EQ(group("LastRead").size(), 2);
    EXPECT_EQ(slotPaths(), QStringList({detour, plain}));
}

// Slots may be sparse, but only numbers 0 to 14 are read. Empty values are skipped and a repeated
// path is taken once.
TEST_F(RecentProjectsTest, LoadingSkipsGapsLaterSlotsAndRepeats)
{
    const QString older = makeProject("Older.qovp");
    const QString newer = makeProject("Newer.qovp");
    const QString repeated = makeProject("Repeated.qovp");
    // This file exists, so only its slot number, 15, can keep it out of the list.
    const QString beyond = makeProject("Beyond.qovp");
    const QString gone = missingProject("Gone.qovp");
    const QDateTime now = QDateTime::currentDateTime();
    // The missing project gets the newest time on purpose. If that time were believed, the project
    // would come first instead of last.
    writeRecords({{0, older}, {2, QString()}, {3, gone}, {5, newer}, {6, repeated}, {9, repeated},
                     {15, beyond}},
        {{older, now.addDays(-2)}, {newer, now.addDays(-1)}, {repeated, now.addDays(-3)},
            {gone, now}});

    RecentProjectRecordManager manager;

    const QList<RecentProjectRecord> records = manager.recentProjects();
    // By age the existing ones are one, two and three days old, which gives newer, older,
    // repeated, although their slots are 5, 0 and 6.
    ASSERT_EQ(pathsOf(records), QStringList({newer, older, repeated, gone}));
    EXPECT_EQ(records.at(0).lastRead(), now.addDays(-1));
    // A missing file has no time, whatever the file says, and sorts last.
    EXPECT_FALSE(records.at(3).exists());
    EXPECT_FALSE(records.at(3).lastRead().isValid());
    EXPECT_EQ(records.at(3).projectName(), "Gone");
}

// "LastRead" holds QDateTime values, which QSettings keeps as "@DateTime(...)"; earlier runs
// of this program kept ISO text. Both load, and the next save leaves date-time values only.
TEST_F(RecentProjectsTest, TimesInEitherFormLoadInOrderAndTheNextSaveWritesDateTimes)
{
    // The three times lie far enough apart that b, a, c is newest first in whatever time zone the
    // test runs. The odd milliseconds, 250 and 7, show that nothing is rounded on the way.
    const QDateTime timeA(QDate(2020, 12, 18), QTime(10, 0, 0, 250));
    const QDateTime timeB(QDate(2020, 12, 19), QTime(18, 2, 44, 7), Qt::OffsetFromUTC, 3600);
    const QDateTime timeC(QDate(2020, 12, 17), QTime(7, 30), Qt::UTC);
    // The same times as QSettings writes them: local time, a fixed offset, UTC.
    const QByteArray onDisk
        = "[RecentProject]\npath%230=$PATH_A\npath%231=$PATH_B\npath%232=$PATH_C\n\n[LastRead]\n"
          "$KEY_A=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x42\\x2%Q\\xfa\\0)\n"
          "$KEY_B=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%"
          "\\x86\\x43\\x3\\xdf\\x45\\xa7\\x2\\0\\0"
          "\\xe\\x10)\n"
          "$KEY_C=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x41\\x1\\x9b\\xfc\\xc0\\x1)\n";
    // The first form is written through QSettings, the second as raw bytes that do not depend on
    // how the installed Qt writes them, the third as text.
    enum class Form { DateTimeValues, DateTimeText, IsoText };
    const std::pair<const char *, Form> forms[] = {
        {"date-times written by QSettings", Form::DateTimeValues},
        {"date-times as the file holds them", Form::DateTimeText},
        {"ISO text of earlier runs", Form::IsoText},
    };
    for (const auto &[name, form] : forms) {
        SCOPED_TRACE(name);
        // Has to come before the makeProject() calls, which build their paths from the current
        // home. Each form starts without a "recents.ini".
        TempHome home;
        const QString a = makeProject("A.qovp");
        const QString b = makeProject("B.qovp");
        const QString c = makeProject("C.qovp");
        const QString d = makeProject("D.qovp");
        const QMap<QString, QDateTime> times {{a, timeA}, {b, timeB}, {c, timeC}};
        if (form == Form::IsoText) {
            writeRecords({{0, a}, {1, b}, {2, c}}, times);
        } else if (form == Form::DateTimeValues) {
            // Writes the slots only. The times follow as QDateTime values, since writeRecords()
            // would store them as text.
            writeRecords({{0, a}, {1, b}, {2, c}});
            QSettings settings(recordPath(), QSettings::IniFormat);
            for (auto it = times.begin(); it != times.end(); ++it)
                settings.setValue(QStringLiteral("LastRead/") + lastReadKey(it.key()), it.value());
        } else {
            QByteArray content = onDisk;
            const std::pair<const char *, QString> marks[] = {{"A", a}, {"B", b}, {"C", c}};
            for (const auto &[mark, path] : marks) {
                // These bytes bypass QSettings, so the '@' of the key must already be escaped the
                // way QSettings writes it: "lastRead@" becomes "lastRead%40". The '#' of the slot
                // keys stands as "%23" in the template for the same reason.
                const QByteArray key
                    = lastReadKey(path).replace(QLatin1Char('@'), QStringLiteral("%40")).toUtf8();
                content.replace("$KEY_" + QByteArray(mark), key)
                    .replace("$PATH_" + QByteArray(mark), path.toUtf8());
            }
            QDir().mkpath(QFileInfo(recordPath()).absolutePath());
            ASSERT_TRUE(qovtest::writeFile(recordPath(), content));
        }

        RecentProjectRecordManager manager;

        const QList<RecentProjectRecord> records = manager.recentProjects();
        // The slots say a, b, c, so this order can only come from the loaded times.
        ASSERT_EQ(pathsOf(records), QStringList({b, a, c}));
        EXPECT_EQ(records.at(0).lastRead(), timeB);
        EXPECT_EQ(records.at(1).lastRead(), timeA);
        EXPECT_EQ(records.at(2).lastRead(), timeC);

        // No wait is needed, as the current time is far later than the times of 2020. This one
        // insert saves the whole list, which also converts the times of the projects that were not
        // touched.
        manager.insertRecentProjectRecord(d);

        EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({d, b, a, c}));
        const QMap<QString, QVariant> values = storedTimeValues();
        ASSERT_EQ(values.size(), 4);
        for (auto it = values.begin(); it != values.end(); ++it)
            EXPECT_EQ(it.value().typeId(), QMetaType::QDateTime) << qPrintable(it.key());
        EXPECT_EQ(values.value(lastReadKey(a)).toDateTime(), timeA);
        EXPECT_EQ(values.value(lastReadKey(b)).toDateTime(), timeB);
        EXPECT_EQ(values.value(lastReadKey(c)).toDateTime(), timeC);
        EXPECT_EQ(
            values.value(lastReadKey(d)).toDateTime(), manager.recentProjects().at(0).lastRead());
        // The typed values above show what QSettings returns; this looks at the text really held
        // in the file.
        for (const QString &text : storedTimeTexts())
            EXPECT_TRUE(text.startsWith(QLatin1String("@DateTime("))) << qPrintable(text);
        EXPECT_EQ(qovtest::modeOf(recordPath()) & 0777, 0600u);

        RecentProjectRecordManager reloaded;
        ASSERT_EQ(pathsOf(reloaded.recentProjects()), QStringList({d, b, a, c}));
        EXPECT_EQ(
            reloaded.recentProjects().at(0).lastRead(), manager.recentProjects().at(0).lastRead());
    }
}

// When no time is stored, the access time of the file takes its place, and the list sorts by both
// kinds together.
TEST_F(RecentProjectsTest, AProjectWithoutStoredTimeOrdersByItsAccessTime)
{
    const QString timed = makeProject("Timed.qovp");
    const QString untimed = makeProject("Untimed.qovp");
    const QDateTime now = QDateTime::currentDateTime();
    {
        // setFileTime() needs an open file, and the block closes it again before the manager looks
        // at it.
        QFile file(untimed);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(now.addDays(-1), QFileDevice::FileAccessTime));
    }
    // The file of the timed project was created just now, so its access time is the newest of all.
    // It still sorts second, because a stored time of two days ago wins over the access time.
    writeRecords({{0, timed}, {1, untimed}}, {{timed, now.addDays(-2)}});

    RecentProjectRecordManager manager;

    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({untimed, timed}));
    // Compared in whole seconds, so a file system that keeps coarser times than QDateTime does not
    // matter.
    EXPECT_EQ(manager.recentProjects().at(0).lastRead().toSecsSinceEpoch(),
        now.addDays(-1).toSecsSinceEpoch());
}

// Whether a file exists is found out on loading. Inserting a path already in the list renews its
// time and place but leaves that flag as it was.
TEST_F(RecentProjectsTest, AFileThatCameBackMovesToTheFrontButStaysMarkedMissing)
{
    const QString present = makeProject("Present.qovp");
    const QString gone = missingProject("Back.qovp");
    // The present project is a minute old, so the insert below is clearly newer and has to move
    // ahead of it.
    writeRecords({{0, present}, {1, gone}}, {{present, QDateTime::currentDateTime().addSecs(-60)}});
    RecentProjectRecordManager manager;
    ASSERT_EQ(pathsOf(manager.recentProjects()), QStringList({present, gone}));

    ASSERT_TRUE(qovtest::writeFile(gone, "project"));
    insertAll(manager, {gone});

    const RecentProjectRecord front = manager.recentProjects().at(0);
    EXPECT_EQ(front.path(), gone);
    EXPECT_TRUE(front.lastRead().isValid());
    EXPECT_FALSE(front.exists());
    EXPECT_EQ(storedTime(gone), front.lastRead());
}

// An insert is placed by its time and not simply at the front: a record dated a year ahead stays
// before a project opened now.
TEST_F(RecentProjectsTest, ANewProjectGoesAfterRecordsOfTheFuture)
{
    const QString future = makeProject("Future.qovp");
    const QString past = makeProject("Past.qovp");
    const QString added = makeProject("Added.qovp");
    const QDateTime now = QDateTime::currentDateTime();
    RecentProjectRecordManager manager;
    // Records are handed over directly to give them chosen times. The gaps of a year make a clock
    // wait before the insert unnecessary.
    manager.setRecentProjects({RecentProjectRecord(future, now.addYears(1), true),
        RecentProjectRecord(past, now.addYears(-1), true)});

    manager.insertRecentProjectRecord(added);

    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({future, added, past}));
    EXPECT_EQ(slotPaths(), QStringList({future, added, past}));
}

// Clearing removes the slots and times but keeps the file. The signal comes only if there was
// something to remove.
TEST_F(RecentProjectsTest, ClearingEmptiesBothGroupsAndSignalsOnlyAChange)
{
    struct Case
    {
        const char *name;
        bool filled;
    };
    for (const Case &c : {Case {"with records", true}, Case {"already empty", false}}) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString path = makeProject("Song.qovp");
        RecentProjectRecordManager manager;
        insertAll(manager, {path});
        // Clears once before the spy exists, so in the second case the spy sees only the clearing
        // of an empty list.
        if (!c.filled)
            manager.clearRecentProjectRecord();
        QSignalSpy changed(&manager, &RecentProjectRecordManager::recentProjectsChanged);

        manager.clearRecentProjectRecord();

        EXPECT_EQ(changed.count(), c.filled ? 1 : 0);
        EXPECT_TRUE(manager.recentProjects().isEmpty());
        EXPECT_TRUE(QFileInfo::exists(recordPath()));
        EXPECT_TRUE(group("RecentProject").isEmpty());
        EXPECT_TRUE(group("LastRead").isEmpty());
    }
}

// Two lists count as the same when their paths match in order. The records passed in are then
// dropped, along with their times and flags.
TEST_F(RecentProjectsTest, SettingTheSamePathsKeepsTheRecordsInHand)
{
    const QString a = makeProject("A.qovp");
    const QString b = makeProject("B.qovp");
    RecentProjectRecordManager manager;
    insertAll(manager, {a, b});
    const QList<RecentProjectRecord> before = manager.recentProjects();
    QSignalSpy changed(&manager, &RecentProjectRecordManager::recentProjectsChanged);

    // Invalid times and false flags would show at once if these records replaced the ones in hand.
    manager.setRecentProjects(
        {RecentProjectRecord(b, QDateTime(), false), RecentProjectRecord(a, QDateTime(), false)});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(manager.recentProjects().at(0).lastRead(), before.at(0).lastRead());
    EXPECT_TRUE(manager.recentProjects().at(0).exists());

    // The same paths in another order are a change. The given order is kept even though a has the
    // older time, so this call does not sort.
    manager.setRecentProjects({before.at(1), before.at(0)});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({a, b}));
}

// Missing files are dropped from the list in memory only. No signal is sent and nothing is saved,
// so b keeps its slot in "recents.ini".
TEST_F(RecentProjectsTest, DroppingMissingFilesKeepsTheOrderAndTheFile)
{
    const QString a = makeProject("A.qovp");
    const QString b = makeProject("B.qovp");
    const QString c = makeProject("C.qovp");
    RecentProjectRecordManager manager;
    insertAll(manager, {a, b, c});
    const QByteArray stored = qovtest::readFile(recordPath());
    // Deleted after the inserts, so the record still carries the existence flag from that time. It
    // is dropped all the same, which means the disk is asked again.
    ASSERT_TRUE(QFile::remove(b));
    QSignalSpy changed(&manager, &RecentProjectRecordManager::recentProjectsChanged);

    manager.clearNonExistRecentProjectRecord();

    EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({c, a}));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(qovtest::readFile(recordPath()), stored);
}

// The legacy lines are trimmed, cut at the old separator, reduced to distinct ".qovp" paths,
// sorted by access time and limited to 15.
TEST_F(RecentProjectsTest, TheLegacyListIsMigratedOnceAndDeleted)
{
    // Sixteen distinct projects, access times an hour apart; the missing one counts oldest.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList existing;
    // Starts with an empty line and one of spaces only, neither of which may become a record.
    QByteArray lines = "\n   \n";
    for (int i = 0; i < 15; ++i) {
        const QString path = makeProject(QStringLiteral("L%1.qovp").arg(i));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // L0 was read one hour ago and L14 fifteen hours ago, so the expected order is the order
        // of creation.
        ASSERT_TRUE(file.setFileTime(now.addSecs(-3600 * (i + 1)), QFileDevice::FileAccessTime));
        existing.append(path);
        // The first with the old separator and what followed it, one padded, one repeated.
        if (i == 0)
            lines += path.toUtf8() + "#+*#+#*1700000000#+*#+#*x\n";
        else if (i == 1)
            lines += "  " + path.toUtf8() + " \t\r\n" + path.toUtf8() + "\n";
        else
            lines += path.toUtf8() + "\n";
    }
    // The sixteenth valid path. As the oldest it falls past the limit of 15, which leaves exactly
    // the existing files.
    lines += missingProject("Missing.qovp").toUtf8() + "\n";
    // The suffix must be ".qovp" in lower case at the very end. This file and the next two exist
    // and are fresh, so they would lead the list if they were accepted. The last line also ends
    // without a line break.
    lines += makeProject("Upper.QOVP").toUtf8() + "\n";
    lines += makeProject("Notes.txt").toUtf8() + "\n";
    lines += makeProject("Song.qovp.bak").toUtf8();
    ASSERT_TRUE(qovtest::writeFile(legacyPath(), lines));

    RecentProjectRecordManager manager;

    EXPECT_EQ(pathsOf(manager.recentProjects()), existing);
    EXPECT_EQ(slotPaths(), existing);
    EXPECT_TRUE(group("LastRead").isEmpty()) << "no time is known yet";
    EXPECT_FALSE(QFileInfo::exists(legacyPath()));

    // Once "recents.ini" exists, a legacy list that turns up again plays no part.
    ASSERT_TRUE(qovtest::writeFile(legacyPath(), makeProject("Late.qovp").toUtf8() + "\n"));
    // "Late.qovp" would make a different list if it were read. The count stays at 15 and the
    // legacy file is not deleted this time, so it was left alone.
    RecentProjectRecordManager reloaded;
    EXPECT_EQ(reloaded.recentProjects().size(), 15);
    EXPECT_TRUE(QFileInfo::exists(legacyPath()));
}

// A legacy file without any project is deleted too, but no empty "recents.ini" is created for it.
TEST_F(RecentProjectsTest, ALegacyListWithoutProjectsWritesNothing)
{
    ASSERT_TRUE(qovtest::writeFile(legacyPath(), "/home/someone/notes.txt\n"));

    RecentProjectRecordManager manager;

    EXPECT_TRUE(manager.recentProjects().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(legacyPath()));
    EXPECT_FALSE(QFileInfo::exists(recordPath()));
}

// QSettings streams "@Variant(...)" and "@DateTime(...)" values into any Qt type, sizes
// taken from the file: a file holding such a value that is not a plain time was not written
// by this program, reads as empty and is never rewritten, whichever value holds it.
TEST_F(RecentProjectsTest, AFileHoldingAStreamedValueReadsAsEmptyAndStaysAsItIs)
{
    // $PATH: the project; $KEY: its last-read key.
    struct Case
    {
        const char *name;
        QByteArray content;
    };
    // A valid slot for an existing project. Without the bad value it would load, so an empty list
    // shows that the whole file is refused and not just one entry.
    const QByteArray slot = "[RecentProject]\npath%230=$PATH\n";
    // A date-time stream that ends before its time does.
    const QByteArray time = "(\\0\\0\\0\\x10\\0%\\x8b\\x9c\\x1\\xcc\\xd4\\xa0\\x1)\n";
    // A whole local time of the date-time form, as QSettings writes it, without its ")".
    const QByteArray whole = "@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x42\\x2%Q\\xfa\\0";
    // The cases vary the form, the length and the place of the value. The last one holds plain
    // text only and is refused for its size of 3 MiB.
    const Case cases[] = {
        {"variant time", slot + "[LastRead]\n$KEY=@Variant" + time},
        {"date-time cut short", slot + "[LastRead]\n$KEY=@DateTime" + time},
        {"date-time with bytes after the time", slot + "[LastRead]\n$KEY=" + whole + "\\0)\n"},
        {"date-time of a time zone, looked up by name",
            slot
                + "[LastRead]\n$KEY=@DateTime(\\0\\0\\0\\x10\\0\\0\\0\\0\\0\\0%\\x86\\x42"
                  "\\x2%Q\\xfa\\x3\\0\\0\\0\\x8\\0/\\0\\x65\\0t\\0\\x63)\n"},
        {"date-time form holding a number",
            slot + "[LastRead]\n$KEY=@DateTime(\\0\\0\\0\\x2\\0\\0\\0\\0\\x5)\n"},
        {"date-time form holding a huge block as a path",
            "[RecentProject]\npath%231=@DateTime(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"},
        {"huge block as a path",
            "[RecentProject]\npath%231=@Variant(\\0\\0\\0\\x7f\\xff\\xff\\xff\\xff)\n"},
        {"other group", slot + "[Other]\nx=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x5)\n"},
        {"too large", slot + "[Padding]\nx=" + QByteArray(3 * 1024 * 1024, 'a') + "\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempHome home;
        const QString project = makeProject("Song.qovp");
        // replace() changes the array in place, so it works on a copy and the table stays
        // constant.
        const QByteArray content = QByteArray(c.content)
                                       .replace("$PATH", project.toUtf8())
                                       .replace("$KEY", lastReadKey(project).toUtf8());
        ASSERT_TRUE(qovtest::writeFile(recordPath(), content));

        RecentProjectRecordManager manager;
        EXPECT_TRUE(manager.recentProjects().isEmpty());

        // The list still works for this run; the file keeps its bytes.
        manager.insertRecentProjectRecord(project);
        // Insert, clear and insert again cover both kinds of change that would normally save, with
        // a list that is filled, emptied and filled once more.
        manager.clearRecentProjectRecord();
        manager.insertRecentProjectRecord(project);
        EXPECT_EQ(pathsOf(manager.recentProjects()), QStringList({project}));
        EXPECT_EQ(qovtest::readFile(recordPath()), content);
    }
}

// QSettings doubles a leading '@' when it writes a string, so this text comes back as a string.
// The check for streamed values must let that escaped form through, or one odd file name would
// make the whole list read as empty.
TEST_F(RecentProjectsTest, APathThatReadsLikeAStreamedValueIsStoredAsText)
{
    const QString odd = QStringLiteral("@Variant(\\0\\0\\0\\x2).qovp");
    RecentProjectRecordManager manager;
    manager.insertRecentProjectRecord(odd);

    EXPECT_TRUE(group("LastRead").isEmpty()) << "no time for a file that is not there";

    RecentProjectRecordManager reloaded;
    // The reload gives back the same characters, backslashes included, and the file was not
    // refused.
    ASSERT_EQ(pathsOf(reloaded.recentProjects()), QStringList({odd}));
    EXPECT_FALSE(reloaded.recentProjects().at(0).exists());
}

} // namespace
