/*
 * Edits, project files and a fixture for tests of the project session, all working on the one live
 * Project and the one undo stack of the process. Edits go through the stack and change the live
 * duration; the file helpers write a ProjectInfo to disk or read one back without touching the
 * live project. The fixture saves the live project before each test and puts it back afterwards,
 * so tests may change both freely.
 */
#include "SessionTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/TestFiles.h"

namespace sessiontest {

DurationEdit::DurationEdit(int duration)
    : QUndoCommand(QStringLiteral("duration %1").arg(duration))
    , m_duration(duration)
{ }

void DurationEdit::redo()
{
    // Read on each redo rather than in the constructor, so undo returns to the value that held
    // just before the edit was applied.
    m_previous = Project::instance()->duration();
    Project::instance()->setDuration(m_duration);
}

void DurationEdit::undo()
{
    Project::instance()->setDuration(m_previous);
}

void pushEdit(int duration)
{
    // push() runs redo() at once, so the duration has changed on return; the stack owns the
    // command and deletes it.
    RIRUndoStack::instance()->push(new DurationEdit(duration));
}

ProjectInfo projectWithAudio(const QStringList &audioPaths)
{
    ProjectInfo info = defaultProjectInfo();
    auto track = std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"));
    int pos = 0;
    for (const QString &path : audioPaths) {
        track->patterns.append(std::make_shared<AudioPatternInfo>(path, pos, 1920, 0.0f));
        // Patterns start 1920 apart: three paths give 0, 1920 and 3840. An empty list still adds a
        // track, without patterns.
        pos += 1920;
    }
    info.tracks.append(track);
    return info;
}

bool writeProject(const QString &path, const ProjectInfo &info)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    return ProjectFileIO::saveProject(info, path, &error);
}

bool writeProjectWithRawPaths(const QString &path, const ProjectInfo &info)
{
    QByteArray bytes;
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    // Without a path of its own the writer keeps every audio path as it is.
    ProjectFileIO::composeProject(info, bytes, QString(), &error);
    return error == ProjectFileIO::NoError && qovtest::writeFile(path, bytes);
}

QString makeProjectFolder(const QString &parent, const QString &name)
{
    const QString folder = QDir(parent).filePath(name);
    QDir().mkpath(QDir(folder).filePath(RIRProjectIO::kAutosaveFolder));
    return folder;
}

QStringList liveAudioPaths()
{
    QStringList paths;
    Project::instance()->foreachAudioTrack([&paths](std::shared_ptr<AudioTrack> track) {
        track->foreachPattern(
            [&paths](std::shared_ptr<AudioPattern> pattern) { paths << pattern->path(); });
    });
    return paths;
}

int durationInFile(const QString &path)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo info = ProjectFileIO::parseProject(path, &error);
    return error == ProjectFileIO::NoError ? info.duration : -1;
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and System also list dot files and broken links, so leftovers of a save show up.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

void SessionTest::SetUp()
{
    ASSERT_TRUE(m_home.isValid());
    m_savedProject = Project::instance()->getProjectInfo();
    RIRUndoStack::instance()->clear();
    m_io = std::make_unique<RIRProjectIO>();
}

void SessionTest::TearDown()
{
    // Null when SetUp stopped at its assertion, since TearDown runs even then.
    if (m_io)
        m_io->joinFileAsyncSaveFutures();
    m_io.reset();
    // Marks posted for the next turn (a relinked load) must not reach the next test.
    QCoreApplication::processEvents();
    // Clearing deletes the commands without undoing them; the next line restores the duration.
    RIRUndoStack::instance()->clear();
    Project::changeProject(m_savedProject);
}

QString SessionTest::inHome(const QString &name) const
{
    return QDir(m_home.home()).filePath(name);
}

} // namespace sessiontest
