/*
 * Runs the qov_i18nscan tool as a separate process and checks what it prints, what it complains
 * about and its exit code. The tool takes a folder to scan and an allow-list file, and reports Han
 * literals that reach no translation or log call. Most tests build a small tree and list in a
 * temporary directory, so they depend on nothing but the built tool; the last one scans the real
 * source tree. The exit codes expected here are 0 for no findings, 1 for findings and 2 for
 * unusable input.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "i18n/Scan/ToolRun.h"
#include "support/TestFiles.h"

namespace {

// The tool has to be built before these tests run; it is looked up in the build directory's bin
// folder.
QString scanTool()
{
    return i18ntest::buildDir() + QStringLiteral("/bin/qov_i18nscan");
}

// One fixture file and the findings expected from it; an empty expected list means the tool must
// stay silent and exit with 0.
struct ScanCase
{
    const char *name;
    const char *fileName;
    // Written to disk as the file's bytes, up to the terminating null.
    const char *content;
    // "line: text" of each literal the tool must report, in order.
    QStringList expected;
};

class LiteralScanFixtureTest : public ::testing::TestWithParam<ScanCase>
{
};

// Compares the complete output, so an extra finding, a missing one or a different order fails the
// case.
TEST_P(LiteralScanFixtureTest, ReportsExactlyTheEscapedLiterals)
{
    const ScanCase &scanCase = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The scanned folder's own name opens the reported paths, which is why the expected lines
    // start with fix/.
    const QString folder = temp.filePath(QStringLiteral("fix"));
    ASSERT_TRUE(qovtest::writeFile(folder + QLatin1Char('/') + QLatin1String(scanCase.fileName),
        QByteArray(scanCase.content)));
    // Kept beside the scanned folder, not in it. A list holding just a comment line excuses
    // nothing, so the findings come from the fixture alone.
    const QString allowList = temp.filePath(QStringLiteral("allow.txt"));
    ASSERT_TRUE(qovtest::writeFile(allowList, QByteArray("# nothing allowed\n")));

    const i18ntest::ToolRun run = i18ntest::runTool(scanTool(), {folder, allowList});
    // Checked first, since output and exit code mean little for a run that did not finish.
    ASSERT_TRUE(run.finished) << run.errors.toStdString();

    QStringList expected;
    // Turns "2: 取消" for a.cpp into "fix/a.cpp:2: 取消", the form in which the tool prints it.
    for (const QString &finding : scanCase.expected)
        expected.append(QStringLiteral("fix/%1:%2").arg(QLatin1String(scanCase.fileName), finding));
    const QStringList reported = run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(reported, expected) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, expected.isEmpty() ? 0 : 1) << run.errors.toStdString();
}

// GoogleTest picks this up by argument-dependent lookup and shows the case's name for a parameter,
// not a dump of the struct.
void PrintTo(const ScanCase &scanCase, std::ostream *os)
{
    *os << scanCase.name;
}

const ScanCase kScanCases[] = {
    {"BareLiteral", "a.cpp", "void f() {\n    label->setText(QStringLiteral(\"取消\"));\n}\n",
        {QStringLiteral("2: 取消")}},
    {"TrCall", "a.cpp", "void f() { label->setText(tr(\"取消\")); }\n", {}},
    {"TranslateSpanningLines", "a.cpp",
        "void f() {\n    label->setText(QCoreApplication::translate(\n        \"Ctx\",\n"
        "        \"取消\"\n    ));\n}\n",
        {}},
    {"NoopMarkers", "a.cpp",
        "const char *k[] = {QT_TR_NOOP(\"取消\"), QT_TRANSLATE_NOOP(\"Ctx\", \"确认\"),\n"
        "    QT_TRANSLATE_NOOP3(\"Ctx\", \"提示\", \"comment\")};\n",
        {}},
    {"LogStreamsSpanningLines", "a.cpp",
        "void f() {\n    QOV_LOG_WARN << \"failed\"\n                 << \"互踢下线\";\n"
        "    qWarning() << QStringLiteral(\"票据过期\");\n}\n",
        {}},
    {"LogEndsAtTheStatement", "a.cpp", "void f() {\n    QOV_LOG_INFO << \"x\";\n    show(\"取消\");\n}\n",
        {QStringLiteral("3: 取消")}},
    {"CommentsIgnored", "a.cpp", "// show(\"取消\")\n/* show(\"确认\")\n   \"提示\" */ int a;\n", {}},
    {"PlainCallSpanningLines", "a.cpp",
        "void f() {\n    label->setText(\n        QStringLiteral(\n            \"取消\"));\n}\n",
        {QStringLiteral("4: 取消")}},
    {"LambdaInsideTrIsItsOwnCode", "a.cpp",
        "auto s = tr(\"好\");\nauto g = call(tr(\"好\"), [] {\n    show(\"取消\");\n});\n",
        {QStringLiteral("3: 取消")}},
    {"RawStringKeepsLineCount", "a.cpp", "auto a = R\"x(\n\"不是\n)x\";\nshow(\"取消\");\n",
        {QStringLiteral("1: \\n\"不是\\n"), QStringLiteral("4: 取消")}},
    {"DigitSeparatorAndQuoteChar", "a.cpp", "int n = 1'000; char q = '\"'; show(\"取消\");\n",
        {QStringLiteral("1: 取消")}},
    {"EscapedQuoteAndPrefix", "a.cpp", "show(\"a\\\"取消\"); show(u8\"确认\");\n",
        {QStringLiteral("1: a\\\"取消"), QStringLiteral("1: 确认")}},
    {"UnterminatedAndContinuedLiteralsKeepLineCount", "a.cpp",
        "char c = 'x\nauto a = \"开\nauto b = \"续\\\n行\";\nshow(\"取消\");\n",
        {QStringLiteral("2: 开"), QStringLiteral("3: 续\\\\n行"), QStringLiteral("5: 取消")}},
    {"IncludeLineIgnored", "a.h", "#include \"中文.h\"\n#define X \"取消\"\n", {QStringLiteral("2: 取消")}},
    {"FormStrings", "a.ui",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n"
        " <widget class=\"QLabel\" name=\"l\">\n"
        "  <property name=\"text\"><string>取消</string></property>\n"
        "  <property name=\"toolTip\"><string notr=\"true\">确认</string></property>\n"
        "  <property name=\"name\"><cstring>提示</cstring></property>\n"
        " </widget>\n</ui>\n",
        {QStringLiteral("5: 确认"), QStringLiteral("6: 提示")}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LiteralScanFixtureTest, ::testing::ValuesIn(kScanCases),
    [](const ::testing::TestParamInfo<ScanCase> &info) { return std::string(info.param.name); });

// An entry reads path | text | reason. The three here cover one text in one file, a whole folder
// through a trailing slash and *, and a file that does not exist.
TEST(LiteralScanTest, AllowListCoversFilesAndFolders)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("fix"));
    // Two literals on one line show that an entry excuses a text and not the line: a.cpp still
    // reports 确认 after 取消 is allowed.
    const QByteArray code("show(\"取消\"); show(\"确认\");\n");
    ASSERT_TRUE(qovtest::writeFile(folder + QStringLiteral("/a.cpp"), code));
    ASSERT_TRUE(qovtest::writeFile(folder + QStringLiteral("/dev/b.cpp"), code));
    ASSERT_TRUE(qovtest::writeFile(folder + QStringLiteral("/c.cpp"), code));
    const QString allowList = temp.filePath(QStringLiteral("allow.txt"));
    // Of the six literals in the three files, the first entry removes one and the second removes
    // both in dev/, which leaves the three expected below.
    ASSERT_TRUE(qovtest::writeFile(allowList,
        QByteArray("fix/a.cpp | 取消 | data: stored as is\n"
                   "fix/dev/ | * | developer tool\n"
                   "fix/gone.cpp | 提示 | data: stale\n")));

    const i18ntest::ToolRun run = i18ntest::runTool(scanTool(), {folder, allowList});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        QStringList({QStringLiteral("fix/a.cpp:1: 确认"), QStringLiteral("fix/c.cpp:1: 取消"),
            QStringLiteral("fix/c.cpp:1: 确认")}));
    // The stale entry is named on the error output by its line number counted from 1, apart from
    // the findings.
    EXPECT_TRUE(run.errors.contains(QStringLiteral("allow-list line 3 matches nothing")))
        << run.errors.toStdString();
}

// Exit code 2 keeps unusable input distinct from findings, which give 1.
TEST(LiteralScanTest, BadInputStopsWithAnError)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.filePath(QStringLiteral("fix"));
    // Contains no literal, so this file adds no finding of its own to the runs below.
    ASSERT_TRUE(qovtest::writeFile(folder + QStringLiteral("/a.cpp"), QByteArray("int a;\n")));
    const QString noReason = temp.filePath(QStringLiteral("noreason.txt"));
    ASSERT_TRUE(qovtest::writeFile(noReason, QByteArray("# header\nfix/a.cpp | 取消\n")));

    const i18ntest::ToolRun missingReason = i18ntest::runTool(scanTool(), {folder, noReason});
    ASSERT_TRUE(missingReason.finished);
    EXPECT_EQ(missingReason.exitCode, 2);
    EXPECT_TRUE(missingReason.errors.contains(QStringLiteral("allow-list line 2")))
        << missingReason.errors.toStdString();

    const i18ntest::ToolRun missingFolder
        = i18ntest::runTool(scanTool(), {temp.filePath(QStringLiteral("none")), noReason});
    ASSERT_TRUE(missingFolder.finished);
    EXPECT_EQ(missingFolder.exitCode, 2);

    // The string element is not closed before </ui>, so the form is not well-formed XML.
    ASSERT_TRUE(qovtest::writeFile(folder + QStringLiteral("/broken.ui"), QByteArray("<ui><string>取消</ui>")));
    // This run needs a list without errors: with the one lacking a reason, exit code 2 would not
    // show that the form was refused. An empty file serves as a list with no entries.
    const QString empty = temp.filePath(QStringLiteral("empty.txt"));
    ASSERT_TRUE(qovtest::writeFile(empty, QByteArray()));
    const i18ntest::ToolRun brokenForm = i18ntest::runTool(scanTool(), {folder, empty});
    ASSERT_TRUE(brokenForm.finished);
    EXPECT_EQ(brokenForm.exitCode, 2);
    EXPECT_TRUE(brokenForm.errors.contains(QStringLiteral("fix/broken.ui"))) << brokenForm.errors.toStdString();
}

// Guards the project's own sources: a new Han literal outside the accepted calls fails here until
// it is translated or gets an entry in the allow list.
TEST(LiteralScanTest, SourceHasNoUntranslatedHanLiteral)
{
    const QString root = i18ntest::sourceDir();
    // With an empty root the paths below would become /source and /tools at the file system's top.
    ASSERT_FALSE(root.isEmpty()) << "QOV_SOURCE_DIR is not set";
    const i18ntest::ToolRun run = i18ntest::runTool(scanTool(),
        {root + QStringLiteral("/source"), root + QStringLiteral("/tools/i18nscan/allowlist.txt")});
    ASSERT_TRUE(run.finished) << run.errors.toStdString();
    // Both streams go into the failure message, as findings arrive on the output and complaints
    // about the list or input on the error stream.
    EXPECT_EQ(run.exitCode, 0) << "Han literals that reach no tr()/translate/NOOP/log call; translate them or "
                                  "give each a reasoned entry in tools/i18nscan/allowlist.txt:\n"
                               << run.output.toStdString() << run.errors.toStdString();
}

} // namespace
