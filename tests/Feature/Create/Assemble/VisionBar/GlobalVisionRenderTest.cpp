// The overview's boxes follow the synthesis: a sing pattern that waits for its singing is
// marked, and the mark goes once the singing has arrived.

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QTest>
#include <QWidget>

#include <memory>

#include "Component/Project/Project.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSPiece.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSTestSupport.h"
#include "Feature/Create/Assemble/Common/Timeline/TimelineGlobalState.h"
#include "Feature/Create/Assemble/VisionBar/GlobalVision/RIRGlobalVisionModel.h"

#include "support/QtWaiters.h"

namespace {

using namespace SVSTestSupport;

class GlobalVisionRenderTest : public SVSSceneTest
{
protected:
    // Touches the shared timeline state so that it exists before the test adds a group and reports
    // audio.
    void SetUp() override { TimelineGlobalState::instance(); }

    void TearDown() override
    {
        // The model goes first, so it no longer listens when the group is removed. The pattern is
        // null if the test stopped before building its scene.
        m_model.reset();
        if (m_pattern)
            SVSManager::instance()->removeGroup(m_pattern);
    }

    FakeSingSegmentBackend m_backend;
    std::shared_ptr<SingPattern> m_pattern;
    std::unique_ptr<QWidget> m_container;
    std::unique_ptr<RIRGlobalVisionModel> m_model;
};

TEST_F(GlobalVisionRenderTest, AWaitingSingPatternIsMarkedUntilItsSingingArrives)
{
    SceneOptions options;
    // One note of 960 ticks in a pattern of 9600 gives the group a single piece, so one delivery
    // of audio completes the pattern.
    options.patternDur = 10 * 960;
    options.notes = {span(960, 960)};
    SVSScene &s = makeScene(options);
    m_pattern = s.pattern();
    SVSGroup *group = SVSManager::instance()->addGroup(s.track(), m_pattern);
    group->resetNotes();
    ASSERT_EQ(group->pieces().size(), 1);
    ASSERT_TRUE(TimelineGlobalState::instance()->patternNeedRendering(m_pattern));

    m_container = std::make_unique<QWidget>();
    new QHBoxLayout(m_container.get());
    m_model = std::make_unique<RIRGlobalVisionModel>(m_container.get());
    // The model was given the container as its parent. It is detached because the unique_ptr owns
    // it, and two owners would delete it twice.
    m_model->setParent(nullptr);
    const int trackIndex = Project::instance()->getTrackIndex(s.track());
    ASSERT_EQ(m_model->patternMap().value(trackIndex).size(), 1);
    EXPECT_FALSE(m_model->patternMap().value(trackIndex)[0].rendered);

    // The synthesis service's report rebuilds the boxes without further help.
    handOverAudio(group->pieces().at(0));
    ASSERT_FALSE(TimelineGlobalState::instance()->patternNeedRendering(m_pattern));
    // The global flag flips at once but the boxes may be rebuilt later, hence the wait. value(0)
    // yields a default box if the list is empty for a moment, where an index would fail.
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return m_model->patternMap().value(trackIndex).value(0).rendered; }));
    EXPECT_TRUE(m_model->widget()->patternMap().value(trackIndex).value(0).rendered);
}

} // namespace
