// The built bundle's metadata: lv2_validate (sord_validate against the LV2 schemas Debian
// ships) finds nothing in what the project says about the plug-in, and lilv, as hosts read
// it, gives its maintainer, home pages and preset names.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <lilv/lilv.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

const QString kBundle = QStringLiteral(QOV_BRIDGE_LV2_BUNDLE);
constexpr const char *kUri = QOV_BRIDGE_LV2_URI;

// What JUCE's LV2 generator writes and lv2_validate refuses, word for word: each error's
// message, subject, property and object (blank nodes as "_:"). ui.ttl lists ui:noUserResize
// as extension data and opts:interface as a feature; the manifest's presets store the
// program under a property it never declares.
const std::set<std::string> kGeneratorErrors = {
    "Object not in range <http://lv2plug.in/ns/lv2core#ExtensionData> | " QOV_BRIDGE_LV2_URI
    ":UI | http://lv2plug.in/ns/lv2core#extensionData | "
    "http://lv2plug.in/ns/extensions/ui#noUserResize",
    "Object not in range <http://lv2plug.in/ns/lv2core#Feature> | " QOV_BRIDGE_LV2_URI
    ":UI | http://lv2plug.in/ns/lv2core#optionalFeature | "
    "http://lv2plug.in/ns/ext/options#interface",
    "Use of undefined property | _: | " QOV_BRIDGE_LV2_URI ":Program | 0",
    "Property <" QOV_BRIDGE_LV2_URI ":Program> has no label | _: | " QOV_BRIDGE_LV2_URI
    ":Program | 0",
};

struct Validation
{
    std::vector<std::string> errors; // "message | subject | property | object"
    QString output;
};

// Every Turtle file of the bundle in one run: the manifest, JUCE's files and project.ttl.
Validation validate()
{
    const QDir bundle(kBundle);
    QStringList files;
    for (const QString &name : bundle.entryList({QStringLiteral("*.ttl")}, QDir::Files))
        files << bundle.filePath(name);
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(QOV_LV2_VALIDATE), files);
    Validation result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.errors.push_back("lv2_validate did not finish");
        return result;
    }
    result.output = QString::fromUtf8(process.readAll());
    // An error is its "error: " line and the three indented lines of its triple after it
    // (a range error has an empty line between).
    const QStringList lines = result.output.split(QLatin1Char('\n'));
    const QRegularExpression blank(QStringLiteral("^b[0-9]+$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].startsWith(QStringLiteral("error: ")))
            continue;
        QStringList parts {lines[i].mid(7).trimmed()};
        for (qsizetype j = i + 1; j < lines.size() && parts.size() < 4
             && (lines[j].isEmpty() || lines[j].startsWith(QLatin1Char(' ')));
             ++j) {
            const QString part = lines[j].trimmed();
            if (!part.isEmpty())
                parts << (blank.match(part).hasMatch() ? QStringLiteral("_:") : part);
        }
        result.errors.push_back(parts.join(QStringLiteral(" | ")).toStdString());
    }
    if (process.exitStatus() != QProcess::NormalExit)
        result.errors.push_back("lv2_validate crashed");
    return result;
}

struct WorldDeleter
{
    void operator()(LilvWorld *world) const { lilv_world_free(world); }
};
struct NodeDeleter
{
    void operator()(LilvNode *node) const { lilv_node_free(node); }
};
using Node = std::unique_ptr<LilvNode, NodeDeleter>;

class Lv2Validate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(kBundle + QStringLiteral("/manifest.ttl"))) << "not built";
        m_world.reset(lilv_world_new());
        const Node bundle(lilv_new_file_uri(m_world.get(), nullptr,
            (QDir(kBundle).absolutePath() + QLatin1Char('/')).toUtf8().constData()));
        lilv_world_load_bundle(m_world.get(), bundle.get());
        const Node uri(lilv_new_uri(m_world.get(), kUri));
        m_plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(m_world.get()), uri.get());
        ASSERT_NE(m_plugin, nullptr);
    }

    Node uri(const char *text) const { return Node(lilv_new_uri(m_world.get(), text)); }

    // The objects of the plug-in's statements with this property, as strings.
    std::vector<std::string> values(const LilvNode *subject, const char *property) const
    {
        std::vector<std::string> found;
        const Node predicate = uri(property);
        LilvNodes *nodes = lilv_world_find_nodes(m_world.get(), subject, predicate.get(), nullptr);
        LILV_FOREACH(nodes, i, nodes)
        found.emplace_back(lilv_node_as_string(lilv_nodes_get(nodes, i)));
        lilv_nodes_free(nodes);
        return found;
    }

    std::unique_ptr<LilvWorld, WorldDeleter> m_world;
    const LilvPlugin *m_plugin = nullptr;
};

TEST_F(Lv2Validate, Lv2ValidateFindsNothingBeyondJucesOwnOutput)
{
    const Validation validation = validate();
    std::vector<std::string> ours;
    std::set<std::string> generators;
    for (const std::string &error : validation.errors) {
        if (kGeneratorErrors.count(error))
            generators.insert(error);
        else
            ours.push_back(error);
    }
    EXPECT_TRUE(ours.empty()) << ::testing::PrintToString(ours) << "\n"
                              << validation.output.toStdString();
    // The validator really read the bundle: JUCE's known complaints are there.
    EXPECT_EQ(generators.size(), kGeneratorErrors.size()) << validation.output.toStdString();
}

TEST_F(Lv2Validate, HostsReadTheMaintainerAndTheHomePages)
{
    const Node name(lilv_plugin_get_author_name(m_plugin));
    const Node homepage(lilv_plugin_get_author_homepage(m_plugin));
    ASSERT_TRUE(name && homepage);
    EXPECT_STREQ(lilv_node_as_string(name.get()), "QOV Studio");
    EXPECT_STREQ(lilv_node_as_uri(homepage.get()), "https://qov.studio/");
    const LilvNode *plugin = lilv_plugin_get_uri(m_plugin);
    EXPECT_EQ(values(plugin, "http://usefulinc.com/ns/doap#homepage"),
        std::vector<std::string> {"https://qov.studio/"});
    const std::vector<std::string> types
        = values(plugin, "http://www.w3.org/1999/02/22-rdf-syntax-ns#type");
    EXPECT_NE(
        std::find(types.begin(), types.end(), "http://usefulinc.com/ns/doap#Project"), types.end());
}

TEST_F(Lv2Validate, EveryPresetHasAName)
{
    const Node presetClass = uri("http://lv2plug.in/ns/ext/presets#Preset");
    LilvNodes *presets = lilv_plugin_get_related(m_plugin, presetClass.get());
    std::vector<std::string> unnamed;
    int count = 0;
    LILV_FOREACH(nodes, i, presets)
    {
        const LilvNode *preset = lilv_nodes_get(presets, i);
        lilv_world_load_resource(m_world.get(), preset);
        ++count;
        const std::vector<std::string> labels
            = values(preset, "http://www.w3.org/2000/01/rdf-schema#label");
        if (labels.size() != 1 || labels.front().empty())
            unnamed.push_back(lilv_node_as_uri(preset) + (" " + ::testing::PrintToString(labels)));
    }
    lilv_nodes_free(presets);
    EXPECT_GE(count, 1);
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
}

} // namespace
