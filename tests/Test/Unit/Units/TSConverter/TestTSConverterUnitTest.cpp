/*
 * Tests the path from Qt translation files to a CSV table: the parser turns a TS document into a
 * map from source text to translation, and the converter joins an English and a Japanese map into
 * rows of three cells. Small documents written to a temporary home cover merging, escaping and
 * errors, and one test runs the unit on the translations compiled into the program. Tables are
 * read back with a separate CSV reader, so the converter's quoting is not checked by its own code.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "Component/DataManagement/FileManager.h"
#include "Test/Unit/Units/TSConverter/TSDomParser.h"
#include "Test/Unit/Units/TSConverter/TestTSConverterUnit.h"
#include "support/FileStat.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

using Table = QHash<QString, QString>;

// Five messages but four distinct sources, since one text occurs in both contexts with different
// translations. The others cover a line break, an unfinished translation, and a cell with a comma
// and quotes.
const QByteArray kEnglish = R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>First</name>
    <message>
        <location filename="a.cpp" line="1"/>
        <source>两行
文字</source>
        <translation>Two
lines</translation>
    </message>
    <message>
        <source>只有英文</source>
        <translation type="unfinished">English only</translation>
    </message>
    <message>
        <source>重复</source>
        <translation>first</translation>
    </message>
</context>
<context>
    <name>Second</name>
    <message>
        <source>重复</source>
        <comment>again</comment>
        <translation>second</translation>
    </message>
    <message>
        <source>逗号,和"引号"</source>
        <translation>comma, and "quotes" &amp; more</translation>
    </message>
</context>
</TS>
)";

// Lacks one of the English sources and has one that the English document does not, so both kinds
// of mismatch occur when the tables are joined.
const QByteArray kJapanese = R"(<?xml version="1.0" encoding="utf-8"?>
<TS version="2.1" language="ja_JP">
<context>
    <name>First</name>
    <message><source>两行
文字</source><translation>二行</translation></message>
    <message><source>重复</source><translation>重複</translation></message>
    <message><source>逗号,和"引号"</source><translation>読点、"引用"</translation></message>
    <message><source>只有日文</source><translation>日本語だけ</translation></message>
</context>
</TS>
)";

// RFC 4180 reading: quoted cells may hold separators and doubled quotes.
QList<QStringList> readCsv(const QString &text)
{
    // A row is added when its line feed is read, so text after the last line feed yields no row.
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Two quotes inside a quoted cell stand for one, and the second is skipped: "a""b"
            // reads as a"b. A single quote ends the quoted part.
            if (c == '"' && i + 1 < text.size() && text.at(i + 1) == '"')
                cell += c, ++i;
            else if (c == '"')
                quoted = false;
            else
                cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.append(cell), cell.clear();
        } else if (c == '\n') {
            row.append(cell), cell.clear();
            rows.append(row), row.clear();
        } else {
            cell += c;
        }
    }
    return rows;
}

class TestTSConverterUnitTest : public TempHomeTest
{
protected:
    QString path(const char *name) const { return m_home.home() + QLatin1Char('/') + name; }

    // Writes the content under the temporary home and returns its path. Reusing a name replaces
    // the earlier content.
    QString fixture(const char *name, const QByteArray &content) const
    {
        const QString file = path(name);
        EXPECT_TRUE(qovtest::writeFile(file, content));
        return file;
    }
};

TEST_F(TestTSConverterUnitTest, TheParserKeepsTheLastTranslationOfEverySource)
{
    TSDomParser parser;
    const Table table = parser.parse(fixture("en.ts", kEnglish));
    // The repeated source keeps "second", from the later context, and the unfinished translation
    // is kept like any other.
    EXPECT_EQ(table,
        (Table {{"两行\n文字", "Two\nlines"}, {"只有英文", "English only"}, {"重复", "second"},
            {"逗号,和\"引号\"", "comma, and \"quotes\" & more"}}));
    EXPECT_EQ(parser.parseData("<TS><context><message><translation>t</translation>"
                               "</message></context><other><message><source>x</source>"
                               "</message></other></TS>"),
        (Table {{"", "t"}}))
        << "no source: the empty key; messages outside a context are skipped";
}

TEST_F(TestTSConverterUnitTest, UnreadableFilesGiveAnEmptyTableAndOneLine)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        // A fragment the single log line must contain, because positions in parse errors are left
        // open in most rows.
        const char *line;
    };
    const Case cases[] = {
        {"not a TS file", "<xliff><context/></xliff>", "Error: Not a TS file"},
        {"broken XML", "<TS><context><message></context></TS>",
            "Error: Parse error at line 1, column "},
        {"broken after the root", "<TS></TS><TS>", "Error: Parse error at line "},
        {"another root, broken", "<xliff><context></xliff>", "Error: Parse error at line "},
        {"empty", "", "Error: Parse error at line "},
    };
    TSDomParser parser;
    // Fills the parser with a good document first, so an empty result also proves that nothing
    // from an earlier parse is carried over.
    parser.parseData(kEnglish);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(parser.parse(fixture("bad.ts", c.content)).isEmpty());
        // One failure gives one line: a broken document with a foreign root reports the parse
        // error and not the wrong root as well.
        ASSERT_EQ(log.messages().size(), 1) << log.messages().join('\n').toStdString();
        EXPECT_TRUE(log.messages().first().contains(c.line))
            << log.messages().first().toStdString();
    }
    LogCapture log;
    EXPECT_TRUE(parser.parse(path("missing.ts")).isEmpty());
    EXPECT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.contains("file open failed"));
}

TEST_F(TestTSConverterUnitTest, EveryRowReadsBackAsThreeColumns)
{
    const QString out = path("table.csv");
    ASSERT_TRUE(
        TestTSConverterUnit::convert(fixture("en.ts", kEnglish), fixture("jp.ts", kJapanese), out));

    const QString text = QString::fromUtf8(qovtest::readFile(out));
    const QList<QStringList> rows = readCsv(text);
    ASSERT_EQ(rows.size(), 4) << "one line per English source; Japanese-only texts get none";
    // Four line feeds for four rows means that the break inside a text was not written as such. It
    // appears in the cell as a backslash and an n.
    EXPECT_EQ(text.count('\n'), 4);
    // Looked up by source text, so the test does not depend on the order of the rows.
    QHash<QString, QStringList> bySource;
    for (const QStringList &row : rows) {
        EXPECT_EQ(row.size(), 3) << row.join('|').toStdString();
        bySource.insert(row.value(0), row);
    }
    EXPECT_EQ(bySource.value("两行\\n文字"), (QStringList {"两行\\n文字", "Two\\nlines", "二行"}));
    EXPECT_EQ(bySource.value("只有英文"), (QStringList {"只有英文", "English only", ""}));
    // Checks the raw text too: a missing Japanese translation leaves an empty last cell after the
    // comma, and plain cells carry no quotes.
    EXPECT_TRUE(text.contains("只有英文,English only,\n"));
    EXPECT_EQ(bySource.value("重复"), (QStringList {"重复", "second", "重複"}));
    EXPECT_EQ(bySource.value("逗号,和\"引号\""),
        (QStringList {"逗号,和\"引号\"", "comma, and \"quotes\" & more", "読点、\"引用\""}));
    EXPECT_TRUE(text.contains("\"逗号,和\"\"引号\"\"\",")) << text.toStdString();
}

TEST_F(TestTSConverterUnitTest, TheEntryTablesTheCompiledInSourcesInTheLogFolder)
{
    const QString out = FileManager::getLogFolderPath() + "/ts_convent.csv";
    // Puts a table in place beforehand, so the export has to deal with an existing file, and the
    // mode checked below is that of the file after the run.
    ASSERT_TRUE(qovtest::writeFile(out, "older,table,rows\n"));
    LogCapture log;

    TestTSConverterUnit().exec();

    EXPECT_TRUE(log.messages().filter("file open failed").isEmpty());
    EXPECT_TRUE(log.contains("outfilePath =  " + out));
    EXPECT_TRUE(log.contains("trans form done " + out));
    EXPECT_EQ(qovtest::modeOf(out), 0600u);
    // Three cells for each English source: its text, the English and the Japanese.
    QFile english(QStringLiteral(":/res/Test/qov_studio_en.ts"));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const QByteArray source = english.readAll();
    const QList<QStringList> rows = readCsv(QString::fromUtf8(qovtest::readFile(out)));
    ASSERT_GT(rows.size(), 100);
    // An upper bound rather than an equality, because messages with the same source fall into one
    // row.
    EXPECT_LE(rows.size(), source.count("<message"));
    for (const QStringList &row : rows) {
        ASSERT_EQ(row.size(), 3) << qPrintable(row.join('|'));
        // Demands a translation in both languages for each source, so a text added to the English
        // file alone fails here and is named.
        EXPECT_FALSE(row[1].isEmpty()) << qPrintable(row[0]);
        EXPECT_FALSE(row[2].isEmpty()) << qPrintable(row[0]);
    }
}

TEST_F(TestTSConverterUnitTest, AnUnwritableTableIsReportedAndNothingElse)
{
    LogCapture log;
    // The missing Japanese file does not stop the conversion early: it still gets as far as
    // saving, and the folder that does not exist makes that fail.
    EXPECT_FALSE(TestTSConverterUnit::convert(
        fixture("en.ts", kEnglish), path("missing.ts"), path("no/such/folder/table.csv")));
    EXPECT_TRUE(log.contains("Save Error"));
    EXPECT_FALSE(log.contains("trans form done"));
}

} // namespace
