/*
 * Tests the pronouncing dictionary from raw text lines and compressed binary data through
 * insertion and look-up to the compiled-in dictionary read ahead. The fixture's tests share one
 * instance through dict(), emptied before and after each of them, and mostly load the small text
 * kFixture. Pronunciations are rendered as plain strings for comparison, and some binary payloads
 * are written by hand to reach forms that the dictionary's own writer would not give. Failed loads
 * follow two rules: raw text that fails leaves the dictionary empty, while a damaged binary leaves
 * the earlier tree in place.
 */
#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QIODevice>
#include <QStringList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <gtest/gtest.h>

#include <functional>

#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/RuleFixtures.h"
#include "support/LogCapture.h"

using rulefixtures::syllable;

namespace {

CMUDictHelper *dict()
{
    return CMUDictHelper::instance();
}

// "hh ah | l ow" per pronunciation.
QStringList render(const CMUDictHelper::PronunciationList &options)
{
    QStringList result;
    for (const CMUDictHelper::Pronunciation &option : options) {
        QStringList syllables;
        for (const Syllable &s : option)
            syllables.append(s.toString());
        result.append(syllables.join(QStringLiteral(" | ")));
    }
    return result;
}

// A word with no pronunciations renders as an empty list, so unknown words can be compared like
// any other.
QStringList optionsOf(const QString &word)
{
    return render(dict()->getSyllablesOptionsOfWord(word));
}

// Two blanks part a word from its phonemes, " - " parts syllables, and a bracketed number marks a
// further option of the same word. THE repeats one pronunciation on purpose, and A, AB and ABC lie
// on one path of the tree.
const QByteArray kFixture = "HELLO  HH AH0 - L OW1\n"
                            "HELLO(2)  HH EH0 - L OW1\n"
                            "THE  DH AH0\n"
                            "THE(2)  DH AH0\n"
                            "THE(3)  DH IY0\n"
                            "A  AH0\n"
                            "AB  AE1 B\n"
                            "ABC  EY1 - B IY1 - S IY1\n"
                            "STREET  S DR IY1 T\n"
                            "DON'T  D OW1 N T\n";

// Writes the header and lets the caller add the tree. The header takes 38 bytes: a 4-byte length,
// 16 characters of 2 bytes and a 2-byte version. Tests rely on those offsets when they patch or
// skip it. The result is not yet in the form that loadDictFromBytes() takes; callers pass it
// through qCompress first.
QByteArray uncompressedPayload(const std::function<void(QDataStream &)> &writeTree)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_4);
    // The cast fixes the version at two bytes; a plain 1 would be streamed as a four-byte int and
    // shift the tree.
    stream << QStringLiteral("QOVStudioDictBin") << qint16(1);
    writeTree(stream);
    return data;
}

// kB of the "Vm..." line of /proc/self/status; -1 when unknown.
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field name includes its colon. "VmRSS:   1234 kB" loses the name, is trimmed to
        // "1234 kB", and its first word becomes 1234.
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Peak resident growth while run() runs, in MiB; -1 when the peak cannot be reset.
double peakGrowthMiB(const std::function<void()> &run)
{
    // On Linux, writing 5 here sets the recorded peak (VmHWM) back to the current resident size,
    // so the peak read later belongs to run() and not to earlier work.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return -1.0;
    // QFile buffers the write; closing sends it to the kernel before the starting size is read.
    clearRefs.close();
    const qint64 before = statusKiB("VmRSS:");
    run();
    const qint64 peak = statusKiB("VmHWM:");
    // Both figures are in KiB, so dividing by 1024 gives MiB. One unreadable figure makes the
    // whole result -1.
    return before < 0 || peak < 0 ? -1.0 : double(peak - before) / 1024.0;
}

// Every test starts and ends with an empty dictionary.
class CMUDictHelperTest : public ::testing::Test
{
protected:
    // Empty text counts as a successful load and replaces whatever the last test left behind.
    void SetUp() override { ASSERT_TRUE(dict()->loadDictFromRaw({})); }
    void TearDown() override { dict()->loadDictFromRaw({}); }
};

TEST_F(CMUDictHelperTest, RawLinesThatFailTheWholeLoad)
{
    struct Case
    {
        const char *line;
        const char *message;
    };
    // Only one digit is taken off a phoneme, so AH10 is looked up as "ah1" and is unknown. In the
    // AX0 row the message names q and not ax. The last two rows hold the same two bad lines in
    // both orders, and the expected message follows the order.
    const Case cases[] = {
        {"A  AH0  EY1", "split for word error"}, // two separators
        {"HELLO", "split for word error"}, // a bare word
        {"# HELLO HH AH0", "split for word error"}, // one "#" is no comment
        {"HELLO  HH AH10 - L OW1", "unknown phoneme: ah1"}, // only the last digit goes
        {"HELLO  HH AX0 - L Q", "unknown phoneme: q"},
        // Of several bad lines the first is reported, whichever thread finds it first.
        {"HELLO  HH AX0 - L Q\nA  AH0  EY1", "unknown phoneme: q"},
        {"A  AH0  EY1\nHELLO  HH AX0 - L Q", "split for word error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Reloaded for each case so that there are words to lose when the next load fails.
        ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
        LogCapture log;
        // The bad line stands between good ones, which lets the checks below show that neither the
        // lines before it nor the one after it survive.
        EXPECT_FALSE(dict()->loadDictFromRaw(kFixture + c.line + "\nLATER  L EY1 - T ER0\n"));
        const QStringList critical = log.messages(QtCriticalMsg);
        // One report per failed load, even in the rows with two bad lines.
        ASSERT_EQ(critical.size(), 1);
        EXPECT_TRUE(critical.first().endsWith(QLatin1Char(' ') + QString::fromUtf8(c.message)))
            << critical.first().toStdString();
        // Nothing of the text is kept, not even the good lines before the bad one.
        EXPECT_FALSE(dict()->exist(QStringLiteral("hello")));
        EXPECT_FALSE(dict()->exist(QStringLiteral("later")));
        EXPECT_TRUE(dict()->getSyllablesOfWord(QStringLiteral("the")).isEmpty());
    }
}

TEST_F(CMUDictHelperTest, RawTextAcceptsCommentsBlanksAndCarriageReturns)
{
    LogCapture log;
    // The comment line contains two blanks, so without the rule for "##" it would split like an
    // entry; the check for "## a comment" further down looks for exactly that.
    ASSERT_TRUE(dict()->loadDictFromRaw("## a comment  with two blanks\r\n"
                                        "\r\n"
                                        "   \n"
                                        "  ONE   W AH1 N  \r\n" // trimmed; three blanks
                                        "TREE  TR IY1\n"
                                        "STR  S T R IY1 T\n"
                                        "TWICE  AA1 IY1\n"));
    EXPECT_EQ(optionsOf(QStringLiteral("one")), QStringList {QStringLiteral("w ah n")});
    // TR is a single phoneme and stays one head consonant, while S T R written apart gives three.
    // A consonant after the vowel, like the last T of STR, goes to the tail.
    EXPECT_EQ(dict()->getSyllablesOfWord(QStringLiteral("tree")),
        QList<Syllable> {syllable({QStringLiteral("tr")}, QStringLiteral("iy"))});
    EXPECT_EQ(dict()->getSyllablesOfWord(QStringLiteral("str")),
        QList<Syllable> {syllable({QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("r")},
            QStringLiteral("iy"), {QStringLiteral("t")})});
    // A later vowel of the same syllable replaces the earlier one.
    EXPECT_EQ(optionsOf(QStringLiteral("twice")), QStringList {QStringLiteral("iy")});
    EXPECT_FALSE(dict()->exist(QStringLiteral("## a comment")));
    EXPECT_EQ(log.count(QtCriticalMsg), 0);
}

TEST_F(CMUDictHelperTest, NumberedLinesBecomeOptionsInLineOrder)
{
    ASSERT_TRUE(dict()->loadDictFromRaw("READ  R EH1 D\nREAD(2)  R IY1 D\n"));
    EXPECT_EQ(optionsOf(QStringLiteral("read")),
        (QStringList {QStringLiteral("r eh d"), QStringLiteral("r iy d")}));
    // Line order decides, not the number in brackets: with READ(2) first, "r iy d" becomes the
    // option that getSyllablesOfWord() returns.
    ASSERT_TRUE(dict()->loadDictFromRaw("READ(2)  R IY1 D\nREAD  R EH1 D\n"));
    EXPECT_EQ(dict()->getSyllablesOfWord(QStringLiteral("read")).constFirst().toString(),
        QStringLiteral("r iy d"));

    // Duplicates stay; a bracketed number anywhere goes, other brackets stay.
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture + "X(12)Y  EH1 K S\nX(Y)  W AY1\n"));
    EXPECT_EQ(optionsOf(QStringLiteral("the")),
        (QStringList {QStringLiteral("dh ah"), QStringLiteral("dh ah"), QStringLiteral("dh iy")}));
    // X(12)Y loses its number and becomes "xy"; the brackets in X(Y) hold no number and stay part
    // of the word.
    EXPECT_TRUE(dict()->exist(QStringLiteral("xy")));
    EXPECT_TRUE(dict()->exist(QStringLiteral("x(y)")));
}

TEST_F(CMUDictHelperTest, SyllableWithoutVowelIsDroppedAlone)
{
    {
        LogCapture log;
        // Neither syllable has a vowel, so each brings a warning and nothing is left to store. The
        // load still succeeds, only without the word.
        ASSERT_TRUE(dict()->loadDictFromRaw("HMM  HH - M\n"));
        EXPECT_EQ(log.count(QtWarningMsg), 2);
        EXPECT_FALSE(dict()->exist(QStringLiteral("hmm")));
    }
    LogCapture log;
    ASSERT_TRUE(dict()->loadDictFromRaw("HMM  HH AH0 - M\n"));
    // Only the M is dropped here, and the word lives on with its remaining syllable.
    EXPECT_EQ(optionsOf(QStringLiteral("hmm")), QStringList {QStringLiteral("hh ah")});
    const QStringList warnings = log.messages(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings.first().contains(QStringLiteral(
        "No valid vowel found for \"hmm\" 's syllable, line= \"HMM  HH AH0 - M\" , ignored.")))
        << warnings.first().toStdString();
}

TEST_F(CMUDictHelperTest, EmptyWordIsReportedAndTheRestLoads)
{
    LogCapture log;
    // Taking the number off "(2)" leaves an empty word. It is reported, the load still succeeds,
    // and the next line is stored.
    ASSERT_TRUE(dict()->loadDictFromRaw("(2)  AH0\nGOOD  G UH1 D\n"));
    EXPECT_TRUE(log.contains(QStringLiteral("\"valueRef\"")));
    EXPECT_TRUE(dict()->exist(QStringLiteral("good")));

    // Cleared so that the message looked for next can only come from the query.
    log.clear();
    EXPECT_TRUE(dict()->queryDictTree(QString()).isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("\"value\"")));
}

TEST_F(CMUDictHelperTest, LookUpsLowerCaseButInsertAndQueryDoNot)
{
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    // "hel" is a path inside the tree but no word, and "hello " shows that look-ups lower the case
    // without trimming.
    const struct
    {
        const char *word;
        bool known;
    } cases[] = {{"Hello", true}, {"HELLO", true}, {"hello", true}, {"hel", false},
        {"hello ", false}, {"hellos", false}, {"ab", true}, {"DON'T", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(dict()->exist(QString::fromUtf8(c.word)), c.known);
        EXPECT_EQ(dict()->getSyllablesOfWord(QString::fromUtf8(c.word)).isEmpty(), !c.known);
    }
    EXPECT_EQ(optionsOf(QStringLiteral("HELLO")),
        (QStringList {QStringLiteral("hh ah | l ow"), QStringLiteral("hh eh | l ow")}));

    const CMUDictHelper::PronunciationList upper {
        {syllable({QStringLiteral("k")}, QStringLiteral("ey"))}};
    // Stored under "Kay" exactly as given. exist() and the two syllable look-ups search for "kay"
    // and miss it, so whoever inserts a word must lower it first for them to find it.
    dict()->insertIntoDictTree(QStringLiteral("Kay"), upper);
    EXPECT_EQ(dict()->queryDictTree(QStringLiteral("Kay")), upper);
    EXPECT_FALSE(dict()->exist(QStringLiteral("Kay")));
    EXPECT_TRUE(dict()->getSyllablesOfWord(QStringLiteral("Kay")).isEmpty());
    EXPECT_TRUE(dict()->getSyllablesOptionsOfWord(QStringLiteral("Kay")).isEmpty());
}

TEST_F(CMUDictHelperTest, InsertKeepsEveryWordFindableInAnyOrder)
{
    // Words sharing prefixes, inserted out of order, with a character of two code units.
    const QStringList words {QStringLiteral("m"), QStringLiteral("zed"), QStringLiteral("abc"),
        QStringLiteral("ab"), QStringLiteral("b"), QStringLiteral("abd"), QStringLiteral("aa"),
        QStringLiteral("a"), QString::fromUtf8("x\xF0\x9F\x8E\xB5"), QStringLiteral("ac"),
        QStringLiteral("zea")};
    // Each word gets its own index as head consonant, so a mix-up of nodes shows: "abc", at index
    // 2, must read "2 aa".
    for (int i = 0; i < words.size(); ++i)
        dict()->insertIntoDictTree(
            words[i], {{syllable({QString::number(i)}, QStringLiteral("aa"))}});
    for (int i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i].toStdString());
        EXPECT_EQ(optionsOf(words[i]), QStringList {QString::number(i) + QStringLiteral(" aa")});
    }
    // Nodes made on the way to a longer word do not make their prefixes words.
    EXPECT_FALSE(dict()->exist(QStringLiteral("x"))); // only a prefix
    EXPECT_FALSE(dict()->exist(QStringLiteral("ze")));

    // A second insertion replaces the pronunciations.
    dict()->insertIntoDictTree(QStringLiteral("ab"), {{syllable({}, QStringLiteral("ow"))}});
    EXPECT_EQ(optionsOf(QStringLiteral("ab")), QStringList {QStringLiteral("ow")});
    // Replacing "ab" must leave the children of its node alone, or "abc" would be lost with it.
    EXPECT_EQ(optionsOf(QStringLiteral("abc")), QStringList {QStringLiteral("2 aa")});
}

TEST_F(CMUDictHelperTest, BinaryRoundTripKeepsWordsOptionsAndOrder)
{
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    dict()->insertIntoDictTree(
        QString::fromUtf8("\xF0\x9F\x8E\xB5"), {{syllable({}, QStringLiteral("aa"))}});
    const QByteArray bytes = dict()->constructDictData();

    // qCompress form around the stream: magic, version 1, then the root's node map.
    const QByteArray data = qUncompress(bytes);
    QDataStream header(data);
    quint32 magicBytes = 0;
    header >> magicBytes;
    // QDataStream writes a string's length in bytes: 16 characters of 2 bytes each make 32.
    EXPECT_EQ(magicBytes, 32u);
    // The hex is the magic in big-endian UTF-16, starting at byte 4 right behind the length; the
    // version follows at 4 + 32 = 36.
    EXPECT_EQ(data.mid(4, 32),
        QByteArray::fromHex("0051004f005600530074007500640069"
                            "006f004400690063007400420069006e"));
    EXPECT_EQ(data.mid(36, 2), QByteArray::fromHex("0001"));

    // Emptied first, so that the words found afterwards can only come from the bytes.
    ASSERT_TRUE(dict()->loadDictFromRaw({}));
    ASSERT_TRUE(dict()->loadDictFromBytes(bytes));
    const char *words[] = {"hello", "the", "a", "ab", "abc", "street", "don't"};
    // A second instance with a tree of its own gives the expected options without touching the
    // shared one.
    CMUDictHelper reference;
    ASSERT_TRUE(reference.loadDictFromRaw(kFixture));
    for (const char *word : words) {
        SCOPED_TRACE(word);
        const QString text = QString::fromUtf8(word);
        EXPECT_EQ(
            dict()->getSyllablesOptionsOfWord(text), reference.getSyllablesOptionsOfWord(text));
    }
    EXPECT_EQ(optionsOf(QString::fromUtf8("\xF0\x9F\x8E\xB5")), QStringList {QStringLiteral("aa")});
    // Read and written again, the tree gives the same bytes.
    EXPECT_EQ(dict()->constructDictData(), bytes);
}

TEST_F(CMUDictHelperTest, ReaderTakesAnyKeyOrderAndTheLaterOfRepeatedKeys)
{
    // Root map: "b" (option "b ow"), "a" (child "x": option "k s"), then "b" again
    // (option "b iy"), written by hand in the documented form.
    const QByteArray data = uncompressedPayload([](QDataStream &s) {
        // Writes a node's option part: one pronunciation, made of one syllable, then the syllable
        // itself.
        auto option = [&s](const QString &head, const QString &vowel) {
            s << quint32(1) << quint32(1) << syllable({head}, vowel);
        };
        // Each entry is a key, the number of children with those children, and then the node's
        // options. The count is 3 because the repeated "b" is counted too.
        s << quint32(3);
        s << quint16('b') << quint32(0);
        option(QStringLiteral("b"), QStringLiteral("ow"));
        // The child "x" is written complete, options included, before "a" goes on with its own.
        s << quint16('a') << quint32(1) << quint16('x') << quint32(0);
        option(QStringLiteral("k"), QStringLiteral("s"));
        // These are the options of "a" itself, none, so "a" is only a path to "ax" and no word.
        s << quint32(0);
        s << quint16('b') << quint32(0);
        option(QStringLiteral("b"), QStringLiteral("iy"));
    });
    ASSERT_TRUE(dict()->loadDictFromBytes(qCompress(data)));
    EXPECT_EQ(optionsOf(QStringLiteral("b")), QStringList {QStringLiteral("b iy")});
    EXPECT_EQ(optionsOf(QStringLiteral("ax")), QStringList {QStringLiteral("k s")});
    EXPECT_FALSE(dict()->exist(QStringLiteral("a")));
}

TEST_F(CMUDictHelperTest, DamagedBinaryKeepsThePreviousTree)
{
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    const QByteArray good = dict()->constructDictData();
    const QByteArray payload = qUncompress(good);

    // Sixteen bytes are changed from one third of the way in, inside the compressed data, so the
    // length at the front stays intact.
    QByteArray garbled = good;
    for (qsizetype i = garbled.size() / 3; i < garbled.size() / 3 + 16; ++i)
        garbled[i] = char(garbled[i] ^ 0x5a);
    QByteArray wrongVersion = payload;
    // Byte 37 is the low byte of the big-endian version at 36 and 37, which makes it version 2.
    wrongVersion[37] = 2;
    QByteArray wrongMagic = payload;
    // Byte 5 is the low byte of the first character, after the 4-byte length and a zero high byte,
    // so the magic starts with a small q.
    wrongMagic[5] = 'q';
    QByteArray hugeDeclaredLength = good;
    // qCompress puts the uncompressed size in four big-endian bytes at the front; 0xff in the
    // first claims about 4 GB.
    hugeDeclaredLength[0] = char(0xff);
    // A root map that claims far more entries than bytes follow.
    const QByteArray hugeCount
        = uncompressedPayload([](QDataStream &s) { s << quint32(0xfffffff0u) << quint16('a'); });
    // A child map nested far deeper than any word.
    const QByteArray deep = uncompressedPayload([](QDataStream &s) {
        // Each level is a count of one and a key, 6 bytes in all, so a reader that recurses once
        // per level would go 100000 calls deep on a small input.
        for (int i = 0; i < 100000; ++i)
            s << quint32(1) << quint16('a');
        s << quint32(0);
    });

    // The cut at 60 bytes keeps the 38-byte header and 22 bytes of the tree, so the reader has
    // begun building nodes when the data ends.
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"compressed bytes cut", good.left(good.size() / 2)},
        {"compressed bytes garbled", garbled},
        {"stream ends early", qCompress(payload.left(payload.size() - 7))},
        {"stream cut inside the tree", qCompress(payload.left(60))},
        {"wrong version", qCompress(wrongVersion)},
        {"wrong magic", qCompress(wrongMagic)},
        {"declared length beyond what zlib can give", hugeDeclaredLength},
        {"count beyond the bytes left", qCompress(hugeCount)},
        {"nested too deep", qCompress(deep)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded again for each case, so that every failure is tested against a full tree and not
        // against the remains of the case before.
        ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
        LogCapture quiet;
        EXPECT_FALSE(dict()->loadDictFromBytes(c.bytes));
        EXPECT_EQ(optionsOf(QStringLiteral("hello")),
            (QStringList {QStringLiteral("hh ah | l ow"), QStringLiteral("hh eh | l ow")}));
        EXPECT_TRUE(dict()->exist(QStringLiteral("street")));
    }
}

TEST_F(CMUDictHelperTest, CountsNestedBeyondTheBytesAllocateNothingLarge)
{
    // Every level claims as many entries as the zero padding after it could hold, and
    // the first entry of each opens the next level: each count alone fits the bytes left,
    // all of them together do not.
    constexpr int kPaddingBytes = 4'000'000;
    // The smallest entry is 10 bytes: a 2-byte key, a 4-byte child count and a 4-byte option
    // count. Each level therefore claims 4,000,000 / 10 = 400,000 entries, which the padding could
    // just hold for one level. 64 levels together claim 25.6 million, or 256 MB of input that is
    // not there.
    auto nested = [](int levels) {
        QByteArray payload = uncompressedPayload([](QDataStream &) {});
        QDataStream s(&payload, QIODevice::Append);
        for (int i = 0; i < levels; ++i)
            s << quint32(kPaddingBytes / 10) << quint16('a');
        payload.append(QByteArray(kPaddingBytes, '\0'));
        return payload;
    };
    // Skipping 38 bytes in the second payload below removes the header, because the node operator
    // expects the bare tree.
    const QByteArray compressed = qCompress(nested(64));
    // The node reader's hashes cost less per claimed entry: more levels show it.
    const QByteArray tree = nested(1024).mid(38);

    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    LogCapture quiet;
    // Starts as true so that the check for false also proves that the load ran and set it.
    bool loaded = true;
    const double binaryMiB = peakGrowthMiB([&] { loaded = dict()->loadDictFromBytes(compressed); });
    if (binaryMiB < 0)
        GTEST_SKIP() << "the peak resident size cannot be reset here";
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(dict()->exist(QStringLiteral("street")));
    // Storage set aside for every claimed entry would break this limit by far: at only 8 bytes
    // each, 25.6 million entries come to about 195 MiB.
    EXPECT_LT(binaryMiB, 48.0);

    QDataStream::Status status = QDataStream::Ok;
    // The second reader is the node's stream operator, which has to keep the same bound as
    // loadDictFromBytes(). The input was built before the measurement and does not count towards
    // the growth.
    const double streamMiB = peakGrowthMiB([&] {
        QDataStream in(tree);
        CMUDictHelper::DictEntity root;
        in >> root;
        status = in.status();
    });
    EXPECT_NE(status, QDataStream::Ok);
    EXPECT_LT(streamMiB, 48.0);
}

TEST_F(CMUDictHelperTest, ReaderTakesWhatTheStreamFormatTakesAndNoMore)
{
    // The marker is skipped unread, but it is still a string: an odd byte length is
    // damage, as for any other string.
    auto oneWord = [](quint32 markerBytes, quint32 headCount) {
        return qCompress(uncompressedPayload([=](QDataStream &s) {
            s << quint32(1) << quint16('q') << quint32(0) << quint32(1) << quint32(1);
            s << markerBytes;
            // A length of 0xffffffff is how QDataStream writes a null string, and no bytes follow
            // it. Otherwise exactly the announced number of bytes is written, so with 9 the odd
            // length is the only damage.
            s.writeRawData("_\0w\0o\0r\0d\0", int(markerBytes == 0xffffffffu ? 0 : markerBytes));
            s << headCount;
            for (quint32 i = 0; i < headCount; ++i)
                s << QStringLiteral("s");
            s << QStringLiteral("aa") << quint32(0);
        }));
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool accepted;
    } cases[] = {
        {"marker \"_word\"", oneWord(10, 1), true},
        {"null marker", oneWord(0xffffffffu, 1), true},
        {"empty marker", oneWord(0, 1), true},
        {"odd marker length", oneWord(9, 1), false},
        {"many head consonants", oneWord(10, 100), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
        LogCapture quiet;
        EXPECT_EQ(dict()->loadDictFromBytes(c.bytes), c.accepted);
        EXPECT_EQ(dict()->exist(QStringLiteral("q")), c.accepted);
        // An accepted load replaces the whole tree, so "street" goes when "q" comes; a refused one
        // leaves "street" and adds nothing.
        EXPECT_EQ(dict()->exist(QStringLiteral("street")), !c.accepted);
    }
    // Reads what the last row loaded, so the row with 100 head consonants has to remain the last
    // one.
    EXPECT_EQ(dict()->getSyllablesOfWord(QStringLiteral("q")).value(0).headConsonantCount(), 100);

    // What the raw text allows survives the binary form.
    QByteArray longOnset = "LONG  ";
    // Seventy S in one syllable ahead of the vowel AA all become head consonants, and the binary
    // form must not shorten them.
    for (int i = 0; i < 70; ++i)
        longOnset += "S ";
    ASSERT_TRUE(dict()->loadDictFromRaw(longOnset + "AA1\n"));
    const QByteArray bytes = dict()->constructDictData();
    ASSERT_TRUE(dict()->loadDictFromBytes(bytes));
    EXPECT_EQ(dict()->getSyllablesOfWord(QStringLiteral("long")).value(0).headConsonantCount(), 70);
}

TEST_F(CMUDictHelperTest, WrittenTreeReadsWithThePlainStreamReaders)
{
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    const QByteArray data = qUncompress(dict()->constructDictData());
    QDataStream in(data);
    QString magic;
    qint16 version = 0;
    // Reading straight into a QHash uses the plain stream operators, which ties the written form
    // to theirs: a change to the writer alone would fail here.
    QHash<QChar, CMUDictHelper::DictEntity> tree;
    in >> magic >> version >> tree;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    // Nothing may follow the tree, so the three reads account for all the bytes.
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(magic, QStringLiteral("QOVStudioDictBin"));
    EXPECT_EQ(version, 1);

    auto node = [&tree](const QString &word) {
        CMUDictHelper::DictEntity entity;
        entity.children = tree;
        for (const QChar c : word)
            entity = entity.children.value(c);
        return entity;
    };
    EXPECT_EQ(render(node(QStringLiteral("hello")).syllablesOptions),
        (QStringList {QStringLiteral("hh ah | l ow"), QStringLiteral("hh eh | l ow")}));
    EXPECT_EQ(render(node(QStringLiteral("the")).syllablesOptions),
        (QStringList {QStringLiteral("dh ah"), QStringLiteral("dh ah"), QStringLiteral("dh iy")}));
    // The node of "ab" is a word and also leads on to "abc", whereas "hel" below is a path without
    // options.
    EXPECT_TRUE(node(QStringLiteral("ab")).children.contains(QLatin1Char('c')));
    EXPECT_TRUE(node(QStringLiteral("hel")).syllablesOptions.isEmpty());
}

TEST_F(CMUDictHelperTest, LookUpsFromSeveralThreadsAgree)
{
    // Loaded words are decoded from the stored bytes at each look-up; inserted ones are
    // kept decoded. Both are read from pool threads at once.
    ASSERT_TRUE(dict()->loadDictFromRaw(kFixture));
    ASSERT_TRUE(dict()->loadDictFromBytes(dict()->constructDictData()));
    // Inserted after the binary load, since a load would replace the tree and drop the word.
    dict()->insertIntoDictTree(QStringLiteral("zed"),
        {{syllable({QStringLiteral("z")}, QStringLiteral("eh"), {QStringLiteral("d")})}});
    const QStringList words {QStringLiteral("hello"), QStringLiteral("THE"), QStringLiteral("abc"),
        QStringLiteral("zed"), QStringLiteral("hel"), QStringLiteral("street")};
    // The expected texts are worked out on this thread before the pool starts; the workers only
    // read them.
    QStringList expected;
    for (const QString &word : words)
        expected.append(optionsOf(word).join(QLatin1Char('/')));

    // The values are not used; the size of the list sets the number of tasks. 64 tasks of 200
    // passes over 6 words make 76,800 look-ups on up to 8 threads.
    QList<int> rounds(64);
    QThreadPool pool;
    pool.setMaxThreadCount(8);
    const QList<bool> agreed = QtConcurrent::blockingMapped(&pool, rounds, [&](int) {
        for (int i = 0; i < 200; ++i) {
            for (qsizetype w = 0; w < words.size(); ++w) {
                // A mismatch is returned as a value, and the one assertion is made on the test's
                // own thread once all the tasks have ended.
                if (optionsOf(words[w]).join(QLatin1Char('/')) != expected[w])
                    return false;
            }
        }
        return true;
    });
    EXPECT_FALSE(agreed.contains(false));
}

TEST_F(CMUDictHelperTest, NodeStreamOperatorsRoundTripAndRefuseDamage)
{
    CMUDictHelper::DictEntity node;
    node.syllablesOptions = {{syllable({QStringLiteral("hh")}, QStringLiteral("ah")),
                                 syllable({QStringLiteral("l")}, QStringLiteral("ow"))},
        {syllable({}, QStringLiteral("ow"))}};
    // "s" has both an option and a child, and its child "t" has neither. The empty node must come
    // back as well, which the last check of this round trip looks for.
    node.children[QLatin1Char('s')].syllablesOptions = {{syllable({}, QStringLiteral("aa"))}};
    node.children[QLatin1Char('s')].children[QLatin1Char('t')] = {};

    QByteArray bytes;
    {
        // Writer and reader are set to the same stream version, because the encoding of streamed
        // types depends on it.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        out << node;
    }
    CMUDictHelper::DictEntity read;
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    in >> read;
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read.syllablesOptions, node.syllablesOptions);
    ASSERT_EQ(read.children.size(), 1);
    EXPECT_EQ(read.children.value(QLatin1Char('s')).syllablesOptions,
        node.children.value(QLatin1Char('s')).syllablesOptions);
    EXPECT_TRUE(read.children.value(QLatin1Char('s')).children.contains(QLatin1Char('t')));

    // The target already holds a value, so the checks below can show that a failed read leaves its
    // options as they were and reports the failure only through the stream's status.
    CMUDictHelper::DictEntity kept;
    kept.syllablesOptions = {{syllable({}, QStringLiteral("iy"))}};
    const QByteArray cut = bytes.left(bytes.size() - 3);
    QDataStream truncated(cut);
    truncated >> kept;
    EXPECT_NE(truncated.status(), QDataStream::Ok);
    EXPECT_EQ(kept.syllablesOptions,
        (CMUDictHelper::PronunciationList {{syllable({}, QStringLiteral("iy"))}}));
}

} // namespace

// The compiled-in dictionary read ahead on a worker is what the next load takes; the load
// after that reads it again itself.
TEST(CMUDictHelperPrefetchTest, ALoadTakesThePrefetchedDictionaryOnce)
{
    // Loaded before anything is read ahead; after the prefetch below, this load would take the
    // prepared dictionary and could no longer serve as an independent reference.
    CMUDictHelper direct;
    ASSERT_TRUE(direct.loadCMUDict());
    const QStringList expected = render(direct.getSyllablesOptionsOfWord("hello"));
    // Without this, two loads that both found nothing would compare equal and pass.
    ASSERT_FALSE(expected.isEmpty());

    CMUDictHelper::prefetchCMUDict();
    CMUDictHelper::prefetchCMUDict(); // one read, however often asked
    // A new helper for each round keeps words of the first load from hiding a second load that
    // found none.
    for (int load = 0; load < 2; ++load) {
        CMUDictHelper helper;
        ASSERT_TRUE(helper.loadCMUDict()) << load;
        EXPECT_EQ(render(helper.getSyllablesOptionsOfWord("hello")), expected) << load;
        EXPECT_TRUE(helper.exist("world")) << load;
    }
}
