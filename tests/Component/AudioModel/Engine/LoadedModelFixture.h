#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "support/EngineRender.h"
#include "support/QtWaiters.h"

// The model singleton with the audio context a loaded project gives it, rendered in plug-in
// mode without a sound card, and a temporary folder for the test's files. Subclasses call
// this SetUp first and this TearDown last.
class LoadedModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_render = std::make_unique<EngineRender>(false);
        m_model = RIRAudioGraphModel::instance();
        emit RIRProjectIO::instance()->projectLoaded();
        ASSERT_TRUE(m_model->available());
        // A new context is brought to the model's project sample rate on a worker.
        ASSERT_TRUE(qovtest::waitUntil([this] { return !m_model->projectBackendReloading(); }));
    }
    void TearDown() override
    {
        emit RIRProjectIO::instance()->projectUnloaded();
        m_render.reset();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<EngineRender> m_render;
    RIRAudioGraphModel *m_model = nullptr;
};
