// The readers of the program's own piece and sequence documents, stored as JSON text or as
// base64 text of a zstd frame: one pattern at a fixed 120 bpm.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Project/TempoInfo.h"
#include "Feature/Import/PieceImporter.h"
#include "Feature/Import/QOVSImporter.h"
#include "ImportTestSupport.h"
#include "support/LogCapture.h"

using namespace importtest;

namespace {

const PieceImporter kPiece;
const QOVSImporter kSequence;
const PieceDocumentImporter *const kImporters[] = {&kPiece, &kSequence};

QByteArray pieceJson()
{
    const QJsonArray notes {
        QJsonObject {{"start_time", 1.0}, {"end_time", 1.5}, {"pitch", 60}, {"language", "jp"},
            {"syllable", "ka"}},
        QJsonObject {{"start_time", 1.5}, {"end_time", 2.25}, {"pitch", 62}, {"language", "en"},
            {"syllable", "la"}},
    };
    return QJsonDocument(QJsonObject {{"notes", notes}}).toJson(QJsonDocument::Compact);
}

TEST(PieceImportersTest, PackedAndPlainDocumentsGiveTheSamePattern)
{
    const QByteArray plain = pieceJson();
    const QByteArray packed = ZstdUtils::zstdCompress(plain, ZstdUtils::None).toBase64();
    for (const PieceDocumentImporter *importer : kImporters) {
        SCOPED_TRACE(importer->formatName().toStdString());
        std::string first;
        for (const QByteArray &bytes : {plain, packed}) {
            ASSERT_TRUE(importer->maybeValid(bytes));
            // The languages, the flag and the override are not used.
            bool balanced = false;
            const ProjectParseResult result
                = importer->parse(bytes, {LanguageNS::Language::CHN}, &balanced, "?");
            EXPECT_FALSE(balanced);
            ASSERT_EQ(result.patterns.size(), 1);
            const SingPatternInfo &pattern = *result.patterns.first();
            // 1.0 s at 120 bpm; the file's languages.
            ASSERT_EQ(pattern.notes.size(), 2);
            EXPECT_EQ(pattern.notes.at(0)->pos, 960);
            EXPECT_EQ(pattern.notes.at(0)->language, LanguageNS::Language::JPN);
            EXPECT_EQ(pattern.notes.at(1)->language, LanguageNS::Language::ENG);
            // Not padded to bars: the last end 2160, up to the next beat.
            EXPECT_EQ(pattern.dur, 2400);
            // One tempo of 120 bpm at tick 0, whatever the phrase was sung at.
            ASSERT_EQ(result.tempos.size(), 1);
            EXPECT_EQ(result.tempos.first()->pos, 0);
            EXPECT_DOUBLE_EQ(result.tempos.first()->bpm, 120.0);
            const std::string text = notesText(pattern.notes);
            if (first.empty())
                first = text;
            EXPECT_EQ(text, first);
        }
    }
}

TEST(PieceImportersTest, WhatIsNoDocument)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"an array", QByteArray("[{\"notes\":[]}]")},
        {"packed array", ZstdUtils::zstdCompress("[1]", ZstdUtils::None).toBase64()},
        {"noise", QByteArray("not json, not base64 of a frame")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const PieceDocumentImporter *importer : kImporters) {
            EXPECT_FALSE(importer->maybeValid(c.bytes));
            LogCapture log;
            EXPECT_FALSE(importer->parse(c.bytes, {}, nullptr, {}).isValid());
            EXPECT_TRUE(log.contains("Failed to parse piece file because of json error:"));
        }
    }
}

} // namespace
