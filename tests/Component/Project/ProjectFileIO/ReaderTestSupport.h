/*
 * Shared scaffolding for the project reader's tests: small builders turn literals and arguments
 * into project JSON, and a fixture class fills the singer and router registries with known
 * entries. The builders nest, notes into patterns, patterns into tracks and tracks into a whole
 * content object, so a test spells out only the part it is about. The registries are static state
 * shared by the whole test process, which is why the fixture empties them both before filling them
 * and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

#include "Component/Project/ProjectFileIOPrivate/ProjectFileIOPrivate.h"
#include "Component/Project/ProjectTestLanguages.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "TestPaths.h"

namespace ReaderTestSupport {

using ProjectFileIO::Error;
using ProjectFileIO::Private::Impl;
using ProjectFileIO::Private::ParseException;

// A syntax error is reported with the text but does not stop the test, which then goes on with an
// empty object.
inline QJsonObject json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

// The hand-written content of one content version (0 to 5).
inline QJsonObject fixture(int version)
{
    QFile file(QStringLiteral(QOV_TEST_FIXTURES_DIR "/Component/Project/ProjectFileIO/fixtures/"
                                                    "content_v%1.json")
                   .arg(version));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    // An unopened file or bad JSON gives an empty object here, so later expectations fail too.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The code a refusal carries; NoError when the content reads.
inline Error refusal(const QJsonObject &content, const QString &path = QString())
{
    // Only ParseException becomes a code; another exception type leaves this function and fails
    // the test.
    try {
        Impl::parseProjectPrivate(content, path);
    } catch (const ParseException &exception) {
        return exception.error();
    }
    return ProjectFileIO::NoError;
}

// The smallest content that reads, with the given sing patterns and version.
inline QJsonObject withTracks(const QJsonArray &tracks, int version = 5)
{
    return QJsonObject {{"version", version}, {"singer_library_id", "1"}, {"duration", 15360},
        {"beatsPerBar", 4}, {"trackCells", 4}, {"pianoCells", 4}, {"tracks", tracks}};
}

inline QJsonObject singTrack(const QJsonArray &patterns, const QJsonObject &extra = {})
{
    // Starting from extra means the three keys inserted below win over keys of the same name in
    // it.
    QJsonObject track = extra;
    track.insert("type", "sing");
    track.insert("language", "CHN");
    track.insert("patterns", patterns);
    return track;
}

inline QJsonObject singPattern(int dur, const QJsonArray &notes = {})
{
    // The clip window spans the whole pattern, so nothing is trimmed by default.
    return QJsonObject {
        {"pos", 0}, {"dur", dur}, {"clipPos", 0}, {"clipDur", dur}, {"notes", notes}};
}

inline QJsonObject note(int pos, int dur, const QString &lyric = QStringLiteral("la"),
    const QString &language = QStringLiteral("CHN"))
{
    return QJsonObject {
        {"pos", pos}, {"dur", dur}, {"pitch", 60}, {"lyric", lyric}, {"language", language}};
}

// Registries as the server fills them: router 7, seed 1001, official singers 101 (Japanese,
// the default) and 102, custom singer 201. Emptied again afterwards.
class ReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installTestLanguagePlans();
        clearRegistries();
        SingerSeed::registRouter(QJsonObject {{"id", 7}, {"router_name", "seven"}});
        OfficialSinger::registerSinger(QJsonObject {{"code", 101}, {"name", "Aoi"},
            {"seed_id", 1001}, {"router_list", QJsonArray {7}}, {"language", "jpn"}});
        OfficialSinger::registerSinger(QJsonObject {{"code", 102}, {"name", "Bai"},
            {"seed_id", 1002}, {"router_list", QJsonArray {7}}, {"language", "chn"}});
        CustomSinger::registerMySinger(QJsonObject {{"singer_id", 201}, {"singer_name", "Mine"},
            {"train_seed_id", 1001}, {"train_router_id", 7}});
    }
    void TearDown() override { clearRegistries(); }

    static void clearRegistries()
    {
        OfficialSinger::clear();
        CustomSinger::clear();
        SingerSeed::clear();
    }
};

} // namespace ReaderTestSupport
