#pragma once

#include <gtest/gtest.h>

#include <QList>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/Project.h"
#include "Component/Project/SingTrackInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Project/Track/AudioTrack.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "Feature/Create/CreateManager.h"
#include "support/FakeEngine.h"

// A model of its own with a context on the fake engine, wired to an arrangement state of
// its own as the studio window would wire it. The project plays at 120 bpm (960 ticks a
// second); tracks a test adds to the live project go again in TearDown.
class RIRAudioGraphModelMirrorFixture : public ::testing::Test
{
protected:
    static constexpr int kTicksPerSecond = 960;

    void SetUp() override
    {
        Project *project = Project::instance();
        m_savedTempos = project->tempoInfo();
        m_savedMasterGain = project->master().gain();
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();

        // The singleton model waits for the studio window too: it has to take its turn
        // while no state is alive, or it would mirror this test's tracks as well.
        RIRAudioGraphModel::instance();
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();

        m_state = std::make_unique<TrackViewState>();
        m_model = std::make_unique<RIRAudioGraphModel>();
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        m_model->createAudioContext();
        FakeEngine::clearCalls();
    }

    void TearDown() override
    {
        Project *project = Project::instance();
        for (const auto &track : m_added)
            project->deleteTrack(track);
        m_model.reset();
        m_state.reset();
        project->master().setGain(m_savedMasterGain);
        project->setTempoInfo(m_savedTempos);
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    }

    template <typename T>
    std::shared_ptr<T> addToProject(std::shared_ptr<T> track)
    {
        Project::instance()->addTrack(track);
        m_added.append(track);
        return track;
    }

    std::shared_ptr<SingTrack> singTrack()
    {
        return addToProject(std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>(QStringLiteral("#B17EF3"), SingerMixInfo())));
    }
    std::shared_ptr<AudioTrack> audioTrack()
    {
        return addToProject(std::make_shared<AudioTrack>(
            std::make_shared<AudioTrackInfo>(QStringLiteral("#B17EF3"))));
    }
    std::shared_ptr<EmptyTrack> emptyTrack()
    {
        return addToProject(std::make_shared<EmptyTrack>(
            std::make_shared<EmptyTrackInfo>(QStringLiteral("#B17EF3"))));
    }
    static std::shared_ptr<SingPattern> singPattern(int pos, int dur)
    {
        return std::make_shared<SingPattern>(std::make_shared<SingPatternInfo>(pos, dur));
    }

    std::unique_ptr<TrackViewState> m_state;
    std::unique_ptr<RIRAudioGraphModel> m_model;
    QList<std::shared_ptr<BaseTrack>> m_added;
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    float m_savedMasterGain = 0.0f;
};
