#include "process/AudioContext.h"
#include "EngineNotifier.h"
#include "ProjectManager.h"

#include "QOVAudioSDK/ContextBridge.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <tuple>
#include <vector>

namespace {

struct Report
{
    long long trackId;
    float left;
    float right;
    std::thread::id thread;
};

class AudioContextReports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qov::ContextBridge::registerRMSHandler([this](long long trackId, float left, float right) {
            std::lock_guard<std::mutex> guard(m_mutex);
            m_reports.push_back({trackId, left, right, std::this_thread::get_id()});
        });
        qov::ContextBridge::createAudioContext();
    }

    void TearDown() override
    {
        qov::ContextBridge::registerRMSHandler(nullptr);
        qov::ContextBridge::releaseAudioContext();
    }

    qov::AudioContext *context() const
    {
        return qov::ProjectManager::shared()->getCurrentAudioContext();
    }

    std::vector<Report> reports()
    {
        EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_reports;
    }

    std::mutex m_mutex;
    std::vector<Report> m_reports;
};

TEST_F(AudioContextReports, LevelReportReachesTheHandlerOffTheReportingThread)
{
    context()->onTrackRMSCallback(7, 0.5f, 0.25f);

    const std::vector<Report> received = reports();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(std::make_tuple(received[0].trackId, received[0].left, received[0].right),
        std::make_tuple(7LL, 0.5f, 0.25f));
    EXPECT_NE(received[0].thread, std::this_thread::get_id());
}

TEST_F(AudioContextReports, HandlerOutlivesTheContextAndAnEmptyOneStopsCalls)
{
    qov::ContextBridge::releaseAudioContext();
    qov::ContextBridge::createAudioContext();
    context()->onTrackRMSCallback(1, 0.1f, 0.1f);
    ASSERT_EQ(reports().size(), 1u);

    qov::ContextBridge::registerRMSHandler(nullptr);
    context()->onTrackRMSCallback(2, 0.2f, 0.2f);
    EXPECT_EQ(reports().size(), 1u);
}

} // namespace
