/*
 * Checks that the wrapper announces mode switches and lets an audio callback through to the engine
 * only when it can be rendered. The second test runs a table of cases, each on a reset fake, and
 * compares the recorded call, the samples and the log.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <vector>

#include "Component/AudioModel/QOVBridgeWrapper.h"
#include "support/FakeEngine.h"
#include "support/LogCapture.h"

namespace {

TEST(QOVBridgeWrapperTest, EverySwitchIsAnnounced)
{
    QOVBridgeWrapper bridge;
    QSignalSpy changed(&bridge, &QOVBridgeWrapper::pluginModeChanged);
    bridge.setPluginMode(true);
    bridge.setPluginMode(true);
    EXPECT_EQ(changed.count(), 2) << "also when the mode stays";
    EXPECT_TRUE(bridge.isPluginMode());
    bridge.setPluginMode(false);
    EXPECT_FALSE(bridge.isPluginMode());
}

TEST(QOVBridgeWrapperTest, RendersOnlyWithAContextAndBuffers)
{
    struct Case
    {
        const char *name;
        bool context;
        bool buffers;
        bool reachesEngine;
        const char *warning; // nullptr: logs nothing
    };
    const Case cases[] = {
        {"context", true, true, true, nullptr},
        {"no context", false, true, false, "Audio context missing! It will be no-op."},
        {"no buffers", true, false, false, "No buffer to render 4 samples into. Ignored."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the calls of the case before. Otherwise lastCall would still find the first case's
        // callback where the later ones expect none.
        FakeEngine::reset();
        FakeEngine::setContextExists(c.context);
        QOVBridgeWrapper bridge;
        bridge.setPluginMode(true);
        // 7 stands out from the zeros that the fake renders, so the samples show whether the
        // buffers were written.
        std::vector<float> left(4, 7.0f);
        std::vector<float> right(4, 7.0f);
        // Starts after the mode switch, so that only the callback's own messages count; the good
        // case must log nothing.
        LogCapture log;

        bridge.pluginAudioCallBack(
            96000, 4, 48000, c.buffers ? left.data() : nullptr, c.buffers ? right.data() : nullptr);

        const std::optional<FakeEngine::Call> call = FakeEngine::lastCall("pluginAudioCallBack");
        ASSERT_EQ(call.has_value(), c.reachesEngine);
        // A refused callback leaves no recorded call, so there are arguments to read only in this
        // branch.
        if (call) {
            EXPECT_EQ(call->args.at(0).toLongLong(), 96000);
            EXPECT_EQ(call->args.at(1).toLongLong(), 4);
            EXPECT_DOUBLE_EQ(call->args.at(2).toDouble(), 48000.0);
            EXPECT_EQ(left, std::vector<float>(4, 0.0f)) << "rendered";
        } else {
            EXPECT_EQ(left, std::vector<float>(4, 7.0f)) << "untouched";
            EXPECT_EQ(right, std::vector<float>(4, 7.0f));
        }
        if (c.warning)
            EXPECT_TRUE(log.contains(QString::fromLatin1(c.warning)));
        else
            EXPECT_TRUE(log.messages().isEmpty()) << log.messages().join('\n').toStdString();
    }
}

} // namespace
