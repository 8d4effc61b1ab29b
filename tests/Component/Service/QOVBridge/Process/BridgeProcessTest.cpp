// The running program started by a plug-in: a fresh home, a fake plug-in listening on a free
// loopback port with its token file written, and the program started with "-plugin<port>",
// as the plug-in starts it. The program's first frame is its answer to the fake's challenge,
// proving that token, then "studio_prepared"; it answers "ask_project_data" with a project file's
// text and streams contiguous audio for a scripted stretch of the host's timeline.
#include <gtest/gtest.h>

#include "Component/Application/StudioProcess.h"
#include "Component/Project/ProjectFileIO/ProjectFileIO.h"
#include "support/FakeBridgePlugin.h"
#include "support/QtWaiters.h"
#include "support/TempHome.h"

namespace {

using studiotest::Studio;

class BridgeProcessTest : public TempHomeTest
{ };

TEST_F(
    BridgeProcessTest, APlugInStartedProgramProvesTheTokenFirstAnswersForItsProjectAndStreamsAhead)
{
    FakeBridgePlugin plugin;
    ASSERT_TRUE(plugin.listen());
    Studio studio({QStringLiteral("-plugin%1").arg(plugin.port())});
    ASSERT_TRUE(studio.waitUntilReady()) << qPrintable(studio.describe());

    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.isPrepared(); }, 30000))
        << "topics so far: " << qPrintable(plugin.topics().join(QLatin1Char(' '))) << "; "
        << qPrintable(studio.describe());
    ASSERT_GE(plugin.topics().size(), 2);
    EXPECT_EQ(plugin.topics().first(), QStringLiteral("bridge_answer"));
    EXPECT_TRUE(plugin.proofAccepted());
    EXPECT_EQ(plugin.topics().count(QStringLiteral("studio_prepared")), 1);
    EXPECT_EQ(plugin.connectionCount(), 1);

    // The host saves its document: the program answers with the project file's text.
    ASSERT_TRUE(plugin.sendTopic("ask_project_data"));
    ASSERT_TRUE(qovtest::waitUntil(
        [&] { return plugin.topics().contains(QStringLiteral("send_project_data")); }, 10000))
        << qPrintable(studio.describe());
    QByteArray text;
    for (const qovvst::QOVvstMsg &message : plugin.messages())
        if (message.topic() == "send_project_data")
            text = QByteArray::fromStdString(message.send_project_data().data());
    ASSERT_FALSE(text.isEmpty());
    ProjectFileIO::Error error = ProjectFileIO::NoError;
    const ProjectInfo project = ProjectFileIO::parseProject(text, QString(), &error);
    EXPECT_EQ(error, ProjectFileIO::NoError);
    EXPECT_FALSE(project.tracks.isEmpty());

    // The host plays 20 blocks of 512 samples from 0: the chunks cover them without a gap.
    QList<FakeBridgePlugin::Block> blocks;
    for (int i = 0; i < 20; ++i)
        blocks.append(FakeBridgePlugin::block(512LL * i, 512, 48000, 7, 2));
    plugin.scriptBlocks(blocks);
    ASSERT_TRUE(qovtest::waitUntil([&] { return plugin.isScriptFinished(); }, 30000))
        << plugin.chunks().size() << " chunks; " << qPrintable(studio.describe());
    EXPECT_TRUE(plugin.isCovered(7, 0, 512LL * 20));
    qint64 next = 0;
    for (const qovvst::return_audio &chunk : plugin.chunks()) {
        if (chunk.id() != 7)
            continue;
        EXPECT_EQ(chunk.sample_position(), next) << "a gap or an overlap in the stream";
        next = chunk.sample_position() + chunk.sample_count();
    }
    EXPECT_TRUE(studio.isRunning());
}

} // namespace
