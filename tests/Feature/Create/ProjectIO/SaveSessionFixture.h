#pragma once

// A project session of its own on a fresh home, the live project swapped for one with audio
// patterns, and a save dialog that answers from a list. Shared by the save and samples tests.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QUndoCommand>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "Component/Project/ProjectInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/ProjectIO/internal/RIRProjectIOHooks.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "support/TempHome.h"

namespace savefixture {

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The audio pattern paths of the live project, in track and pattern order.
inline QStringList livePatternPaths()
{
    QStringList paths;
    Project::instance()->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        track->foreachPattern(
            [&](std::shared_ptr<AudioPattern> pattern) { paths << pattern->path(); });
    });
    return paths;
}

// The default project plus one audio track holding a pattern per path.
inline void setLiveProject(const QStringList &patternPaths)
{
    ProjectInfo info = defaultProjectInfo();
    QList<std::shared_ptr<AudioPatternInfo>> patterns;
    int pos = 0;
    for (const QString &path : patternPaths) {
        patterns << std::make_shared<AudioPatternInfo>(path, pos, 1920, 0.0f);
        pos += 1920;
    }
    info.tracks.append(std::make_shared<AudioTrackInfo>(QStringLiteral("takes"),
        QStringLiteral("#B17EF3"), 0.0f, 0.0f, false, false, false, false, 0, patterns));
    Project::changeProject(info);
}

// Removes the first pattern of the live project whose path is path.
inline bool deleteLivePattern(const QString &path)
{
    bool deleted = false;
    Project::instance()->foreachAudioTrack([&](std::shared_ptr<AudioTrack> track) {
        for (int i = 0; !deleted && i < track->patternCount(); ++i) {
            if (track->getPatternAt(i)->path() == path)
                deleted = track->deletePattern(i) != nullptr;
        }
    });
    return deleted;
}

inline void makeEdit()
{
    RIRUndoStack::instance()->push(new QUndoCommand(QStringLiteral("an edit")));
}

inline bool parses(const QString &path)
{
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    ProjectFileIO::parseProject(path, &error);
    return error == ProjectFileIO::NoError;
}

// Backup names in the folder's "autosave", sorted.
inline QStringList backupsIn(const QString &projectFolder)
{
    return QDir(projectFolder + QStringLiteral("/autosave"))
        .entryList({QStringLiteral("*_save_*.qovp")}, QDir::Files, QDir::Name);
}

class SaveSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_savedProject = Project::instance()->getProjectInfo();
        m_io = std::make_unique<RIRProjectIO>();
        m_io->setSaveLocationChooser([this](QWidget *, const QString &caption,
                                         const QString &proposed, const QString &filter) {
            m_captions << caption;
            m_proposals << proposed;
            m_filters << filter;
            return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        });
        m_time = QDateTime(QDate(2026, 3, 4), QTime(17, 8, 9, 123));
        m_io->setClock([this] { return m_time; });
        m_music = m_home.home() + QStringLiteral("/Music");
        QDir().mkpath(m_music);
        setLiveProject({});
        RIRUndoStack::instance()->clear();
    }

    void TearDown() override
    {
        RIRProjectIOPrivate::g_stageHook = nullptr;
        m_io.reset();
        RIRUndoStack::instance()->clear();
        Project::changeProject(m_savedProject);
    }

    QString tempSamples(const QString &sub) const
    {
        return QFileInfo(m_io->tempProjectPath()).absolutePath() + QStringLiteral("/Samples/")
            + sub;
    }

    // A save through the dialog, answered with chosen; the clock moves on a second after.
    RIRProjectIO::UserSaveResult saveAs(const QString &chosen)
    {
        m_answers << chosen;
        const auto result = m_io->saveCurrentProject(&m_parent, true);
        m_time = m_time.addSecs(1);
        return result;
    }

    TempHome m_home;
    ProjectInfo m_savedProject;
    std::unique_ptr<RIRProjectIO> m_io;
    QWidget m_parent;
    QStringList m_answers;
    QStringList m_captions;
    QStringList m_proposals;
    QStringList m_filters;
    QDateTime m_time;
    QString m_music;
};

} // namespace savefixture
