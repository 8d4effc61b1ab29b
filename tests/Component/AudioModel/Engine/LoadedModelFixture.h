#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"

// Around the fixture Base: the model singleton with the audio context a loaded project gives
// it, rendered in plug-in mode without a sound card, and a temporary folder for the test's
// files. The project loads before Base's SetUp and unloads after its TearDown. Subclasses call
// this SetUp first and this TearDown last.
template <typename Base = ::testing::Test>
class LoadedEngineFixture : public Base
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_engine = std::make_unique<LoadedEngineProject>();
        m_render = &m_engine->render();
        m_model = m_engine->model();
        const QString problem = m_engine->waitUntilBuilt();
        ASSERT_TRUE(problem.isEmpty()) << qPrintable(problem);
        Base::SetUp();
    }
    void TearDown() override
    {
        Base::TearDown();
        m_render = nullptr;
        m_engine.reset();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<LoadedEngineProject> m_engine;
    EngineRender *m_render = nullptr;
    RIRAudioGraphModel *m_model = nullptr;
};

using LoadedModelTest = LoadedEngineFixture<>;
