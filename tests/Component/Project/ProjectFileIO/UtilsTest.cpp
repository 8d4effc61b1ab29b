/*
 * Checks the helpers that project reading and writing share: mapping audio paths to stored ones,
 * turning numbers into three-decimal texts and back, and repairing note lists. The path tests
 * build a temporary folder tree for each test, store a path through the helper and resolve it
 * again with a small copy of the reader's rule. The number tests hold the quick conversions
 * against Qt's own, bit for bit where a sign could get lost. The note tests feed equal input to
 * the live-note form and the plain-record form of the repair and expect the same outcome from
 * both.
 */
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "Component/Project/ProjectFileIOPrivateUtils.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/SingNoteInfo.h"

namespace {

namespace Utils = ProjectFileIO::Private::Utils;

// A project folder "Demo" with an auto-save folder and look-alikes beside it.
class ProjectFileUtilsPathTest : public ::testing::Test
{
protected:
    // A fatal assertion here keeps the test body from running, so no path test works on a
    // half-built tree.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir root(m_root.path());
        // mkpath also creates parents and returns true for a folder that exists already. The two
        // folders that differ only in case therefore pass here even on a file system that treats
        // them as one.
        for (const char *folder :
            {"Demo/autosave", "Demo/AutoSave", "Demo/autosave2", "Demo/audio", "Demo2", "Other"})
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    }

    QString at(const QString &relative) const { return m_root.path() + '/' + relative; }

    // What the reader does with a stored path: drop one leading "./", join to the context
    // folder, make absolute.
    static QString resolve(const QString &pathContext, const QString &stored)
    {
        if (QDir::isAbsolutePath(stored))
            return stored;
        // Only the first two characters go: "./../Demo2/take.wav" becomes "../Demo2/take.wav". The
        // ".." may survive the join below, so a caller has to clean the result before comparing
        // it.
        const QString rest = stored.startsWith(QLatin1String("./")) ? stored.mid(2) : stored;
        return QFileInfo(Utils::getContextDir(pathContext).filePath(rest)).absoluteFilePath();
    }

    // Owns the tree and deletes it when the fixture object goes away; GoogleTest makes a new
    // fixture for each test.
    QTemporaryDir m_root;
};

TEST_F(ProjectFileUtilsPathTest, ContextFolder)
{
    // The context is the folder of the project file, moved up one level when that folder is named
    // exactly "autosave". "AutoSave" and "autosave2" show that neither another case nor a longer
    // name counts. An empty path or a bare file name falls back to the current folder.
    const struct
    {
        QString context;
        QString folder;
    } cases[] = {
        {at("Demo/Demo.qovp"), at("Demo")},
        {at("Demo/autosave/Demo.qovp"), at("Demo")},
        {at("Demo/AutoSave/Demo.qovp"), at("Demo/AutoSave")},
        {at("Demo/autosave2/Demo.qovp"), at("Demo/autosave2")},
        // The parent of this auto-save folder does not exist: no move.
        {at("Missing/autosave/Demo.qovp"), at("Missing/autosave")},
        {QString(), QDir::currentPath()},
        {QStringLiteral("Demo.qovp"), QDir::currentPath()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::getContextDir(c.context).absolutePath(), c.folder)
            << c.context.toStdString();
}

TEST_F(ProjectFileUtilsPathTest, StoredPathsResolveBack)
{
    // An auto-saved copy in "Demo/autosave" must store the same text as the project in "Demo", or
    // the two would point at different audio. "Demo/AutoSave" is its own context, so "Demo/audio"
    // lies outside it and stays absolute. The comparison is case-sensitive: "demo/audio" is not
    // inside "Demo".
    const struct
    {
        QString context;
        QString path;
        QString stored; // empty: stored unchanged
    } cases[] = {
        {at("Demo/Demo.qovp"), at("Demo/audio/take.wav"), "./audio/take.wav"},
        {at("Demo/autosave/Demo.qovp"), at("Demo/audio/take.wav"), "./audio/take.wav"},
        {at("Demo/Demo.qovp"), at("Other/take.wav"), {}},
        // A plain text prefix, no separator required.
        {at("Demo/Demo.qovp"), at("Demo2/take.wav"), "./../Demo2/take.wav"},
        {at("Demo/Demo.qovp"), at("Demo/AutoSave/take.wav"), "./AutoSave/take.wav"},
        {at("Demo/AutoSave/Demo.qovp"), at("Demo/audio/take.wav"), {}},
        {at("Demo/Demo.qovp"), at("demo/audio/take.wav"), {}},
        {QString(), at("Demo/audio/take.wav"), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.context.toStdString() + " " + c.path.toStdString());
        // One column drives both expectations: a row with a stored text must be reported as inside
        // the context, a row without one must come back unchanged.
        const bool inside = !c.stored.isEmpty();
        EXPECT_EQ(Utils::isRelativeToContext(c.context, c.path), inside);
        const QString stored = Utils::getRelativePathFromContext(c.context, c.path);
        EXPECT_EQ(stored, inside ? c.stored : c.path);
        // The round trip is what matters to a user. For the "Demo2" row the join gives
        // "Demo/../Demo2/take.wav", which cleanPath folds to "Demo2/take.wav", the path that was
        // stored.
        EXPECT_EQ(QDir::cleanPath(resolve(c.context, stored)), c.path);
    }
}

TEST_F(ProjectFileUtilsPathTest, RelativePathWithoutContextResolvesAgainstCurrentFolder)
{
    EXPECT_EQ(resolve(QString(), QStringLiteral("./audio/take.wav")),
        QDir::current().absoluteFilePath(QStringLiteral("audio/take.wav")));
}

TEST(ProjectFileUtilsNumberTest, ComposesFixedThreeDecimals)
{
    // The value 1e20 guards against a switch to exponent form or an overflow in integer
    // arithmetic: its 21 digits do not fit in 64 bits.
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.5, "0.500"},
        {-1, "-1.000"},
        {1234567.891, "1234567.891"},
        {2, "2.000"},
        {1e20, "100000000000000000000.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::composeFloat(c.value), QLatin1String(c.text)) << c.value;
    // A float is widened first, so its own rounding shows.
    EXPECT_EQ(Utils::composeFloat(1234567.891f), QStringLiteral("1234567.875"));
    // Widened, 0.1f is about 0.1000000015, and three decimals hide the difference. At 1234567.891f
    // neighbouring floats are 0.125 apart, so there it shows.
    EXPECT_EQ(Utils::composeFloat(0.1f), QStringLiteral("0.100"));

    EXPECT_EQ(Utils::composeFloatList(QList<float> {0.5f, 2.f}), QJsonArray({"0.500", "2.000"}));
    EXPECT_EQ(Utils::composeFloatList(QList<double> {-1.0, 0.25}), QJsonArray({"-1.000", "0.250"}));
    EXPECT_TRUE(Utils::composeFloatList(QList<float> {}).isEmpty());
}

TEST(ProjectFileUtilsNumberTest, ParsesTextsAndNumbersOneValuePerElement)
{
    // Seven elements must give seven values. What cannot be read as a number becomes 0 instead of
    // being dropped, because a dropped element would shift the values after it to wrong places.
    const QJsonArray mixed {
        "1.250", 2, "x", QJsonValue::Null, QJsonArray {1}, QJsonObject {}, "-3"};
    EXPECT_EQ(Utils::parseFloatList(mixed), (QList<float> {1.25f, 2.f, 0, 0, 0, 0, -3.f}));
    EXPECT_EQ(Utils::parseDoubleList(mixed), (QList<double> {1.25, 2, 0, 0, 0, 0, -3}));
    EXPECT_TRUE(Utils::parseFloatList({}).isEmpty());
    EXPECT_TRUE(Utils::parseDoubleList({}).isEmpty());

    // What the writer writes reads back; doubles keep their precision.
    EXPECT_EQ(Utils::parseDoubleList(Utils::composeFloatList(QList<double> {0.1, 1234567.891})),
        (QList<double> {0.1, 1234567.891}));
    // A text and a JSON number must land on the same float, whether parsed directly or narrowed
    // from a double.
    EXPECT_EQ(Utils::parseFloatList(QJsonArray {"0.1", 0.1}), (QList<float> {0.1f, 0.1f}));
}

// The writer's texts and the reader's values skip the general formatter and parser for
// speed; they must agree with them exactly, ties and signs included.
TEST(ProjectFileUtilsNumberTest, AgreesWithThePlatformConversions)
{
    // 0.0625 and 0.1875 are exact in binary and lie halfway between two three-decimal texts.
    // Half-to-even would give 0.062 and 0.188, half-up 0.063 and 0.188, so the first value tells
    // the rules apart. -0.0 and -0.0004f test whether the minus sign is handled as Qt does when
    // the digits are all zero.
    QList<float> floats
        = {0.0625f, -0.0625f, 0.1875f, 1.0005f, -0.0f, -0.0004f, 0.0004f, 16777217.f, 1e12f, 3e38f,
            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()};
    // A fixed seed, so a failing value turns up again on the next run.
    std::mt19937 random(21);
    std::uniform_real_distribution<float> curve(-3.f, 3.f);
    for (int i = 0; i < 20000; ++i) {
        floats.append(curve(random));
        // Any 32-bit pattern is taken as a float, which reaches huge, tiny and NaN values that the
        // even spread from -3 to 3 does not. memcpy is the defined way to reinterpret the bits.
        const quint32 bits = random();
        float any;
        std::memcpy(&any, &bits, sizeof any);
        floats.append(any);
    }
    const QJsonArray composed = Utils::composeFloatList(floats);
    ASSERT_EQ(composed.size(), floats.size());
    for (qsizetype i = 0; i < floats.size(); ++i) {
        const QString expected = QString::number(static_cast<double>(floats[i]), 'f', 3);
        ASSERT_EQ(Utils::composeFloat(floats[i]), expected) << floats[i];
        ASSERT_EQ(composed[i].toString(), expected) << floats[i];
    }

    // The composed texts are read back first, followed by spellings the writer does not produce:
    // leading zeros, bare points, signs, exponents, blanks, hex, commas and more digits than a
    // double can hold. A quick path must either read them as Qt does or hand them over.
    QJsonArray texts = composed;
    for (const char *text :
        {"-0.000", "007.5", "1.", ".5", "+1", "1e3", " 2", "0x10", "1,5", "123456789012345",
            "1234567890123456", "0.000000000000001", "1.2.3", "--1", "-", "", "1e39", "inf"})
        texts.append(QLatin1String(text));
    texts.append(true);
    // Too large for a float but not for a double, like the text "1e39", so the two lists may
    // differ here.
    texts.append(1e300);
    const QList<float> asFloats = Utils::parseFloatList(texts);
    const QList<double> asDoubles = Utils::parseDoubleList(texts);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const float expectedFloat = texts[i].toVariant().toFloat();
        const double expectedDouble = texts[i].toVariant().toDouble();
        // NaN has many bit patterns, so the comparison of bytes below would be too strict for it.
        if (std::isnan(expectedFloat)) {
            ASSERT_TRUE(std::isnan(asFloats[i]));
            continue;
        }
        // Bytes are compared because 0.0 == -0.0 holds: a parser that lost the sign of "-0.000"
        // would pass an ordinary equality test.
        ASSERT_EQ(std::memcmp(&asFloats[i], &expectedFloat, sizeof(float)), 0)
            << texts[i].toString().toStdString();
        ASSERT_EQ(std::memcmp(&asDoubles[i], &expectedDouble, sizeof(double)), 0)
            << texts[i].toString().toStdString();
    }
}

// The notes are ENG, the language whose default lyric the writer tests expect to be "da"; a
// leading "-" is repaired to that same lyric below.
std::shared_ptr<SingNoteInfo> noteInfo(int pos, int dur, const QString &lyric)
{
    auto info = std::make_shared<SingNoteInfo>();
    info->pos = pos;
    info->dur = dur;
    info->lyric = lyric;
    info->language = LanguageNS::Language::ENG;
    return info;
}

TEST(ProjectFileUtilsNoteTest, AdaptersShareTheirRecords)
{
    const QList<std::shared_ptr<SingNoteInfo>> infos {
        noteInfo(0, 480, "la"), noteInfo(480, 10, "-")};
    const auto adapters = Utils::adaptNoteInfos(infos);
    ASSERT_EQ(adapters.size(), 2);
    // Lists of shared pointers compare by address, so this proves that the very same records come
    // back, not equal copies.
    EXPECT_EQ(Utils::deadaptNoteInfos(adapters), infos);
    EXPECT_TRUE(Utils::adaptNoteInfos({}).isEmpty());

    // The setters are callable on a const adapter since they change the record behind it, not the
    // adapter. A copy refers to the same record, so the edit shows in the original list and in the
    // other adapter.
    const Utils::SingNoteInfoEntityInterfaceAdapater copy = adapters.at(1);
    copy.setDur(240);
    copy.setLyric(QStringLiteral("da"));
    EXPECT_EQ(infos.at(1)->dur, 240);
    EXPECT_EQ(infos.at(1)->lyric, QStringLiteral("da"));
    EXPECT_EQ(adapters.at(1).dur(), 240);
    EXPECT_EQ(adapters.at(1).pos(), 480);
    EXPECT_EQ(adapters.at(1).language(), LanguageNS::Language::ENG);
}

TEST(ProjectFileUtilsNoteTest, SanitizesLiveNotesLikeRecords)
{
    struct Row
    {
        int pos;
        int dur;
        QString lyric;
    };
    // In the first row the gap from 480 to 600 before the tenuto "-" is closed by stretching "la"
    // to 600. The second row has no gap and must report no change. In the third the 14-tick note
    // goes, and the leading "-" has nothing to extend, so it gets a real lyric. In the fifth "la"
    // has just 10 ticks before the next note and is removed, while the "-" keeps its lyric.
    const struct
    {
        QList<Row> in;
        QList<Row> out;
        bool changed;
    } cases[] = {
        {{{0, 480, "la"}, {600, 480, "-"}}, {{0, 600, "la"}, {600, 480, "-"}}, true},
        {{{0, 480, "la"}, {480, 480, "-"}}, {{0, 480, "la"}, {480, 480, "-"}}, false},
        {{{0, 480, "-"}, {480, 14, "la"}}, {{0, 480, "da"}}, true},
        // The short note goes first, so the tenuto ties to the note before it.
        {{{0, 480, "la"}, {480, 14, "ma"}, {600, 480, "-"}}, {{0, 600, "la"}, {600, 480, "-"}},
            true},
        {{{0, 480, "la"}, {10, 480, "-"}}, {{10, 480, "-"}}, true},
        {{}, {}, false},
    };
    for (const auto &c : cases) {
        QList<std::shared_ptr<SingNoteInfo>> records;
        QList<std::shared_ptr<SingNote>> notes;
        for (const Row &row : c.in) {
            // Both forms need records of their own: the repair edits notes in place, and shared
            // ones would reach the second call already repaired.
            records.append(noteInfo(row.pos, row.dur, row.lyric));
            notes.append(std::make_shared<SingNote>(noteInfo(row.pos, row.dur, row.lyric)));
        }
        // The flags start at the opposite of the expected value, so a call that forgets to set its
        // flag fails in the unchanged rows too.
        bool notesChanged = !c.changed;
        bool recordsChanged = !c.changed;
        const auto liveResult = Utils::sanitizeNoteList(notes, notesChanged);
        const auto recordResult = Utils::sanitizeNoteInfoList(records, recordsChanged);
        EXPECT_EQ(notesChanged, c.changed);
        EXPECT_EQ(recordsChanged, c.changed);
        ASSERT_EQ(liveResult.size(), c.out.size());
        ASSERT_EQ(recordResult.size(), c.out.size());
        for (qsizetype i = 0; i < c.out.size(); ++i) {
            // The result must hold the caller's own note objects, edited, so that other holders of
            // a live note see the repair.
            EXPECT_TRUE(notes.contains(liveResult[i]));
            EXPECT_EQ(liveResult[i]->pos(), c.out[i].pos);
            EXPECT_EQ(liveResult[i]->dur(), c.out[i].dur);
            EXPECT_EQ(liveResult[i]->lyric(), c.out[i].lyric);
            EXPECT_EQ(recordResult[i]->dur, c.out[i].dur);
            EXPECT_EQ(recordResult[i]->lyric, c.out[i].lyric);
        }
    }
}

// No caller should hand in a null note; the repair drops it, as the record form always did,
// and goes on with the others.
TEST(ProjectFileUtilsNoteTest, NullNotesAreDropped)
{
    const QList<std::shared_ptr<SingNoteInfo>> records {
        noteInfo(0, 480, "la"), nullptr, noteInfo(600, 480, "-")};
    const QList<std::shared_ptr<SingNote>> notes {std::make_shared<SingNote>(records.at(0)),
        nullptr, std::make_shared<SingNote>(records.at(2))};
    bool recordsChanged = false;
    const auto recordResult = Utils::sanitizeNoteInfoList(records, recordsChanged);
    EXPECT_TRUE(recordsChanged);
    EXPECT_EQ(recordResult, (QList<std::shared_ptr<SingNoteInfo>> {records.at(0), records.at(2)}));
    // The null between the notes must not hide the gap: "la" still stretches from 480 to 600,
    // where the tenuto starts.
    EXPECT_EQ(records.at(0)->dur, 600);

    bool notesChanged = false;
    const auto liveResult = Utils::sanitizeNoteList(notes, notesChanged);
    EXPECT_TRUE(notesChanged);
    EXPECT_EQ(liveResult, (QList<std::shared_ptr<SingNote>> {notes.at(0), notes.at(2)}));
    EXPECT_EQ(notes.at(0)->dur(), 600);
}

} // namespace
