#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <QUndoCommand>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Project/ProjectInfo.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/ModalWatchdog.h"
#include "support/TempHome.h"

// Shared by the tests of the project session: a session of its own in a fresh home, project
// files on disk, and edits on the studio's undo stack. GUI thread only.
namespace sessiontest {

// Makes the current folder another one while it lives.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const QString &folder)
        : m_previous(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~ScopedCurrentFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// An edit of the live project that a saved file shows: it sets the project's duration.
class DurationEdit : public QUndoCommand
{
public:
    explicit DurationEdit(int duration);
    void redo() override;
    void undo() override;

private:
    int m_duration = 0;
    int m_previous = 0;
};

// Pushes a DurationEdit onto the studio's undo stack.
void pushEdit(int duration);

// The default project with one more audio track playing these files, one pattern each.
ProjectInfo projectWithAudio(const QStringList &audioPaths);
// Writes the record as a project file, making missing folders; false on failure.
bool writeProject(const QString &path, const ProjectInfo &info);
// The same with the paths written exactly as given (a relative "../x" stays relative).
bool writeProjectWithRawPaths(const QString &path, const ProjectInfo &info);
// Makes parent/name with its "autosave" subfolder and returns parent/name.
QString makeProjectFolder(const QString &parent, const QString &name);
// The audio paths of the live project, tracks and patterns in order.
QStringList liveAudioPaths();
// The duration stored in a project file; -1 when it does not parse.
int durationInFile(const QString &path);
// Names of the entries of a folder, sorted; empty for a missing folder.
QStringList entriesOf(const QString &folder);

// Every test gets a fresh home and its own session, made after the home so that its
// temporary project lies there. The live project and the undo stack are put back afterwards.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // home()/name
    QString inHome(const QString &name) const;
    RIRProjectIO *io() const { return m_io.get(); }

    TempHome m_home;
    std::unique_ptr<RIRProjectIO> m_io;
    // A question nobody answers fails the test instead of hanging the run.
    ModalWatchdog m_watchdog {60000};

private:
    ProjectInfo m_savedProject;
};

} // namespace sessiontest
