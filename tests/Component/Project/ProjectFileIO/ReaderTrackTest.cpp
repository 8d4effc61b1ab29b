// Tracks: singers, audio paths and the order of tracks read in parallel.
#include "ReaderTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/SingTrackInfo.h"
#include "support/LogCapture.h"

namespace {

using namespace ReaderTestSupport;
using LanguageNS::Language;

// Gives null when the parsed track is of another type, so callers assert on the pointer before
// they read through it.
std::shared_ptr<SingTrackInfo> readSing(const QJsonObject &track, int version)
{
    return std::dynamic_pointer_cast<SingTrackInfo>(Impl::parseSingTrack(track, version));
}

// Takes any JSON value because the field has two shapes: a bare number in the version 3 and 4
// tests, an object in version 5. Neither language nor patterns are set, which leaves their
// defaults to the reader.
QJsonObject withSinger(const QJsonValue &singer)
{
    return QJsonObject {{"type", "sing"}, {"singer", singer}};
}

// The record of official singer 101, the registry's default.
void expectDefaultOfficial(const SingerMixInfo &mix)
{
    EXPECT_EQ(mix.group, "");
    EXPECT_EQ(mix.id, 101);
    EXPECT_EQ(mix.router, 7);
    EXPECT_EQ(mix.state, SingerState::Unmixed);
    // Guards the at(0) below. A fatal failure returns from this helper only, and the calling test
    // carries on.
    ASSERT_EQ(mix.composition.size(), 1);
    // 1001 is the seed_id that singer 101 was registered with, so the mix consists of that one
    // seed.
    EXPECT_EQ(mix.composition.at(0).code, 1001);
}

// One row of the table below. The id and state are compared only when takesDefault is false; in
// the other rows they are mere fillers.
struct SingerCase
{
    const char *name;
    const char *singer; // the version-5 "singer" object
    bool takesDefault; // replaced by the default official singer
    qint64 id; // else the id read
    SingerState state;
};

// Deriving from ReaderTest gives each row freshly filled registries, and WithParamInterface adds
// the row itself.
class ReaderSingerTest : public ReaderTest, public ::testing::WithParamInterface<SingerCase>
{
};

// Three things decide the outcome: the group, whether the id is registered, and the state. Id 555
// with an empty group is replaced when Unmixed but kept when Saved or Changed. Group "#" is looked
// up among the custom singers, so 201 stays and 999 gives way. Any other group, such as "owner",
// keeps an unknown id. A missing or unrecognised state reads as Unsaved.
TEST_P(ReaderSingerTest, UnknownUnsavedSingersGiveWayToTheDefault)
{
    const SingerCase &c = GetParam();
    const auto track = readSing(withSinger(json(c.singer)), 5);
    ASSERT_TRUE(track);
    if (c.takesDefault) {
        expectDefaultOfficial(track->singer);
    } else {
        EXPECT_EQ(track->singer.id, c.id);
        EXPECT_EQ(track->singer.state, c.state);
    }
}

// The lambda at the end turns the row's name into the test's name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ReaderSingerTest,
    ::testing::Values(
        // No id 0 is registered.
        SingerCase {"Missing", "{}", true, 0, SingerState::Unmixed},
        SingerCase {
            "OfficialKnown", R"({"id":102,"state":"Unsaved"})", false, 102, SingerState::Unsaved},
        SingerCase {
            "OfficialUnknown", R"({"id":555,"state":"Unmixed"})", true, 0, SingerState::Unmixed},
        SingerCase {"OfficialUnknownSaved", R"({"id":555,"state":"Saved"})", false, 555,
            SingerState::Saved},
        SingerCase {"OfficialUnknownChanged", R"({"id":555,"state":"Changed"})", false, 555,
            SingerState::Changed},
        SingerCase {"CustomKnown", R"({"group":"#","id":201})", false, 201, SingerState::Unsaved},
        SingerCase {"CustomUnknown", R"({"group":"#","id":999,"state":"Unsaved"})", true, 0,
            SingerState::Unmixed},
        SingerCase {
            "MixUnknown", R"({"group":"owner","id":999})", false, 999, SingerState::Unsaved},
        SingerCase {"NegativeId", R"({"id":-1})", false, -1, SingerState::Unsaved},
        SingerCase {
            "StateUnknown", R"({"id":102,"state":"Mixed"})", false, 102, SingerState::Unsaved}),
    [](const ::testing::TestParamInfo<SingerCase> &info) { return std::string(info.param.name); });

TEST_F(ReaderTest, SingerObjectFieldsAndRouterFallback)
{
    // The composition mixes a locked entry, an unlocked one and the bare number 3, which is no
    // object at all.
    const SingerMixInfo full = Impl::parseSinger(json(R"({"group":"owner","id":9,"name":"N",
        "head":4,"router":12,"state":"Saved","composition":[{"code":5,"timbre":0.5,
        "style":0.25,"lock":true},{"code":6,"timbre":0.5,"style":0.25},3]})"));
    EXPECT_EQ(full.group, "owner");
    EXPECT_EQ(full.name, "N");
    EXPECT_EQ(full.head, 4);
    EXPECT_EQ(full.router, 12);
    ASSERT_EQ(full.composition.size(), 3);
    // The text says 0.25, but a locked entry takes its style from its timbre, 0.5. The unlocked
    // entry below keeps its own 0.25.
    EXPECT_EQ(full.composition.at(0).style, 0.5);
    EXPECT_TRUE(full.composition.at(0).lock);
    EXPECT_EQ(full.composition.at(1).style, 0.25);
    // An entry that is no object still takes a place in the list, with code 0, and is not skipped.
    EXPECT_EQ(full.composition.at(2).code, 0);

    EXPECT_EQ(Impl::parseSinger(json("{}")).router, 7); // the first registered route
    // The fallback route is for a missing key only; a router that is present but no number reads
    // as 0.
    EXPECT_EQ(Impl::parseSinger(json(R"({"router":"x"})")).router, 0);
    EXPECT_EQ(Impl::parseSinger(json("{}")).head, 0);
    clearRegistries();
    // With no route registered there is nothing to fall back on, and -1 marks that.
    EXPECT_EQ(Impl::parseSinger(json("{}")).router, -1);
}

TEST_F(ReaderTest, OldSingerIdTakesTheOfficialSingerAndItsLanguage)
{
    // Versions 3 and 4 store the singer as a bare id. The full record then comes from the
    // registry, and so does the track language: "chn" for 102, "jpn" for 101.
    const auto known = readSing(withSinger(102), 4);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->singer.id, 102);
    EXPECT_EQ(known->language, Language::CHN);
    const auto japanese = readSing(withSinger(101), 3);
    ASSERT_TRUE(japanese);
    EXPECT_EQ(japanese->language, Language::JPN);

    const auto unknown = readSing(withSinger(555), 4);
    ASSERT_TRUE(unknown);
    expectDefaultOfficial(unknown->singer);
    // The default singer 101 is registered as Japanese, so CHN shows that the language comes from
    // the failed lookup and not from the replacement.
    EXPECT_EQ(unknown->language, Language::CHN); // not the default singer's

    // A version-5 track without "language" keeps CHN whatever its singer.
    const auto current = readSing(withSinger(json(R"({"id":101,"state":"Saved"})")), 5);
    EXPECT_EQ(current->language, Language::CHN);
}

TEST_F(ReaderTest, WithoutOfficialSingersMixesStayAsRead)
{
    clearRegistries(); // offline: nothing registered
    // Id 555 without a saved state would be replaced if a default existed. With an empty registry
    // the mix keeps its id and name.
    const auto current = readSing(withSinger(json(R"({"id":555,"name":"Gone"})")), 5);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->singer.id, 555);
    EXPECT_EQ(current->singer.name, "Gone");
    EXPECT_EQ(current->singer.state, SingerState::Unsaved);
    const auto custom = readSing(withSinger(json(R"({"group":"#","id":201})")), 5);
    EXPECT_EQ(custom->singer.group, "#");
    EXPECT_EQ(custom->singer.id, 201);

    // A bare id has no name or composition of its own to keep, so without a registry even the 101
    // is lost and the mix reads as an empty one with -1 in its numeric fields.
    const auto old = readSing(withSinger(101), 4);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->singer.group, "");
    EXPECT_EQ(old->singer.id, -1);
    EXPECT_EQ(old->singer.head, -1);
    EXPECT_EQ(old->singer.router, -1);
    EXPECT_TRUE(old->singer.composition.isEmpty());
    EXPECT_EQ(old->language, Language::CHN);

    // The whole file reads too.
    EXPECT_EQ(refusal(fixture(0)), ProjectFileIO::NoError);
}

TEST_F(ReaderTest, UnknownTrackLanguageIsKeptAsInvalid)
{
    LogCapture log;
    QJsonObject track = withSinger(json(R"({"id":102})"));
    track.insert("language", "xx");
    // An unknown code neither refuses the track nor turns into CHN, as a missing language does.
    EXPECT_EQ(readSing(track, 5)->language, Language::INVALID);
    track.insert("language", "eng");
    EXPECT_EQ(readSing(track, 5)->language, Language::ENG);
}

TEST_F(ReaderTest, AudioPathsResolveAgainstTheProjectFolder)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("autosave"));
    // The two project files are never created; only their path strings matter for resolving.
    const QString project = root.filePath("song.qovp");
    const QString autosaved = root.filePath("autosave/song_autosave_1.qovp");
    // The second row is the special one: a project inside the autosave folder resolves against the
    // folder above it, so an autosaved copy finds the same audio as the project itself.
    const struct
    {
        QString stored;
        QString context;
        QString expected;
    } cases[] = {
        {"./a.wav", project, root.filePath("a.wav")},
        {"./a.wav", autosaved, root.filePath("a.wav")},
        {"sub/b.wav", project, root.filePath("sub/b.wav")},
        {"./../c.wav", project, root.filePath("../c.wav")}, // no cleaning
        {"/music/d.wav", project, "/music/d.wav"},
        {"", project, ""},
    };
    for (const auto &c : cases) {
        const auto pattern
            = Impl::parseAudioPattern(QJsonObject {{"path", c.stored}, {"dur", 480}}, c.context, 5);
        // Both sides are compared as text, so the "../" row passes only while the reader joins
        // paths without normalising them.
        EXPECT_EQ(pattern->path, c.expected) << c.stored.toStdString();
        EXPECT_EQ(pattern->dur, 480);
        // The JSON has no "enabled" key, so this also pins the default to true.
        EXPECT_TRUE(pattern->enabled);
    }
}

TEST_F(ReaderTest, RelativeAudioPathWithoutContextWarnsAndGoesOn)
{
    LogCapture log;
    const auto pattern = Impl::parseAudioPattern(QJsonObject {{"path", "./a.wav"}}, QString(), 5);
    EXPECT_TRUE(log.contains("A relative audio path in a project without a path:"));
    // The relative path is worth a message but must not be logged as critical.
    EXPECT_EQ(log.count(QtCriticalMsg), 0);
    // Never joined to the working folder.
    EXPECT_EQ(pattern->path, "./a.wav");
}

// The first track takes far longer than the rest; the result keeps the array's order anyway.
TEST_F(ReaderTest, TracksKeepArrayOrderWhenTheFirstIsFarLarger)
{
    // Sixty notes of 30 end at 1800, inside the 1920 pattern. Repeated over 300 patterns they make
    // 18,000 notes for the first track, against one note at most for each of the others.
    QJsonArray notes;
    for (int i = 0; i < 60; ++i)
        notes.append(note(i * 30, 30));
    QJsonArray bigPatterns;
    for (int i = 0; i < 300; ++i)
        bigPatterns.append(singPattern(1920, notes));
    QJsonArray tracks {singTrack(bigPatterns, {{"name", "big"}})};
    // The remainder picks the type: 3 and 6 are audio, 1, 4 and 7 sing, 2 and 5 empty. The big
    // track sits at index 0, so each name equals its index in the result.
    for (int i = 1; i < 8; ++i) {
        const QString name = QString::number(i);
        if (i % 3 == 0)
            tracks.append(QJsonObject {{"type", "audio"}, {"name", name}});
        else if (i % 3 == 1)
            tracks.append(singTrack({singPattern(480, {note(0, 480)})}, {{"name", name}}));
        else
            tracks.append(QJsonObject {{"type", "empty"}, {"name", name}});
    }

    // Thread timing differs from run to run, so one pass in the right order would prove little.
    for (int run = 0; run < 3; ++run) {
        const QList<std::shared_ptr<TrackInfo>> result = Impl::parseTracks(tracks, 5, "");
        ASSERT_EQ(result.size(), 8);
        QStringList names;
        for (const auto &track : result)
            names.append(track->name);
        EXPECT_EQ(names, (QStringList {"big", "1", "2", "3", "4", "5", "6", "7"}));
        const auto big = std::dynamic_pointer_cast<SingTrackInfo>(result.at(0));
        ASSERT_TRUE(big);
        EXPECT_EQ(big->patterns.size(), 300);
        // Checks a type as well as the names: index 3 was appended as audio.
        EXPECT_EQ(result.at(3)->type(), TrackTypeNS::Audio);
    }
}

} // namespace
