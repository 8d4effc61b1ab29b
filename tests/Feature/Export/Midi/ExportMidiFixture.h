/*
 * Builds the surroundings for the note export tests and takes them down again. SetUp stashes the
 * live project, fills it with known tracks and gives the manager singleton raw pointers to a state
 * and a settings object that the fixture owns, so TearDown withdraws both before freeing them.
 * Save dialogs never open: an answerer notes each request in m_requests and returns m_answer.
 * Tests set that answer, drive the manager and look at the requests and the output folder.
 */
#pragma once

// The live project with two sung tracks around an audio one, an arrangement state over it
// registered with the note export, a fresh settings object in a temporary home, and the save
// dialog answered by the test.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "Base/UIKit/FileDialog/FileDialogs.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Export/Midi/ExportMidiConfig.h"
#include "Feature/Export/Midi/ExportMidiConfigDialog.h"
#include "Feature/Export/Midi/ExportMidiManager.h"
#include "support/ProjectStash.h"
#include "support/TempHome.h"

namespace exportmiditest {

// One note to build, in ticks counted from the start of its pattern, not of the song.
struct NoteSpec
{
    int pos;
    int dur;
    int pitch;
    const char *lyric;
    const char *vowel;
};

// Tracks while a test runs, 120 bpm, 4/4, 8 bars:
//   0 sing "Lead":    pattern at 0:   la [0,480) 60, li [480,960) 62, lu [1920,2400) 64
//   1 audio "Drums":  no pattern
//   2 sing "Harmony": pattern at 960: ha [0,480) 67  (global [960,1440))
class ExportMidiFixture : public ::testing::Test
{
protected:
    // Eight bars of 4 * 480 ticks, 15360 in all.
    static constexpr int kDuration = 8 * 1920;

    void SetUp() override
    {
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_home.isValid());
        m_project.takeOut(120.0, kDuration);
        // The beats per bar are saved separately from the stash, and TearDown sets them back after
        // the project has returned.
        m_savedBeats = Project::instance()->beatsPerBar();
        Project::instance()->setBeatsPerBar(4);
        Project::instance()->addTrack(singTrack("Lead", 0,
            {{0, 480, 60, "la", "a"}, {480, 480, 62, "li", "i"}, {1920, 480, 64, "lu", "u"}}));
        auto drums = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        drums->setName("Drums");
        Project::instance()->addTrack(drums);
        Project::instance()->addTrack(singTrack("Harmony", 960, {{0, 480, 67, "ha", "a"}}));

        m_state = std::make_unique<TrackViewState>();
        m_config = std::make_unique<ExportMidiConfig>();
        manager()->setConfig(m_config.get());
        manager()->registerTrackViewState(m_state.get());
        // The callback captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        FileDialogs::setAnswerer([this](const FileDialogs::Request &request) {
            m_requests.append(request);
            return m_answer;
        });
        m_folder = QDir(m_home.tempDir()).filePath("out");
        ASSERT_TRUE(QDir().mkpath(m_folder));
    }

    void TearDown() override
    {
        FileDialogs::setAnswerer({});
        if (ExportMidiConfigDialog *dialog = manager()->configDialog())
            dialog->close();
        // Finishes a closed dialog's deletion while the state and settings it was using still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        manager()->registerTrackViewState(nullptr);
        manager()->setConfig(nullptr);
        m_config.reset();
        m_state.reset();
        m_project.putBack();
        Project::instance()->setBeatsPerBar(m_savedBeats);
    }

    static ExportMidiManager *manager() { return ExportMidiManager::instance(); }

    static std::shared_ptr<SingTrack> singTrack(
        const QString &name, int patternPos, const QList<NoteSpec> &specs)
    {
        auto track = std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo()));
        track->setName(name);
        QList<std::shared_ptr<SingNoteInfo>> notes;
        for (const NoteSpec &spec : specs) {
            Syllable syllable;
            syllable.setVowel(QString::fromUtf8(spec.vowel));
            notes.append(std::make_shared<SingNoteInfo>(spec.pos, spec.dur, spec.pitch,
                QString::fromUtf8(spec.lyric), syllable, LanguageNS::Language::ENG, QList<int>(),
                QList<int>(), nullptr, 0));
        }
        // The pattern is two bars long whatever its notes are. Harmony's starts at 960 and so ends
        // at 4800, although its only note is over at 1440.
        track->appendPattern(std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(
            name, patternPos, 2 * 1920, 0, 2 * 1920, true, notes, ParametersInfo())));
        return track;
    }

    QString outPath(const QString &name) const { return QDir(m_folder).filePath(name); }
    // The file names in the output folder, sorted.
    QStringList written() const
    {
        // Folders are listed as well, so a folder placed where a file should go shows up in the
        // result.
        return QDir(m_folder).entryList(
            QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Declared first and so destroyed last, after the members that may still use the temporary
    // home.
    TempHome m_home;
    ProjectStash m_project;
    int m_savedBeats = 4;
    std::unique_ptr<TrackViewState> m_state;
    std::unique_ptr<ExportMidiConfig> m_config;
    QList<FileDialogs::Request> m_requests;
    // Left empty, it stands for a cancelled save dialog.
    QString m_answer;
    QString m_folder;
};

} // namespace exportmiditest
