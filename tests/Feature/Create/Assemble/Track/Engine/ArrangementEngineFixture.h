#pragma once

// The arrangement fixture over the real engine in plug-in render mode (no sound card): the
// audio graph model has a context, and audio patterns placed through addAudioPattern load
// real files from the test's temporary folder.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "Component/AudioModel/Engine/LoadedModelFixture.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "support/QtWaiters.h"
#include "support/WavWriter.h"

namespace arrangement_test {

// The project loads before the arrangement state exists.
class ArrangementEngineFixture : public LoadedEngineFixture<ArrangementFixture>
{
protected:
    // A mono 440 Hz sine of the given length in the temporary folder; empty on failure.
    QString sineFile(const QString &name, double seconds, int channels = 1)
    {
        SineSpec spec;
        spec.seconds = seconds;
        spec.channels = channels;
        const QString path = m_dir.filePath(name);
        return writeSineWav(path, spec) ? path : QString();
    }

    // Mirrors the track into the engine and adds the pattern to it; waits for its load and
    // answers whether it succeeded.
    bool mirrorAndLoad(
        const std::shared_ptr<AudioTrack> &track, const std::shared_ptr<AudioPattern> &pattern)
    {
        if (!m_model->hasTrackNode(track) && !m_model->addTrack(track))
            return false;
        QSignalSpy complete(m_model, &RIRAudioGraphModel::audioPatternLoadComplete);
        if (!m_model->addPattern(track, pattern))
            return false;
        return qovtest::waitForSignals(complete, 1, 20000) && complete.last().at(1).toBool();
    }

    // Patterns the state announces go into the engine and leave it, as in the studio (where
    // the model connects itself once the main window exists).
    void mirrorStatePatternAnnouncements()
    {
        QObject::connect(state.get(), &TrackViewState::patternAdded, m_model,
            [this](std::shared_ptr<PatternTrack> track, std::shared_ptr<BasePattern> pattern) {
                m_model->addPattern(track, pattern);
            });
        QObject::connect(state.get(), &TrackViewState::patternRemoved, m_model,
            [this](std::shared_ptr<PatternTrack>, std::shared_ptr<BasePattern> pattern) {
                m_model->removePattern(pattern);
            });
    }
};

} // namespace arrangement_test
