// The background auto-save: which ticks write, where the copies go and how they are named,
// the recovery record, failed and overlapping writes, and the join at exit.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/UIKit/Navigator/Widget/NavigatorWidget.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Component/Router/QOVRouter.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "SessionTestSupport.h"
#include "support/LogCapture.h"
#include "support/QtWaiters.h"
#include "support/ScenarioChild.h"
#include "support/ScopedEnv.h"
#include "support/TestFiles.h"
#include "support/ToastRecorder.h"

using ProjectFileIO::Private::SaveStage;
using sessiontest::durationInFile;
using sessiontest::entriesOf;
using sessiontest::makeProjectFolder;
using sessiontest::pushEdit;
using sessiontest::writeProject;

namespace {

// Counts the writes that start and holds them before their first byte while asked to.
struct WriteGate
{
    QMutex mutex;
    QStringList started;
    bool holding = false;
    QSemaphore held;
    QSemaphore release;
};
WriteGate *s_gate = nullptr;

void gateHook(SaveStage stage, const QString &path)
{
    if (stage != SaveStage::BeforeWrite || !s_gate)
        return;
    {
        QMutexLocker locker(&s_gate->mutex);
        s_gate->started << path;
        if (!s_gate->holding)
            return;
    }
    s_gate->held.release();
    s_gate->release.acquire();
}

class HeldWriter
{
public:
    HeldWriter()
    {
        s_gate = &m_gate;
        ProjectFileIO::Private::g_saveStageHook = &gateHook;
    }
    ~HeldWriter()
    {
        setHolding(false);
        // Whatever still waits goes on before the gate goes.
        m_gate.release.release(64);
        ProjectFileIO::Private::g_saveStageHook = nullptr;
        s_gate = nullptr;
    }

    void setHolding(bool holding)
    {
        QMutexLocker locker(&m_gate.mutex);
        m_gate.holding = holding;
    }
    bool waitHeld() { return m_gate.held.tryAcquire(1, 10000); }
    void releaseOne() { m_gate.release.release(); }
    int startedCount()
    {
        QMutexLocker locker(&m_gate.mutex);
        return m_gate.started.size();
    }

private:
    WriteGate m_gate;
};

QByteArray failingPack(const QByteArray &)
{
    return QByteArray();
}

const QDateTime kStart(QDate(2024, 3, 5), QTime(14, 7, 9, 42));

class AutoSaveTest : public sessiontest::SessionTest
{
protected:
    void SetUp() override
    {
        // Only the ticks a test asks for.
        m_interval = std::make_unique<ScopedEnv>(RIRProjectIO::kAutoSaveIntervalVar, "3600000");
        sessiontest::SessionTest::SetUp();
        useClock();
    }

    void TearDown() override
    {
        ProjectFileIO::Private::g_packHook = nullptr;
        sessiontest::SessionTest::TearDown();
        m_interval.reset();
    }

    void useClock()
    {
        m_now = kStart;
        io()->setClock([this] { return m_now; });
    }

    // Opens folder/name.qovp of a new project folder under "Songs".
    QString openProject(const QString &name)
    {
        m_folder = makeProjectFolder(inHome("Songs"), name);
        const QString song = QDir(m_folder).filePath(name + QStringLiteral(".qovp"));
        EXPECT_TRUE(writeProject(song, defaultProjectInfo()));
        RIRUndoStack::instance()->clear();
        EXPECT_TRUE(io()->loadProject(song));
        EXPECT_EQ(io()->projectPath(), song);
        return song;
    }

    // One tick a second after the last; waits until its write and its follow-up are done.
    void tick()
    {
        m_now = m_now.addSecs(1);
        io()->scheduleAutoSaveProject(false);
        settle();
    }

    void settle()
    {
        io()->joinFileAsyncSaveFutures();
        // The index update and the toasts are queued to this thread.
        QCoreApplication::processEvents();
    }

    QString copyAt(const QDateTime &time) const
    {
        return QStringLiteral("%1/autosave/%2_autosave_%3.qovp")
            .arg(m_folder, QFileInfo(io()->projectPath()).completeBaseName(),
                time.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz")));
    }

    QString autosaveFolder() const { return QDir(m_folder).filePath("autosave"); }
    QString tempFolder() const { return QDir(m_home.dataFolder()).filePath("project"); }

    std::unique_ptr<ScopedEnv> m_interval;
    QDateTime m_now;
    QString m_folder;
};

// --- Which ticks write ---------------------------------------------------------------------

TEST_F(AutoSaveTest, TicksWriteOnlyWhatChangedSinceTheLastCopy)
{
    openProject(QStringLiteral("Song"));
    HeldWriter writes; // counts, never holds
    RIRUndoStack *undo = RIRUndoStack::instance();
    const struct
    {
        const char *name;
        std::function<void()> step;
        bool writes;
    } steps[] = {
        {"after the load", [] {}, false},
        {"an edit", [] { pushEdit(1000); }, true},
        {"no change", [] {}, false},
        {"another edit", [] { pushEdit(2000); }, true},
        {"undo one", [undo] { undo->undo(); }, true},
        {"undo to the saved state", [undo] { undo->undo(); }, false},
        {"extra-dirty", [undo] { undo->makeExtraDirty(); }, true},
        {"still extra-dirty", [] {}, true},
        {"marked clean", [undo] { undo->setClean(); }, false},
        {"redo after clean", [undo] { undo->redo(); }, true},
    };
    QString lastCopy;
    for (const auto &s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        const int startedBefore = writes.startedCount();
        const QStringList before = entriesOf(autosaveFolder());
        tick();
        EXPECT_EQ(writes.startedCount() - startedBefore, s.writes ? 1 : 0);
        if (!s.writes) {
            EXPECT_EQ(entriesOf(autosaveFolder()), before);
            EXPECT_EQ(io()->getAutoSaveRecord(), lastCopy);
            continue;
        }
        // Only the copy just written stays; the record names it; it holds the live project.
        lastCopy = copyAt(m_now);
        EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {QFileInfo(lastCopy).fileName()});
        EXPECT_EQ(io()->getAutoSaveRecord(), lastCopy);
        EXPECT_EQ(durationInFile(lastCopy), Project::instance()->duration());
        EXPECT_EQ(io()->lastAutoSaveUndoIndex(), undo->index());
    }
    // The user's file is never an auto-save target.
    EXPECT_EQ(durationInFile(io()->projectPath()), defaultProjectInfo().duration);
}

// Two project files can share a folder and so its "autosave" folder: a tick removes only its
// own project's older copies.
TEST_F(AutoSaveTest, TickRemovesOnlyItsOwnProjectsOlderCopies)
{
    openProject(QStringLiteral("Song"));
    const QStringList others = {QStringLiteral("Other_autosave_2024_03_05_14_00_00_000.qovp"),
        QStringLiteral("Song2_autosave_2024_03_05_14_00_00_000.qovp"),
        QStringLiteral("SONG_AUTOSAVE_2024_03_05_14_00_00_000.qovp"),
        QStringLiteral("Song_autosave_notes.qovp")};
    const QString ownOlder = QStringLiteral("Song_autosave_2024_03_05_14_00_00_000.qovp");
    ASSERT_TRUE(QDir().mkpath(autosaveFolder()));
    for (const QString &name : others + QStringList {ownOlder})
        ASSERT_TRUE(writeProject(QDir(autosaveFolder()).filePath(name), defaultProjectInfo()));

    pushEdit(1000);
    tick();
    QStringList expected = others + QStringList {QFileInfo(copyAt(m_now)).fileName()};
    expected.sort();
    QStringList found = entriesOf(autosaveFolder());
    found.sort();
    EXPECT_EQ(found, expected);
}

TEST_F(AutoSaveTest, ForcedTickSkipsTheChangeChecks)
{
    openProject(QStringLiteral("Song"));
    m_now = m_now.addSecs(1);
    io()->scheduleAutoSaveProject(true);
    settle();
    EXPECT_EQ(io()->getAutoSaveRecord(), copyAt(m_now));
    EXPECT_TRUE(QFileInfo::exists(copyAt(m_now)));
}

TEST_F(AutoSaveTest, CopiesAreNamedAfterTheProjectFileAndTheLocalTime)
{
    const struct
    {
        const char *name;
        QString projectName;
        QString copyName;
    } cases[] = {
        {"plain", QStringLiteral("Song"),
            QStringLiteral("Song_autosave_2024_03_05_14_07_09_042.qovp")},
        {"dotted", QStringLiteral("My.Song"),
            QStringLiteral("My.Song_autosave_2024_03_05_14_07_09_042.qovp")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openProject(c.projectName);
        pushEdit(1000);
        io()->scheduleAutoSaveProject(false);
        settle();
        const QString expected = QDir(m_folder).filePath(QStringLiteral("autosave/") + c.copyName);
        EXPECT_EQ(io()->getAutoSaveRecord(), expected);
        EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {c.copyName});
    }
}

// The session's own clock also makes the time stamp of the file names.
TEST_F(AutoSaveTest, TimeStampUsesTheSharedFormat)
{
    EXPECT_EQ(io()->currentTimestampStr(), kStart.toString(QDateTimeHelper::timestampFormatStr()));
    EXPECT_EQ(io()->currentTimestampStr(), QStringLiteral("2024_03_05_14_07_09_042"));
}

// --- Where the copies go -------------------------------------------------------------------

TEST_F(AutoSaveTest, SessionsWithoutAValidProjectFileWriteTheTemporaryProject)
{
    enum class Start { NewProject, LooseFile, AutosaveGone, OpenedCopy };
    const struct
    {
        const char *name;
        Start start;
    } cases[] = {
        {"a new project", Start::NewProject},
        {"a file outside a project folder", Start::LooseFile},
        {"a project whose autosave folder went", Start::AutosaveGone},
        {"a copy opened from an autosave folder", Start::OpenedCopy},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++row;
        RIRUndoStack::instance()->clear();
        m_io = std::make_unique<RIRProjectIO>();
        useClock();
        QFile::remove(io()->tempProjectPath());
        // Copy-like names beside the temporary project are not the session's copies.
        const QString bystander = QDir(tempFolder()).filePath("Old_autosave_2020.qovp");
        ASSERT_TRUE(qovtest::writeFile(bystander, "bytes"));
        const QString songs = inHome(QStringLiteral("Songs%1").arg(row));
        QStringList untouched; // files whose bytes must stay
        switch (c.start) {
        case Start::NewProject:
            io()->initNewProject();
            break;
        case Start::LooseFile: {
            const QString loose = QDir(songs).filePath("Loose.qovp");
            ASSERT_TRUE(writeProject(loose, defaultProjectInfo()));
            ASSERT_TRUE(io()->loadProject(loose));
            untouched << loose;
            break;
        }
        case Start::AutosaveGone: {
            const QString folder = makeProjectFolder(songs, "Song");
            const QString song = QDir(folder).filePath("Song.qovp");
            ASSERT_TRUE(writeProject(song, defaultProjectInfo()));
            ASSERT_TRUE(io()->loadProject(song));
            ASSERT_TRUE(QDir(QDir(folder).filePath("autosave")).removeRecursively());
            untouched << song;
            break;
        }
        case Start::OpenedCopy: {
            const QString folder = makeProjectFolder(songs, "Song");
            const QString song = QDir(folder).filePath("Song.qovp");
            const QString copy
                = QDir(folder).filePath("autosave/Song_autosave_2024_03_05_14_00_00_000.qovp");
            ASSERT_TRUE(writeProject(song, defaultProjectInfo()));
            ASSERT_TRUE(writeProject(copy, defaultProjectInfo()));
            ASSERT_TRUE(io()->loadProject(copy));
            untouched << song << copy;
            break;
        }
        }
        ASSERT_TRUE(io()->isTempProject() || !io()->isProjectStillValid());
        io()->clearAutoSaveRecord();
        QList<QByteArray> bytes;
        for (const QString &file : untouched)
            bytes << qovtest::readFile(file);
        const QStringList songsBefore = entriesOf(songs);

        pushEdit(1234);
        tick();
        EXPECT_EQ(io()->getAutoSaveRecord(), io()->tempProjectPath());
        EXPECT_EQ(durationInFile(io()->tempProjectPath()), 1234);
        EXPECT_TRUE(QFileInfo::exists(bystander));
        EXPECT_FALSE(QFileInfo::exists(QDir(tempFolder()).filePath("autosave")));
        for (int i = 0; i < untouched.size(); ++i)
            EXPECT_EQ(qovtest::readFile(untouched.at(i)), bytes.at(i))
                << qPrintable(untouched.at(i));
        EXPECT_EQ(entriesOf(songs), songsBefore);

        // The next change overwrites the temporary project in place.
        pushEdit(4321);
        tick();
        EXPECT_EQ(durationInFile(io()->tempProjectPath()), 4321);
        EXPECT_EQ(io()->getAutoSaveRecord(), io()->tempProjectPath());
    }
}

// A copy opened as it is saves through the location question, never beside itself.
TEST_F(AutoSaveTest, OpenedCopyAsksWhereToSave)
{
    const QString folder = makeProjectFolder(inHome("Songs"), "Song");
    const QString copy
        = QDir(folder).filePath("autosave/Song_autosave_2024_03_05_14_00_00_000.qovp");
    ASSERT_TRUE(writeProject(copy, defaultProjectInfo()));
    ASSERT_TRUE(io()->loadProject(copy));
    const QByteArray copyBytes = qovtest::readFile(copy);
    pushEdit(1234);
    int asked = 0;
    io()->setSaveLocationChooser([&](QWidget *, const QString &, const QString &, const QString &) {
        ++asked;
        return QString();
    });
    QWidget parent;
    EXPECT_EQ(io()->saveCurrentProject(&parent, false), RIRProjectIO::UserSaveResult::Cancelled);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(qovtest::readFile(copy), copyBytes);
    EXPECT_EQ(
        entriesOf(QDir(folder).filePath("autosave")), QStringList {QFileInfo(copy).fileName()});
}

// --- Failures and writes in flight ---------------------------------------------------------

TEST_F(AutoSaveTest, FailedWriteKeepsThePreviousCopyAndRecord)
{
    NavigatorWidget page;
    page.setRouterToastEnabled(true);
    page.resize(400, 300);
    page.show();
    page.activateWindow();
    ToastRecorder toasts(&page);

    openProject(QStringLiteral("Song"));
    pushEdit(1000);
    tick();
    const QString first = copyAt(m_now);
    ASSERT_EQ(io()->getAutoSaveRecord(), first);
    const int savedIndex = io()->lastAutoSaveUndoIndex();

    pushEdit(2000);
    ProjectFileIO::Private::g_packHook = &failingPack;
    tick();
    ProjectFileIO::Private::g_packHook = nullptr;
    const QString message = QStringLiteral("保存工程时出现问题，错误：%1。")
                                .arg(ProjectFileIO::errorString(ProjectFileIO::CryptoFail));
    EXPECT_TRUE(qovtest::waitUntil([&] { return toasts.texts().contains(message); }))
        << qPrintable(toasts.texts().join(' '));
    EXPECT_EQ(io()->getAutoSaveRecord(), first);
    EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {QFileInfo(first).fileName()});
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), savedIndex);

    // The next tick tries again without a further edit.
    tick();
    EXPECT_EQ(io()->getAutoSaveRecord(), copyAt(m_now));
    EXPECT_EQ(durationInFile(copyAt(m_now)), 2000);
    EXPECT_FALSE(QFileInfo::exists(first));
}

// What the record and the folder hold when the record has just been set.
struct RecordStageSeen
{
    QMutex mutex;
    QString older;
    bool reached = false;
    bool olderStillThere = false;
    QString record;
};
RecordStageSeen *s_recordStage = nullptr;

void recordStageHook(RIRProjectIOPrivate::Stage stage, const QString &)
{
    if (stage != RIRProjectIOPrivate::Stage::AutoSaveRecordSet || !s_recordStage)
        return;
    QMutexLocker locker(&s_recordStage->mutex);
    s_recordStage->reached = true;
    s_recordStage->olderStillThere = QFileInfo::exists(s_recordStage->older);
    s_recordStage->record = UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
}

// The record moves to the new copy before the older one is removed: a kill in between leaves
// it naming a complete copy, never a removed one.
TEST_F(AutoSaveTest, RecordNamesTheNewCopyBeforeTheOlderGoes)
{
    openProject(QStringLiteral("Song"));
    pushEdit(1000);
    tick();
    RecordStageSeen seen;
    seen.older = copyAt(m_now);
    s_recordStage = &seen;
    RIRProjectIOPrivate::g_stageHook = &recordStageHook;
    pushEdit(2000);
    tick();
    RIRProjectIOPrivate::g_stageHook = nullptr;
    s_recordStage = nullptr;

    EXPECT_TRUE(seen.reached);
    EXPECT_EQ(seen.record, copyAt(m_now));
    EXPECT_TRUE(seen.olderStillThere);
    EXPECT_FALSE(QFileInfo::exists(seen.older));
}

// The index saved with a copy is the one read with its snapshot: an edit made while the copy
// is written goes into the next one.
TEST_F(AutoSaveTest, EditDuringAWriteIsSavedByTheNextTick)
{
    openProject(QStringLiteral("Song"));
    HeldWriter writes;
    writes.setHolding(true);
    pushEdit(1000);
    m_now = m_now.addSecs(1);
    const QString first = copyAt(m_now);
    io()->scheduleAutoSaveProject(false);
    ASSERT_TRUE(writes.waitHeld());
    const int snapshotIndex = RIRUndoStack::instance()->index();
    pushEdit(2000);
    writes.setHolding(false);
    writes.releaseOne();
    settle();

    EXPECT_EQ(io()->getAutoSaveRecord(), first);
    EXPECT_EQ(durationInFile(first), 1000);
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), snapshotIndex);

    tick();
    EXPECT_EQ(io()->getAutoSaveRecord(), copyAt(m_now));
    EXPECT_EQ(durationInFile(copyAt(m_now)), 2000);
    EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {QFileInfo(copyAt(m_now)).fileName()});
}

// A tick while the last copy is still being written starts nothing: two writes in flight
// could have the earlier remove the later one's copy. The edits wait for the next tick.
TEST_F(AutoSaveTest, TickDuringAWriteStartsNoSecondWrite)
{
    openProject(QStringLiteral("Song"));
    HeldWriter writes;
    writes.setHolding(true);
    pushEdit(1000);
    m_now = m_now.addSecs(1);
    const QString first = copyAt(m_now);
    io()->scheduleAutoSaveProject(false);
    ASSERT_TRUE(writes.waitHeld());

    pushEdit(2000);
    m_now = m_now.addSecs(1);
    io()->scheduleAutoSaveProject(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.startedCount(), 1);

    writes.setHolding(false);
    writes.releaseOne();
    settle();
    EXPECT_EQ(writes.startedCount(), 1);
    EXPECT_EQ(io()->getAutoSaveRecord(), first);
    EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {QFileInfo(first).fileName()});

    tick();
    EXPECT_EQ(writes.startedCount(), 2);
    EXPECT_EQ(io()->getAutoSaveRecord(), copyAt(m_now));
    EXPECT_EQ(durationInFile(copyAt(m_now)), 2000);
    EXPECT_EQ(entriesOf(autosaveFolder()), QStringList {QFileInfo(copyAt(m_now)).fileName()});
}

// A write in flight when the session lets its project go changes nothing of the next
// project: its index stays forgotten, so the next project's first edit is saved.
TEST_F(AutoSaveTest, WriteInFlightAtTheUnloadLeavesTheIndexForgotten)
{
    io()->initNewProject();
    HeldWriter writes;
    writes.setHolding(true);
    pushEdit(1000);
    io()->scheduleAutoSaveProject(false);
    ASSERT_TRUE(writes.waitHeld());

    // The unload waits for the write; its completion reaches this thread only afterwards.
    writes.setHolding(false);
    std::thread releaser([&writes] { writes.releaseOne(); });
    io()->unloadCurrentProject();
    releaser.join();
    EXPECT_FALSE(io()->isAutoSaveRunning());
    settle();
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), -1);

    io()->initNewProject();
    pushEdit(2000);
    tick();
    EXPECT_EQ(writes.startedCount(), 2);
    EXPECT_EQ(durationInFile(io()->tempProjectPath()), 2000);
}

// The join returns only once a write in flight is complete and recorded.
TEST_F(AutoSaveTest, JoinWaitsForTheWriteInFlight)
{
    openProject(QStringLiteral("Song"));
    HeldWriter writes;
    writes.setHolding(true);
    pushEdit(1000);
    m_now = m_now.addSecs(1);
    io()->scheduleAutoSaveProject(false);
    ASSERT_TRUE(writes.waitHeld());
    EXPECT_TRUE(io()->isAutoSaveRunning());
    EXPECT_TRUE(io()->getAutoSaveRecord().isEmpty());

    writes.setHolding(false);
    // Let go from another thread while this one is inside the join.
    std::thread releaser([&writes] { writes.releaseOne(); });
    io()->joinFileAsyncSaveFutures();
    releaser.join();
    EXPECT_FALSE(io()->isAutoSaveRunning());
    EXPECT_EQ(io()->getAutoSaveRecord(), copyAt(m_now));
    EXPECT_EQ(durationInFile(copyAt(m_now)), 1000);
}

TEST_F(AutoSaveTest, TimerTicksAtTheConfiguredInterval)
{
    m_interval.reset();
    m_interval = std::make_unique<ScopedEnv>(RIRProjectIO::kAutoSaveIntervalVar, "50");
    m_io = std::make_unique<RIRProjectIO>();
    useClock();
    ASSERT_EQ(io()->autoSaveTimer()->interval(), 50);
    EXPECT_FALSE(io()->autoSaveTimer()->isActive());
    openProject(QStringLiteral("Song"));
    EXPECT_TRUE(io()->autoSaveTimer()->isActive());
    pushEdit(1000);
    EXPECT_TRUE(qovtest::waitUntil([&] { return !io()->getAutoSaveRecord().isEmpty(); }));
    settle();
    EXPECT_EQ(durationInFile(io()->getAutoSaveRecord()), 1000);

    // The unload stops the timer and forgets the last index.
    io()->unloadCurrentProject();
    EXPECT_FALSE(io()->autoSaveTimer()->isActive());
    EXPECT_EQ(io()->lastAutoSaveUndoIndex(), -1);
}

TEST(AutoSaveDefaultsTest, TimerRunsEveryTenSecondsUnlessTheVariableSaysOtherwise)
{
    for (const char *value : {static_cast<const char *>(nullptr), "0", "-5", "soon"}) {
        SCOPED_TRACE(value ? value : "unset");
        const ScopedEnv env(
            RIRProjectIO::kAutoSaveIntervalVar, value ? QByteArray(value) : QByteArray());
        const RIRProjectIO io;
        EXPECT_EQ(io.autoSaveTimer()->interval(), 10000);
        EXPECT_FALSE(io.autoSaveTimer()->isSingleShot());
    }
}

// --- Exit ----------------------------------------------------------------------------------

// A clean exit after the recovery check waits for the write in flight, then clears the
// record: the next start offers nothing to recover.
TEST(AutoSaveExitTest, ExitJoinsTheWritesBeforeClearingTheRecord)
{
    EXPECT_SCENARIO_PASSES(QStringLiteral("AutoSaveExitChild.DISABLED_ExitOrder"));
}

TEST(AutoSaveExitChild, DISABLED_ExitOrder)
{
    const ScopedEnv interval(RIRProjectIO::kAutoSaveIntervalVar, "3600000");
    RIRProjectIO *io = RIRProjectIO::instance();
    ASSERT_NE(io, nullptr);
    const QString folder = makeProjectFolder(QDir::homePath() + QStringLiteral("/Songs"), "Song");
    const QString song = QDir(folder).filePath("Song.qovp");
    ASSERT_TRUE(writeProject(song, defaultProjectInfo()));
    ASSERT_TRUE(io->loadProject(song));
    io->setHasAutosaveRecoverChecked(true);

    HeldWriter writes;
    writes.setHolding(true);
    pushEdit(1000);
    io->scheduleAutoSaveProject(false);
    ASSERT_TRUE(writes.waitHeld());
    writes.setHolding(false);
    // Let go once the exit has begun, so that the write completes while the exit runs.
    std::thread releaser;
    QTimer::singleShot(0, [&] {
        releaser = std::thread([&writes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            writes.releaseOne();
        });
    });
    QOVRouter::instance()->askApplicationExit();
    QTimer::singleShot(20000, [] { QCoreApplication::exit(-1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    if (releaser.joinable())
        releaser.join();
    EXPECT_EQ(writes.startedCount(), 1);
    // Read from the store: the exit has let the singletons go.
    const QString record = UserDefaults::getString(
        RIRProjectIO::recordFilePath(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
    EXPECT_TRUE(record.isEmpty()) << qPrintable(record);
}

} // namespace
