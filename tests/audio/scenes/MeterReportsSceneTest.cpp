// The level reports of a played scene once its sound has ended: they fall to zero, the zeros
// go out for a while, then the meters fall quiet instead of posting the same zeros every block.
#include "scenes/PluginScene.h"

#include <atomic>
#include <mutex>

namespace {

using qov::ContextBridge;
using qovtest::PluginScene;

class MeterReportsScene : public PluginScene
{
protected:
    void countReports()
    {
        ContextBridge::registerRMSHandler([this](long long, float left, float right) {
            const std::lock_guard<std::mutex> guard(m_mutex);
            ++m_reports;
            m_lastLeft = left;
            m_lastRight = right;
        });
        ContextBridge::registerMasterRMSHandler([this](float, float) {
            const std::lock_guard<std::mutex> guard(m_mutex);
            ++m_reports;
        });
    }

    int reports()
    {
        EXPECT_TRUE(qov::EngineNotifier::waitUntilDelivered());
        const std::lock_guard<std::mutex> guard(m_mutex);
        return m_reports;
    }

    std::mutex m_mutex;
    int m_reports = 0;
    float m_lastLeft = -1.0f;
    float m_lastRight = -1.0f;
};

TEST_F(MeterReportsScene, AfterTheSoundEndsTheLevelsReachZeroThenTheReportsStop)
{
    // Half a second of ramp at the start of a track, then nothing.
    const std::string ramp = writeRamp("ramp.wav", {2, 48000.0, 24000});
    const std::int64_t track = ContextBridge::addTrack();
    addSegment(track, addPattern(track, 0), ramp, 0, 24000);
    countReports();

    // The sound, then its fall-off: the 1 s level windows start over on silence.
    renderRange(0, 48000 * 3, 512);
    const int whileFalling = reports();
    EXPECT_GT(whileFalling, 0);
    {
        const std::lock_guard<std::mutex> guard(m_mutex);
        EXPECT_EQ(m_lastLeft, 0.0f);
        EXPECT_EQ(m_lastRight, 0.0f);
    }

    // Silence goes on: no report of it anymore.
    renderRange(48000 * 3, 48000 * 5, 512);
    EXPECT_EQ(reports(), whileFalling);
}

} // namespace
