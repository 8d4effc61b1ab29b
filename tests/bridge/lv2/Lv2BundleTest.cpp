// The built LV2 bundle as hosts see it: lilv's own tools list and describe it, and its
// manifest carries the 17 named stereo output groups and the version the program installs.

#include "Component/AppInfo/AppInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <map>
#include <set>
#include <string>

namespace {

const QString kUri = QStringLiteral(QOV_BRIDGE_LV2_URI);
// Written without a trailing slash: the code appends "/manifest.ttl" or "/" itself, and with one
// runTool's absolutePath() would give the bundle instead of its parent.
const QString kBundle = QStringLiteral(QOV_BRIDGE_LV2_BUNDLE);

// A lilv tool with only the build's bundle on its search path.
QString runTool(const QString &program, const QStringList &arguments)
{
    // Any failure comes back as text starting with "failed: ", so a caller's comparison fails and
    // shows the tool's own error output. waitForFinished also returns false when the program could
    // not be started.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LV2_PATH names directories that hold bundles, hence the bundle's parent. Replacing the
    // inherited value keeps plug-ins installed on the machine out of the listing.
    environment.insert(QStringLiteral("LV2_PATH"), QFileInfo(kBundle).absolutePath());
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

class Lv2Bundle : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, while TearDown still runs.
        ASSERT_TRUE(QFileInfo::exists(kBundle + QStringLiteral("/manifest.ttl"))) << "not built";
    }
};

TEST_F(Lv2Bundle, Lv2lsListsTheUri)
{
    const QStringList listed = runTool(QStringLiteral(QOV_LV2LS), {})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Equality, not containment: a second plug-in beside the bundle fails this just as a missing
    // one does.
    EXPECT_EQ(listed, QStringList {kUri});
}

TEST_F(Lv2Bundle, Lv2infoShowsTheNameThe34OutputsAndTimePosition)
{
    const QString info = runTool(QStringLiteral(QOV_LV2INFO), {kUri});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Name:\\s+QOV Bridge\\n"))))
        << info.toStdString();
    // Port blocks are separated by blank lines; count the audio outputs among them.
    int audioOutputs = 0;
    // An audio port block that does not mention OutputPort counts as an input, so the two counters
    // together cover every audio port.
    int audioInputs = 0;
    for (const QString &block : info.split(QStringLiteral("\n\n"))) {
        if (!block.contains(QStringLiteral("lv2core#AudioPort")))
            continue;
        if (block.contains(QStringLiteral("lv2core#OutputPort")))
            ++audioOutputs;
        else
            ++audioInputs;
    }
    // 17 stereo groups of two channels each.
    EXPECT_EQ(audioOutputs, 34);
    EXPECT_EQ(audioInputs, 0);
    EXPECT_TRUE(info.contains(QStringLiteral("http://lv2plug.in/ns/ext/state#interface")));

    // The plug-in's own manifest says its event input takes the host's transport.
    QFile dsp(kBundle + QStringLiteral("/dsp.ttl"));
    ASSERT_TRUE(dsp.open(QIODevice::ReadOnly));
    const QString turtle = QString::fromUtf8(dsp.readAll());
    // Excluding "]" between the terms keeps the match inside one bracketed port description, line
    // breaks included. It is a match on text, so it also depends on the order of the properties
    // and on these prefixes.
    EXPECT_TRUE(turtle.contains(QRegularExpression(
        QStringLiteral("atom:supports[^\\]]*time:Position[^\\]]*lv2:designation lv2:control"))));
}

// Read through lilv itself: what a host builds its channel names and version display from.
class Lv2World : public Lv2Bundle
{
protected:
    void SetUp() override
    {
        Lv2Bundle::SetUp();
        m_world = lilv_world_new();
        // lilv wants a bundle's URI to end in a slash. Only this bundle is loaded, so the lookup
        // below cannot find a copy installed elsewhere.
        LilvNode *bundle
            = lilv_new_file_uri(m_world, nullptr, (kBundle + QLatin1Char('/')).toUtf8().constData());
        lilv_world_load_bundle(m_world, bundle);
        lilv_node_free(bundle);
        LilvNode *uri = lilv_new_uri(m_world, kUri.toUtf8().constData());
        m_plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world), uri);
        lilv_node_free(uri);
        ASSERT_NE(m_plugin, nullptr);
    }
    // Nodes go before their world.
    void TearDown() override
    {
        for (LilvNode *node : m_nodes)
            lilv_node_free(node);
        // m_plugin belongs to the world and goes with it, so it is not freed separately.
        lilv_world_free(m_world);
    }

    // The fixture keeps ownership: callers must not free the result, which stays valid until
    // TearDown.
    LilvNode *uri(const char *text) { return m_nodes.emplace_back(lilv_new_uri(m_world, text)); }

    LilvWorld *m_world = nullptr;
    const LilvPlugin *m_plugin = nullptr;
    std::vector<LilvNode *> m_nodes;
};

TEST_F(Lv2World, OutputsPairUpInTheSeventeenNamedGroupsInBusOrder)
{
    LilvNode *audio = uri(LILV_URI_AUDIO_PORT);
    LilvNode *output = uri(LILV_URI_OUTPUT_PORT);
    LilvNode *group = uri("http://lv2plug.in/ns/ext/port-groups#group");
    LilvNode *name = uri("http://lv2plug.in/ns/lv2core#name");
    LilvNode *left = uri("http://lv2plug.in/ns/ext/port-groups#left");
    LilvNode *right = uri("http://lv2plug.in/ns/ext/port-groups#right");
    LilvNode *designation = uri("http://lv2plug.in/ns/lv2core#designation");

    std::vector<std::string> groupNames; // per output, in port order
    std::vector<std::string> sides;
    // Ports are visited by index, so entries 2n and 2n + 1 of both vectors are the two channels of
    // pair n.
    for (std::uint32_t i = 0; i < lilv_plugin_get_num_ports(m_plugin); ++i) {
        const LilvPort *port = lilv_plugin_get_port_by_index(m_plugin, i);
        if (!lilv_port_is_a(m_plugin, port, audio) || !lilv_port_is_a(m_plugin, port, output))
            continue;
        // lilv_port_get and lilv_world_get hand over new nodes, which are freed at the end of each
        // pass.
        LilvNode *portGroup = lilv_port_get(m_plugin, port, group);
        ASSERT_NE(portGroup, nullptr) << "port " << i;
        LilvNode *groupName = lilv_world_get(m_world, portGroup, name, nullptr);
        // A group without a name still adds an entry, which keeps both vectors in step and lets
        // the failure name its pair.
        groupNames.push_back(groupName ? lilv_node_as_string(groupName) : "");
        LilvNode *side = lilv_port_get(m_plugin, port, designation);
        sides.push_back(side && lilv_node_equals(side, left) ? "L"
                : side && lilv_node_equals(side, right)     ? "R"
                                                              : "?");
        lilv_node_free(side);
        lilv_node_free(groupName);
        lilv_node_free(portGroup);
    }
    // Fatal because the loop below indexes up to 33 without further checks.
    ASSERT_EQ(groupNames.size(), 34u);
    for (std::size_t pair = 0; pair < 17; ++pair) {
        // Pair 0 is "Output"; pair 1 (outputs 2 and 3) is "Send 1", and pair 16 (outputs 32 and
        // 33) is "Send 16".
        const std::string expected = pair == 0 ? "Output" : "Send " + std::to_string(pair);
        EXPECT_EQ(groupNames[2 * pair], expected) << "pair " << pair;
        EXPECT_EQ(groupNames[2 * pair + 1], expected) << "pair " << pair;
        // Joining the sides checks their order too: swapped channels give "RL", a missing
        // designation a "?".
        EXPECT_EQ(sides[2 * pair] + sides[2 * pair + 1], "LR") << "pair " << pair;
    }
}

TEST_F(Lv2World, DoapRevisionIsTheVersionTheProgramInstalls)
{
    LilvNode *release = uri("http://usefulinc.com/ns/doap#release");
    LilvNode *revision = uri("http://usefulinc.com/ns/doap#revision");
    // Through the plug-in, which loads its data files first.
    LilvNodes *releases = lilv_plugin_get_value(m_plugin, release);
    ASSERT_NE(releases, nullptr);
    // The collection owns its nodes, so the release is copied before the collection is freed.
    LilvNode *releaseNode = lilv_node_duplicate(lilv_nodes_get_first(releases));
    lilv_nodes_free(releases);
    ASSERT_NE(releaseNode, nullptr);
    // The revision hangs on the release node, not on the plug-in, hence the second lookup with the
    // release as subject.
    LilvNode *revisionNode = lilv_world_get(m_world, releaseNode, revision, nullptr);
    ASSERT_NE(revisionNode, nullptr);
    EXPECT_EQ(QString::fromUtf8(lilv_node_as_string(revisionNode)),
        AppInfo::instance()->vstCurrentVersion());
    lilv_node_free(revisionNode);
    lilv_node_free(releaseNode);

    // The installer compares against the bundle's version file.
    QFile version(kBundle + QStringLiteral("/version"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    // Compared untrimmed: even a line break at the end of the file that the program's version
    // string lacks would fail.
    EXPECT_EQ(QString::fromUtf8(version.readAll()), AppInfo::instance()->vstCurrentVersion());
}

} // namespace
