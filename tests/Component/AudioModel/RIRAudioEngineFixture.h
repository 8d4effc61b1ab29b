#pragma once

#include <gtest/gtest.h>

#include <QDateTime>

#include <memory>

#include "Base/Core/QDateTime/UtcClock.h"
#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/AudioEngineWrapper.h"
#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Project.h"
#include "Component/Project/TempoInfo.h"
#include "Component/Service/QOVBridge/QOVBridgeService.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/CreateManager.h"
#include "support/FakeEngine.h"

// An engine front of its own on wrappers, a bridge service and a model of its own, over the
// fake engine (reset before each test). The project plays 4/4 at 120 bpm (0.5 s a beat,
// 960 ticks a second) and lasts 60 s; the throttles' clock is pinned.
class RIRAudioEngineFixture : public ::testing::Test
{
protected:
    static constexpr int kTicksPerSecond = 960;

    void SetUp() override
    {
        Project *project = Project::instance();
        m_savedTempos = project->tempoInfo();
        m_savedBeatsPerBar = project->beatsPerBar();
        m_savedDuration = project->duration();
        m_savedLoop = project->loop();
        m_savedLoopStart = project->loopStart();
        m_savedLoopEnd = project->loopEnd();
        m_savedCaret = TimelineGlobalState::instance()->caretTick();
        project->setTempoInfo({std::make_shared<TempoInfo>(0, 120.0, false)});
        project->setBeatsPerBar(4);
        project->setDuration(60 * kTicksPerSecond);
        project->setLoop(false);
        TimelineGlobalState::instance()->setCaretTick(0);
        Q_EMIT TimelineGlobalState::instance()->tempoChanged(); // the duration cache

        UtcClock::pin(QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC));

        m_transport = std::make_unique<AudioEngineWrapper>();
        m_bridge = std::make_unique<QOVBridgeService>();
        m_device = std::make_unique<AudioDeviceWrapper>();
        m_model = std::make_unique<RIRAudioGraphModel>();
        m_engine = std::make_unique<RIRAudioEngine>(RIRAudioEngine::Backends {
            m_transport.get(), m_bridge.get(), m_device.get(), m_model.get()});
        // Stands in for the studio window: the deferred wiring runs now.
        Q_EMIT CreateManager::instance()->mainStudioWidgetConstructed();
        FakeEngine::clearCalls();
    }

    void TearDown() override
    {
        m_engine.reset();
        m_model.reset();
        m_device.reset();
        m_bridge.reset();
        m_transport.reset();
        UtcClock::unpin();
        Project *project = Project::instance();
        project->setTempoInfo(m_savedTempos);
        project->setBeatsPerBar(m_savedBeatsPerBar);
        project->setDuration(m_savedDuration);
        project->setLoop(m_savedLoop);
        project->setLoopStart(m_savedLoopStart);
        project->setLoopEnd(m_savedLoopEnd);
        TimelineGlobalState::instance()->setCaretTick(m_savedCaret);
        Q_EMIT TimelineGlobalState::instance()->tempoChanged();
    }

    // The bridge active (plug-in mode) with the host in the given state.
    void bridgeWithHost(QOVBridgeService::PlayState state)
    {
        QOVBridgeWrapper::instance()->setPluginMode(true);
        m_bridge->relayPlayStateUpdate(state);
    }

    // Number of recorded calls of a facade function whose first argument is the value.
    static int callsWith(const QString &name, double value)
    {
        int found = 0;
        for (const FakeEngine::Call &call : FakeEngine::callsNamed(name))
            found += !call.args.isEmpty() && call.args.first().toDouble() == value ? 1 : 0;
        return found;
    }

public:
    // Public: tables of cases reach them through the fixture's pointer.
    std::unique_ptr<AudioEngineWrapper> m_transport;
    std::unique_ptr<QOVBridgeService> m_bridge;
    std::unique_ptr<AudioDeviceWrapper> m_device;
    std::unique_ptr<RIRAudioGraphModel> m_model;
    std::unique_ptr<RIRAudioEngine> m_engine;

private:
    QList<std::shared_ptr<TempoInfo>> m_savedTempos;
    int m_savedBeatsPerBar = 0;
    int m_savedDuration = 0;
    bool m_savedLoop = false;
    int m_savedLoopStart = 0;
    int m_savedLoopEnd = 0;
    int m_savedCaret = 0;
};
