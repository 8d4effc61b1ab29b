// A kill at any moment of a user save or of an auto-save loses nothing it must not: the user's
// file is as it was or the whole new one, no backup or sample copy is ever cut short, and the
// record names a complete copy that holds every edit the last finished auto-save took. A
// scenario child runs the real session, stops at a named point and is killed there (SIGKILL,
// nothing runs after it); the parent then looks at what is on disk, and a fresh child opens
// what the record names.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <random>
#include <unistd.h>

#include "Base/Core/QDateTime/QDateTimeHelper.h"
#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Base/Utils/Crypto/FileCrypto.h"
#include "Component/DataManagement/internal/FileManagerHooks.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectFileIO/internal/ProjectFileIOHooks.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "SessionTestSupport.h"
#include "support/ChildTest.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/WavWriter.h"

namespace {

using ProjectFileIO::Private::SaveStage;
using RIRProjectIOPrivate::Stage;

constexpr char kHomeVar[] = "QOV_PROJECTIO_KILL_HOME";
constexpr char kKindVar[] = "QOV_PROJECTIO_KILL_KIND";
constexpr char kStopVar[] = "QOV_PROJECTIO_KILL_STOP";
constexpr char kCountVar[] = "QOV_PROJECTIO_KILL_COUNT";
constexpr char kSeedVar[] = "QOV_PROJECTIO_KILL_SEED";
constexpr char kExpectedEditVar[] = "QOV_PROJECTIO_KILL_EXPECTED_EDIT";
// Lines of the child's journal start with this; the rest of its output is GoogleTest's.
constexpr char kJournalTag[] = "@journal ";
constexpr int kTakes = 3;
constexpr int kChildTimeoutMs = 120000;
// Ticks that start no write while edits wait, after which an auto-saving child gives up.
constexpr int kIdleTicksLimit = 50;
// Edit n sets the project's duration to kEditBase + n * kEditStep; any other duration is the
// state before the first edit.
constexpr int kEditBase = 960000;
constexpr int kEditStep = 480;

// The points a child stops at: the session's own, the project file front's and the sample
// copy's.
enum class Stop {
    FolderMade,
    SamplesHalfCopied,
    BeforeWrite,
    MidWrite,
    BeforeCommit,
    AfterRename,
    BackupMidWrite,
    BeforeTempRemoval,
    AutoSaveWritten,
    AutoSaveRecordSet,
};

const char *nameOf(Stop stop)
{
    switch (stop) {
    case Stop::FolderMade:
        return "folder made";
    case Stop::SamplesHalfCopied:
        return "samples half copied";
    case Stop::BeforeWrite:
        return "before write";
    case Stop::MidWrite:
        return "mid-write";
    case Stop::BeforeCommit:
        return "before commit";
    case Stop::AfterRename:
        return "after rename";
    case Stop::BackupMidWrite:
        return "mid backup";
    case Stop::BeforeTempRemoval:
        return "before temporary removal";
    case Stop::AutoSaveWritten:
        return "auto-save written";
    case Stop::AutoSaveRecordSet:
        return "record set";
    }
    return "?";
}

enum class Kind {
    SaveInPlace, // the opened project saved over its own file
    SaveAsFolder, // the opened project saved as a new project folder, its samples copied
    SaveNewProject, // a new project with recorded takes saved for the first time
    AutoSaveCopies, // the opened project auto-saved into copies beside it
    AutoSaveTempFile, // a new project with recorded takes auto-saved over the temporary file
};

const char *nameOf(Kind kind)
{
    switch (kind) {
    case Kind::SaveInPlace:
        return "save in place";
    case Kind::SaveAsFolder:
        return "save as a new folder";
    case Kind::SaveNewProject:
        return "first save of a new project";
    case Kind::AutoSaveCopies:
        return "auto-save copies";
    case Kind::AutoSaveTempFile:
        return "auto-save of the temporary file";
    }
    return "?";
}

int durationOfEdit(int edit)
{
    return kEditBase + edit * kEditStep;
}

int editOfDuration(int duration)
{
    if (duration <= kEditBase || (duration - kEditBase) % kEditStep != 0)
        return 0;
    return (duration - kEditBase) / kEditStep;
}

// Where everything of one case lies, under its own home.
struct Layout
{
    explicit Layout(const QString &home)
        : home(home)
    { }

    QString music() const { return home + QStringLiteral("/Music"); }
    QString songFolder() const { return music() + QStringLiteral("/Song"); }
    QString song() const { return songFolder() + QStringLiteral("/Song.qovp"); }
    QString oldBackup() const
    {
        return songFolder() + QStringLiteral("/autosave/Song_save_2020_01_01_00_00_00_000.qovp");
    }
    QString takeSource(int i) const { return home + QStringLiteral("/fixture/") + takeName(i); }
    static QString takeName(int i) { return QStringLiteral("take%1.wav").arg(i); }
    QString songTake(int i) const
    {
        return songFolder() + QStringLiteral("/Samples/Record/") + takeName(i);
    }
    // What the chooser answers, and the file the save makes of it.
    QString chosen(Kind kind) const
    {
        return kind == Kind::SaveAsFolder ? music() + QStringLiteral("/Other.qovp")
                                          : music() + QStringLiteral("/New.qovp");
    }
    QString target(Kind kind) const
    {
        switch (kind) {
        case Kind::SaveAsFolder:
            return music() + QStringLiteral("/Other/Other.qovp");
        case Kind::SaveNewProject:
            return music() + QStringLiteral("/New/New.qovp");
        default:
            return song();
        }
    }
    QString tempSamples() const { return home + QStringLiteral("/QOV_Studio/project/Samples"); }
    QString recordFile() const
    {
        return home + QStringLiteral("/QOV_Studio/UserDefaults/") + RIRProjectIO::kRecordFile;
    }

    QString home;
};

// --- The child's side -------------------------------------------------------------------

// Auto-save ticks seen by the child, and whether a write waits for the next one.
std::mutex s_tickMutex;
std::condition_variable s_tickCondition;
int s_ticks = 0;
bool s_holdWrites = false;

std::atomic<int> s_edits {0};
std::atomic<int> s_clockCalls {0};
std::atomic<int> s_reached {0};
// Set before the hooks go in, read-only while they run.
Stop s_stop = Stop::BeforeWrite;
int s_count = 1;
QString s_filePathPart; // the project file stages count only for paths that contain it

// Straight to the pipe with write(2): nothing waits in a buffer when the kill comes.
void journal(const QByteArray &line)
{
    const QByteArray text = QByteArray(kJournalTag) + line + '\n';
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n
            = ::write(STDOUT_FILENO, text.constData() + done, size_t(text.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

void reached(Stop stop, const QString &path)
{
    if (stop != s_stop || s_reached.fetch_add(1) + 1 != s_count)
        return;
    journal("killed " + QByteArray(nameOf(stop)) + ' ' + path.toUtf8());
    ::kill(::getpid(), SIGKILL);
}

void onSessionStage(Stage stage, const QString &path)
{
    switch (stage) {
    case Stage::SaveFolderMade:
        return reached(Stop::FolderMade, path);
    case Stage::BackupMidWrite:
        return reached(Stop::BackupMidWrite, path);
    case Stage::BeforeTempRemoval:
        return reached(Stop::BeforeTempRemoval, path);
    case Stage::AutoSaveWritten:
        return reached(Stop::AutoSaveWritten, path);
    case Stage::AutoSaveRecordSet:
        journal("record " + path.toUtf8());
        return reached(Stop::AutoSaveRecordSet, path);
    }
}

void onFileStage(SaveStage stage, const QString &path)
{
    if (!path.contains(s_filePathPart))
        return;
    switch (stage) {
    case SaveStage::BeforeWrite:
        return reached(Stop::BeforeWrite, path);
    case SaveStage::MidWrite:
        return reached(Stop::MidWrite, path);
    case SaveStage::BeforeCommit:
        return reached(Stop::BeforeCommit, path);
    case SaveStage::AfterRename:
        return reached(Stop::AfterRename, path);
    }
}

void onCopiedFile(const QString &, const QString &target)
{
    reached(Stop::SamplesHalfCopied, target);
}

void holdWrites(bool hold)
{
    {
        const std::lock_guard<std::mutex> lock(s_tickMutex);
        s_holdWrites = hold;
    }
    s_tickCondition.notify_all();
}

void countTick()
{
    {
        const std::lock_guard<std::mutex> lock(s_tickMutex);
        ++s_ticks;
    }
    s_tickCondition.notify_all();
}

// Tells which edit a write holds, from the content itself. An auto-save's write lasts over a
// whole interval, so that ticks and edits come while it writes.
QByteArray journalAndPack(const QByteArray &content)
{
    {
        std::unique_lock<std::mutex> lock(s_tickMutex);
        const int start = s_ticks;
        s_tickCondition.wait_for(lock, std::chrono::seconds(30),
            [start] { return !s_holdWrites || s_ticks > start + 1; });
    }
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info
        = ProjectFileIO::parseProject(QJsonDocument::fromJson(content).object(), QString(), &error);
    journal("packed " + QByteArray::number(editOfDuration(info.duration)));
    return FileCrypto::pack(content);
}

void installHooks()
{
    RIRProjectIOPrivate::g_stageHook = &onSessionStage;
    ProjectFileIO::Private::g_saveStageHook = &onFileStage;
    ProjectFileIO::Private::g_packHook = &journalAndPack;
    FileManagerPrivate::g_copiedFileHook = &onCopiedFile;
}

void removeHooks()
{
    RIRProjectIOPrivate::g_stageHook = nullptr;
    ProjectFileIO::Private::g_saveStageHook = nullptr;
    ProjectFileIO::Private::g_packHook = nullptr;
    FileManagerPrivate::g_copiedFileHook = nullptr;
}

void pushEdit(int edit)
{
    sessiontest::pushEdit(durationOfEdit(edit));
    s_edits = edit;
    journal("edit " + QByteArray::number(edit));
}

// The child works in the home its parent prepared, not in the one the test main made.
Layout enterParentHome()
{
    const QString home = qEnvironmentVariable(kHomeVar);
    qputenv("HOME", home.toLocal8Bit());
    s_stop = Stop(qEnvironmentVariableIntValue(kStopVar));
    s_count = qMax(1, qEnvironmentVariableIntValue(kCountVar));
    return Layout(home);
}

Kind childKind()
{
    return Kind(qEnvironmentVariableIntValue(kKindVar));
}

// Takes recorded into the new project's samples, as the arrangement's recording makes them,
// and an audio track playing them.
bool recordTakes(RIRProjectIO *io, const Layout &layout)
{
    QStringList paths;
    for (int i = 1; i <= kTakes; ++i) {
        const QString path = io->getExactProjectSamplesFolderPath(RIRProjectIO::kRecordSamples)
            + QLatin1Char('/') + Layout::takeName(i);
        if (!QFile::copy(layout.takeSource(i), path))
            return false;
        io->registerGeneratedSampleInSession(RIRProjectIO::kRecordSamples, Layout::takeName(i));
        paths << path;
    }
    Project::changeProject(sessiontest::projectWithAudio(paths));
    return true;
}

// Child: opens or starts the project of its kind, edits it once and saves; killed at the
// stop it was given.
TEST(ProjectIOKillChild, DISABLED_SaveAndDie)
{
    const Layout layout = enterParentHome();
    const Kind kind = childKind();
    RIRProjectIO *io = RIRProjectIO::instance();
    ASSERT_NE(io, nullptr);
    if (kind == Kind::SaveNewProject) {
        io->initNewProject();
        ASSERT_TRUE(recordTakes(io, layout));
    } else {
        ASSERT_TRUE(io->loadProject(layout.song()));
    }
    s_filePathPart = layout.target(kind);
    const QString chosen = layout.chosen(kind);
    io->setSaveLocationChooser(
        [chosen](QWidget *, const QString &, const QString &, const QString &) { return chosen; });
    pushEdit(1);
    QWidget parent;
    installHooks();
    const RIRProjectIODefines::UserSaveResult result
        = io->saveCurrentProject(&parent, kind == Kind::SaveAsFolder);
    removeHooks();
    FAIL() << "not stopped " << nameOf(s_stop) << "; the save returned " << int(result);
}

// Child: opens or starts the project of its kind, edits it once, then a seeded number of times
// at each tick that finds a write running (each write lasts over a whole interval), until it
// is killed at the count-th time it reaches its stop. The clock that names the copies tells
// which edits each copy took.
TEST(ProjectIOKillChild, DISABLED_AutoSaveAndDie)
{
    const Layout layout = enterParentHome();
    const Kind kind = childKind();
    RIRProjectIO *io = RIRProjectIO::instance();
    ASSERT_NE(io, nullptr);
    const QDateTime base(QDate(2030, 1, 1), QTime(0, 0));
    io->setClock([base] {
        const QDateTime at = base.addSecs(s_clockCalls.fetch_add(1) + 1);
        journal("clock " + at.toString(QDateTimeHelper::timestampFormatStr()).toUtf8() + ' '
            + QByteArray::number(s_edits.load()));
        return at;
    });
    if (kind == Kind::AutoSaveTempFile) {
        io->initNewProject();
        ASSERT_TRUE(recordTakes(io, layout));
        s_filePathPart = io->tempProjectPath();
    } else {
        ASSERT_TRUE(io->loadProject(layout.song()));
        s_filePathPart = QStringLiteral("_autosave_");
    }
    const QTimer *timer = io->autoSaveTimer();
    ASSERT_NE(timer, nullptr);
    ASSERT_TRUE(timer->isActive());

    std::mt19937 random(quint32(qEnvironmentVariableIntValue(kSeedVar)));
    int edits = 0;
    QObject context;
    // The first edit starts the auto-saves; later ones come only while a write runs, so each
    // write after the first exists only if the edits made during the one before are saved.
    // A tick after a finished write starts the next one at once: a run of ticks that find no
    // write running means the waiting edits are never saved.
    int idleTicks = 0;
    QObject::connect(timer, &QTimer::timeout, &context, [&] {
        if (edits == 0) {
            pushEdit(++edits);
        } else if (io->isAutoSaveRunning()) {
            idleTicks = 0;
            for (int i = 1 + int(random() % 2); i > 0; --i)
                pushEdit(++edits);
        } else {
            ++idleTicks;
        }
        countTick();
    });
    holdWrites(true);
    installHooks();
    qovtest::waitUntil([&] { return idleTicks >= kIdleTicksLimit; }, kChildTimeoutMs / 2);
    removeHooks();
    holdWrites(false);
    FAIL() << "not stopped " << nameOf(s_stop) << " " << s_count << " times; reached "
           << s_reached.load() << ", " << edits << " edits, the last " << idleTicks
           << " ticks wrote nothing";
}

// Child: a fresh start of the session after a kill, then the file the record names opened as
// a user opens it; its edit and its audio are there.
TEST(ProjectIOKillChild, DISABLED_OpenTheRecord)
{
    enterParentHome();
    RIRProjectIO *io = RIRProjectIO::instance();
    ASSERT_NE(io, nullptr);
    const QString record = io->getAutoSaveRecord();
    ASSERT_FALSE(record.isEmpty());
    ASSERT_TRUE(io->loadProject(record)) << qPrintable(record);
    EXPECT_EQ(editOfDuration(Project::instance()->duration()),
        qEnvironmentVariableIntValue(kExpectedEditVar));
    const QStringList audio = sessiontest::liveAudioPaths();
    for (const QString &path : audio)
        EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
    if (Kind(qEnvironmentVariableIntValue(kKindVar)) == Kind::AutoSaveTempFile) {
        EXPECT_EQ(audio.size(), kTakes);
    }
}

// --- The parent's side ------------------------------------------------------------------

struct Journal
{
    bool killed = false;
    int edits = 0;
    QHash<QString, int> editsAtClock; // time stamp of a copy's name -> edits made by then
    QStringList records; // targets of the completed auto-saves, in order
    QList<int> recordedEdits; // the edit each completed auto-save wrote
    QByteArray output;
};

Journal readJournal(const QByteArray &output)
{
    Journal journal;
    journal.output = output;
    int packed = -1;
    const QByteArray tag(kJournalTag);
    for (const QByteArray &raw : output.split('\n')) {
        const int at = raw.indexOf(tag);
        if (at < 0)
            continue;
        const QByteArray line = raw.mid(at + tag.size());
        const QList<QByteArray> words = line.split(' ');
        if (words.first() == "killed") {
            journal.killed = true;
        } else if (words.first() == "edit" && words.size() == 2) {
            journal.edits = words.at(1).toInt();
        } else if (words.first() == "clock" && words.size() == 3) {
            journal.editsAtClock.insert(QString::fromUtf8(words.at(1)), words.at(2).toInt());
        } else if (words.first() == "packed" && words.size() == 2) {
            packed = words.at(1).toInt();
        } else if (words.first() == "record") {
            journal.records << QString::fromUtf8(line.mid(7));
            journal.recordedEdits << packed;
        }
    }
    return journal;
}

// The edit a project file holds; -1 when it does not parse.
int editInFile(const QString &path)
{
    const int duration = sessiontest::durationInFile(path);
    return duration < 0 ? -1 : editOfDuration(duration);
}

QStringList audioPathsIn(const QString &path)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    QStringList paths;
    for (const auto &track : info.tracks) {
        if (const auto audio = std::dynamic_pointer_cast<AudioTrackInfo>(track)) {
            for (const auto &pattern : audio->patterns)
                paths << pattern->path;
        }
    }
    return paths;
}

QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The time stamp in a copy's name "<project>_autosave_<stamp>.qovp"; empty for other names.
QString stampOfCopy(const QString &path)
{
    static const QRegularExpression copy(QStringLiteral("_autosave_(.+)\\.qovp$"));
    const QRegularExpressionMatch match = copy.match(QFileInfo(path).fileName());
    return match.hasMatch() ? match.captured(1) : QString();
}

// A case's home with the opened project on disk: Song/Song.qovp (not yet edited) with an old
// backup in "autosave" and three takes in "Samples/Record".
class KillCase
{
public:
    KillCase()
        : m_layout(m_home.home())
    { }

    bool prepare()
    {
        if (!QDir().mkpath(QFileInfo(m_layout.takeSource(1)).absolutePath()))
            return false;
        for (int i = 1; i <= kTakes; ++i) {
            SineSpec spec;
            spec.frequency = 220.0 * i;
            spec.seconds = 0.05 * i;
            if (!writeSineWav(m_layout.takeSource(i), spec))
                return false;
            m_takes << qovtest::readFile(m_layout.takeSource(i));
            if (!qovtest::writeFile(m_layout.songTake(i), m_takes.last()))
                return false;
        }
        QStringList paths;
        for (int i = 1; i <= kTakes; ++i)
            paths << m_layout.songTake(i);
        sessiontest::makeProjectFolder(m_layout.music(), QStringLiteral("Song"));
        if (!sessiontest::writeProject(m_layout.song(), sessiontest::projectWithAudio(paths)))
            return false;
        m_songBytes = qovtest::readFile(m_layout.song());
        return !m_songBytes.isEmpty() && qovtest::writeFile(m_layout.oldBackup(), m_songBytes);
    }

    qovtest::ChildRun run(const QString &test, Kind kind, Stop stop, int count, quint32 seed,
        int expectedEdit = 0) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kHomeVar), m_layout.home);
        environment.insert(QString::fromLatin1(kKindVar), QString::number(int(kind)));
        environment.insert(QString::fromLatin1(kStopVar), QString::number(int(stop)));
        environment.insert(QString::fromLatin1(kCountVar), QString::number(count));
        environment.insert(QString::fromLatin1(kSeedVar), QString::number(seed));
        environment.insert(QString::fromLatin1(kExpectedEditVar), QString::number(expectedEdit));
        // Short enough for several writes a second; the user saves see no tick.
        const bool autoSave = kind == Kind::AutoSaveCopies || kind == Kind::AutoSaveTempFile;
        environment.insert(QString::fromLatin1(RIRProjectIO::kAutoSaveIntervalVar),
            autoSave ? QStringLiteral("20") : QStringLiteral("3600000"));
        return qovtest::runTestInChild(test, environment, kChildTimeoutMs, true);
    }

    const Layout &layout() const { return m_layout; }
    const QByteArray &songBytes() const { return m_songBytes; }
    QByteArray take(const QString &fileName) const
    {
        for (int i = 1; i <= kTakes; ++i) {
            if (Layout::takeName(i) == fileName)
                return m_takes.at(i - 1);
        }
        return QByteArray();
    }
    QString record() const
    {
        return UserDefaults::getString(
            m_layout.recordFile(), RIRProjectIO::kRecordGroup, RIRProjectIO::kRecordKey);
    }

private:
    TempHome m_home;
    Layout m_layout;
    QList<QByteArray> m_takes;
    QByteArray m_songBytes;
};

// Every sample under the folder is a whole copy of the take of its name.
void expectWholeSamples(const KillCase &killCase, const QString &samplesFolder)
{
    for (const QString &file : filesUnder(samplesFolder)) {
        EXPECT_EQ(qovtest::readFile(file), killCase.take(QFileInfo(file).fileName()))
            << "a cut sample: " << qPrintable(file);
    }
}

TEST(ProjectIOKillTest, AKilledUserSaveLeavesTheOldFileOrTheWholeNewOne)
{
    const struct
    {
        Kind kind;
        Stop stop;
        int count;
    } cases[] = {
        {Kind::SaveInPlace, Stop::BeforeWrite, 1},
        {Kind::SaveInPlace, Stop::MidWrite, 1},
        {Kind::SaveInPlace, Stop::BeforeCommit, 1},
        {Kind::SaveInPlace, Stop::AfterRename, 1},
        {Kind::SaveInPlace, Stop::BackupMidWrite, 1},
        {Kind::SaveInPlace, Stop::BeforeTempRemoval, 1},
        {Kind::SaveAsFolder, Stop::FolderMade, 1},
        {Kind::SaveAsFolder, Stop::SamplesHalfCopied, 2},
        {Kind::SaveAsFolder, Stop::MidWrite, 1},
        {Kind::SaveAsFolder, Stop::AfterRename, 1},
        {Kind::SaveAsFolder, Stop::BackupMidWrite, 1},
        {Kind::SaveAsFolder, Stop::BeforeTempRemoval, 1},
        {Kind::SaveNewProject, Stop::FolderMade, 1},
        {Kind::SaveNewProject, Stop::SamplesHalfCopied, 2},
        {Kind::SaveNewProject, Stop::BeforeWrite, 1},
        {Kind::SaveNewProject, Stop::MidWrite, 1},
        {Kind::SaveNewProject, Stop::BeforeCommit, 1},
        {Kind::SaveNewProject, Stop::AfterRename, 1},
        {Kind::SaveNewProject, Stop::BackupMidWrite, 1},
        {Kind::SaveNewProject, Stop::BeforeTempRemoval, 1},
    };
    for (const auto &killed : cases) {
        SCOPED_TRACE(std::string(nameOf(killed.kind)) + ", killed " + nameOf(killed.stop));
        KillCase killCase;
        ASSERT_TRUE(killCase.prepare());
        const Layout &layout = killCase.layout();
        const qovtest::ChildRun run
            = killCase.run(QStringLiteral("ProjectIOKillChild.DISABLED_SaveAndDie"), killed.kind,
                killed.stop, killed.count, 0);
        const Journal journal = readJournal(run.standardOutput);
        ASSERT_TRUE(run.finished);
        ASSERT_EQ(run.exitStatus, QProcess::CrashExit) << run.standardOutput.toStdString();
        ASSERT_TRUE(journal.killed) << run.standardOutput.toStdString();

        // The new file is in place from the rename on; before, nothing stands under its name.
        const bool replaced = killed.stop == Stop::AfterRename
            || killed.stop == Stop::BackupMidWrite || killed.stop == Stop::BeforeTempRemoval;
        const QString target = layout.target(killed.kind);
        const QString targetFolder = QFileInfo(target).absolutePath();
        if (killed.kind == Kind::SaveInPlace && replaced)
            EXPECT_EQ(editInFile(layout.song()), 1);
        else
            EXPECT_EQ(qovtest::readFile(layout.song()), killCase.songBytes());
        if (killed.kind != Kind::SaveInPlace) {
            if (!replaced) {
                EXPECT_FALSE(QFileInfo::exists(target));
            } else {
                EXPECT_EQ(editInFile(target), 1);
                // Its audio: the copies in its own folder, whole.
                const QStringList audio = audioPathsIn(target);
                EXPECT_EQ(audio.size(), kTakes);
                for (const QString &path : audio) {
                    EXPECT_TRUE(path.startsWith(targetFolder + QLatin1Char('/')))
                        << qPrintable(path);
                    EXPECT_EQ(qovtest::readFile(path), killCase.take(QFileInfo(path).fileName()))
                        << qPrintable(path);
                }
            }
        }
        expectWholeSamples(killCase, layout.songFolder() + QStringLiteral("/Samples"));
        expectWholeSamples(killCase, targetFolder + QStringLiteral("/Samples"));
        // Until the new project is whole, the temporary project keeps the recordings.
        if (killed.kind == Kind::SaveNewProject && !replaced) {
            for (int i = 1; i <= kTakes; ++i) {
                const QString take
                    = layout.tempSamples() + QStringLiteral("/Record/") + Layout::takeName(i);
                EXPECT_EQ(qovtest::readFile(take), killCase.take(Layout::takeName(i)))
                    << qPrintable(take);
            }
        }

        // No backup is ever cut: every project file in "autosave" opens, and a backup is the
        // old file or the new one.
        const QByteArray targetBytes = qovtest::readFile(target);
        for (const QString &folder : {layout.songFolder(), targetFolder}) {
            const QDir autosave(folder + QStringLiteral("/autosave"));
            for (const QString &name :
                autosave.entryList({QStringLiteral("*.qovp")}, QDir::Files)) {
                const QString file = autosave.filePath(name);
                EXPECT_GE(editInFile(file), 0) << "does not open: " << qPrintable(file);
                if (!name.contains(QLatin1String("_save_")))
                    continue;
                const QByteArray bytes = qovtest::readFile(file);
                const bool isOld = bytes == killCase.songBytes();
                const bool isNew = replaced && bytes == targetBytes;
                EXPECT_TRUE(isOld || isNew) << "a backup of neither file: " << qPrintable(file);
            }
        }
    }
}

TEST(ProjectIOKillTest, AKilledAutoSaveLeavesARecordNamingACompleteCopyOfTheLastFinishedWrite)
{
    // Seeded: the kill count and the edits after each tick come from it; another seed can be
    // tried with QOV_PROJECTIO_KILL_SEED.
    const quint32 seed = qEnvironmentVariableIsSet(kSeedVar)
        ? quint32(qEnvironmentVariableIntValue(kSeedVar))
        : 20261220u;
    std::mt19937 random(seed);
    const Stop stops[] = {Stop::BeforeWrite, Stop::MidWrite, Stop::BeforeCommit, Stop::AfterRename,
        Stop::AutoSaveWritten, Stop::AutoSaveRecordSet};
    for (const Kind kind : {Kind::AutoSaveCopies, Kind::AutoSaveTempFile}) {
        for (const Stop stop : stops) {
            const int count = 1 + int(random() % 4);
            const quint32 childSeed = random();
            SCOPED_TRACE(std::string(nameOf(kind)) + ", killed " + nameOf(stop) + " #"
                + std::to_string(count) + ", seed " + std::to_string(seed));
            KillCase killCase;
            ASSERT_TRUE(killCase.prepare());
            const Layout &layout = killCase.layout();
            const qovtest::ChildRun run
                = killCase.run(QStringLiteral("ProjectIOKillChild.DISABLED_AutoSaveAndDie"), kind,
                    stop, count, childSeed);
            const Journal journal = readJournal(run.standardOutput);
            ASSERT_TRUE(run.finished);
            ASSERT_EQ(run.exitStatus, QProcess::CrashExit) << run.standardOutput.toStdString();
            ASSERT_TRUE(journal.killed) << run.standardOutput.toStdString();
            const std::string output = run.standardOutput.toStdString();

            // One write at a time: the count-th write started after every earlier one ended.
            const int finishedBefore = stop == Stop::AutoSaveRecordSet ? count : count - 1;
            EXPECT_EQ(journal.records.size(), finishedBefore) << output;

            // Auto-save never writes the user's file, and leaves no copy that does not open.
            EXPECT_EQ(qovtest::readFile(layout.song()), killCase.songBytes());
            const QDir autosave(layout.songFolder() + QStringLiteral("/autosave"));
            for (const QString &name :
                autosave.entryList({QStringLiteral("*.qovp")}, QDir::Files)) {
                const QString file = autosave.filePath(name);
                const int edit = editInFile(file);
                EXPECT_GE(edit, 0) << "does not open: " << qPrintable(file);
                // A copy holds exactly the edits made before the tick that named it.
                const QString stamp = stampOfCopy(file);
                if (journal.editsAtClock.contains(stamp)) {
                    EXPECT_EQ(edit, journal.editsAtClock.value(stamp)) << qPrintable(file);
                }
            }
            expectWholeSamples(killCase, layout.tempSamples());

            const QString record = killCase.record();
            if (journal.records.isEmpty()) {
                if (!record.isEmpty()) {
                    EXPECT_GE(editInFile(record), 0) << qPrintable(record);
                }
                continue;
            }
            // The record names a complete file holding at least what the last finished
            // auto-save wrote: every edit made before the tick that started it.
            ASSERT_FALSE(record.isEmpty()) << output;
            const int recordedEdit = editInFile(record);
            ASSERT_GE(recordedEdit, 0) << "the record does not open: " << qPrintable(record);
            const QString last = journal.records.last();
            const int lastWritten = journal.recordedEdits.last();
            EXPECT_GE(recordedEdit, lastWritten) << qPrintable(record);
            if (kind == Kind::AutoSaveCopies) {
                EXPECT_EQ(QFileInfo(record).absolutePath(), autosave.absolutePath());
                ASSERT_TRUE(journal.editsAtClock.contains(stampOfCopy(last))) << output;
                EXPECT_EQ(lastWritten, journal.editsAtClock.value(stampOfCopy(last))) << output;
            } else {
                EXPECT_EQ(QFileInfo(record).fileName(), QFileInfo(last).fileName());
            }

            // A fresh start opens what the record names, with its edit and its audio.
            const qovtest::ChildRun reopened
                = killCase.run(QStringLiteral("ProjectIOKillChild.DISABLED_OpenTheRecord"), kind,
                    stop, 1, 0, recordedEdit);
            EXPECT_TRUE(reopened.finished);
            EXPECT_EQ(reopened.exitStatus, QProcess::NormalExit);
            EXPECT_EQ(reopened.exitCode, 0) << reopened.standardOutput.toStdString();
            // The user's file is still untouched after the recovery opened.
            EXPECT_EQ(qovtest::readFile(layout.song()), killCase.songBytes());
        }
    }
}

} // namespace
