/*
 * Checks that the committed translation catalogues hold the texts of the source and that their
 * translations are faithful. updateCopy runs lupdate on a copy, leaving the committed file alone;
 * parsed loads catalogues, and compareCatalogues and checkTranslations return lists that are empty
 * when all is well. The later tests try those two helpers themselves, on a small source tree and
 * on catalogues of one message. Where lupdate is absent, the tests that need it fail rather than
 * skip.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include "i18n/Catalogue/TsCatalogue.h"
#include "i18n/Scan/ToolRun.h"
#include "support/TestFiles.h"

namespace {

QString lupdate()
{
    // Taken from the Qt in use rather than from PATH, where another version might come first.
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
}

// The options of scripts/update-translations.sh: the committed files are what it leaves.
QStringList lupdateArguments(const QString &targetLanguage, const QString &ts)
{
    // Without locations, moving code leaves the catalogue unchanged. Without obsolete entries, a
    // text dropped from the source disappears from the copy and shows up in the comparison. The
    // source folder is relative, so the run depends on the root that updateCopy passes.
    return {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
        QStringLiteral("-no-obsolete"), QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
        QStringLiteral("-target-language"), targetLanguage, QStringLiteral("-I"),
        QStringLiteral("source"), QStringLiteral("source"), QStringLiteral("-ts"), ts};
}

// Brings a copy of committed up to date with root/source; empty when it worked, else why not.
QString updateCopy(const QString &root, const QString &committed, const QString &targetLanguage, const QString &copy)
{
    if (!QFile::exists(lupdate()))
        return QStringLiteral("no lupdate at %1: install qt6-l10n-tools").arg(lupdate());
    // QFile::copy refuses to overwrite, so a copy left by an earlier run has to go first. If
    // committed does not exist, lupdate starts a new catalogue.
    QFile::remove(copy);
    if (QFile::exists(committed) && !QFile::copy(committed, copy))
        return QStringLiteral("cannot copy %1").arg(committed);
    // QFile::copy carries the permissions over, and a read-only checkout would leave lupdate a
    // file it cannot write. The result is ignored, since there may be no copy yet.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const i18ntest::ToolRun run = i18ntest::runTool(lupdate(), lupdateArguments(targetLanguage, copy), root);
    if (!run.finished || run.exitCode != 0)
        return QStringLiteral("lupdate failed (%1): %2").arg(QString::number(run.exitCode), run.errors);
    return {};
}

i18ntest::TsCatalogue parsed(const QString &path)
{
    i18ntest::TsCatalogue catalogue;
    QString error;
    // EXPECT rather than ASSERT, which cannot be used in a function returning a value. The test is
    // marked failed but goes on with whatever was parsed.
    EXPECT_TRUE(i18ntest::parseTs(qovtest::readFile(path), &catalogue, &error))
        << path.toStdString() << ": " << error.toStdString();
    return catalogue;
}

struct Language
{
    // File and code are separate because the suffix need not match the locale: the file ending in
    // jp has the code ja_JP. numerusForms is how many plural forms each counted message must have.
    const char *file;
    const char *code;
    int numerusForms;
};

// Found by GoogleTest through the type's namespace, so failures show the code instead of raw
// bytes.
void PrintTo(const Language &language, std::ostream *os)
{
    *os << language.code;
}

const Language kLanguages[] = {
    {"qov_studio_en.ts", "en", 2},
    {"qov_studio_jp.ts", "ja_JP", 1},
};

class CommittedCatalogueTest : public ::testing::TestWithParam<Language>
{
protected:
    QString committed() const
    {
        return i18ntest::sourceDir() + QStringLiteral("/resources/Test/") + QLatin1String(GetParam().file);
    }
};

TEST_P(CommittedCatalogueTest, HoldsExactlyTheTextsOfTheSource)
{
    ASSERT_FALSE(i18ntest::sourceDir().isEmpty()) << "QOV_SOURCE_DIR is not set";
    // The copy stays in the build folder after the test, so the path in the failure message can
    // still be opened.
    const QString folder = i18ntest::buildDir() + QStringLiteral("/i18n_catalogue");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString copy = folder + QLatin1Char('/') + QLatin1String(GetParam().file);
    const QString failure = updateCopy(i18ntest::sourceDir(), committed(), QLatin1String(GetParam().code), copy);
    // Fatal, because comparing with a failed or partial update would report misleading
    // differences.
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

    const QStringList differences = i18ntest::compareCatalogues(parsed(committed()), parsed(copy));
    EXPECT_TRUE(differences.isEmpty()) << "run scripts/update-translations.sh and translate:\n"
                                       << differences.join(QLatin1Char('\n')).toStdString();
    // Same texts yet other bytes: the file was edited by hand or made with other options.
    if (differences.isEmpty()) {
        EXPECT_TRUE(qovtest::readFile(copy) == qovtest::readFile(committed()))
            << "lupdate rewrites " << committed().toStdString() << "; compare it with " << copy.toStdString();
    }
}

TEST_P(CommittedCatalogueTest, EveryMessageIsTranslatedFaithfully)
{
    ASSERT_FALSE(i18ntest::sourceDir().isEmpty()) << "QOV_SOURCE_DIR is not set";
    const i18ntest::TsCatalogue catalogue = parsed(committed());
    // A catalogue without messages would give no faults and pass the check below.
    ASSERT_FALSE(catalogue.messages.isEmpty());
    EXPECT_EQ(catalogue.language, QLatin1String(GetParam().code));
    const QStringList faults = i18ntest::checkTranslations(catalogue, GetParam().numerusForms);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The code becomes part of the test name, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Languages, CommittedCatalogueTest, ::testing::ValuesIn(kLanguages),
    [](const ::testing::TestParamInfo<Language> &info) { return std::string(info.param.code); });

// The comparison itself, on a catalogue made here: a fresh run matches, and a text added,
// reworded or dropped in the source is named.
TEST(CatalogueComparisonTest, NamesNewChangedAndVanishedTexts)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.path();
    const QString code = root + QStringLiteral("/source/Panel.cpp");
    // Three texts in context Panel; the third is a plural message because tr gets a count as its
    // third argument.
    const QByteArray before("#include <QObject>\nclass Panel : public QObject {\n    Q_OBJECT\n"
                            "    void f() { tr(\"取消\"); tr(\"确认\"); tr(\"%n 个音符\", nullptr, 2); }\n};\n");
    ASSERT_TRUE(qovtest::writeFile(code, before));
    const QString committed = root + QStringLiteral("/committed.ts");
    // There is no committed file yet, so lupdate builds this catalogue from nothing.
    QString failure = updateCopy(root, {}, QStringLiteral("en"), committed);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    ASSERT_EQ(parsed(committed).messages.size(), 3);

    const QString again = root + QStringLiteral("/again.ts");
    // A second run over unchanged source must give the same bytes; the byte comparison in
    // CommittedCatalogueTest relies on that.
    failure = updateCopy(root, committed, QStringLiteral("en"), again);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(i18ntest::compareCatalogues(parsed(committed), parsed(again)), QStringList());
    EXPECT_TRUE(qovtest::readFile(again) == qovtest::readFile(committed));

    // One plain text is replaced, which shows as one new and one vanished entry. The %n text keeps
    // its wording but loses its count argument, so it is reported as changed. The first text is
    // untouched and must not be named.
    ASSERT_TRUE(qovtest::writeFile(code,
        QByteArray("#include <QObject>\nclass Panel : public QObject {\n    Q_OBJECT\n"
                   "    void f() { tr(\"取消\"); tr(\"提示\"); tr(\"%n 个音符\"); }\n};\n")));
    const QString after = root + QStringLiteral("/after.ts");
    failure = updateCopy(root, committed, QStringLiteral("en"), after);
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    QStringList differences = i18ntest::compareCatalogues(parsed(committed), parsed(after));
    // Sorted, so the expected list does not depend on the order in which differences are found.
    differences.sort();
    EXPECT_EQ(differences,
        QStringList({QStringLiteral("changed (plural forms): Panel / \"%n 个音符\""), QStringLiteral("new: Panel / \"提示\""),
            QStringLiteral("vanished: Panel / \"确认\"")}));
}

struct CheckCase
{
    const char *name;
    const char *message; // one <message> of an English catalogue
    const char *fault; // part of the one fault expected, or empty for none
};

class TranslationCheckTest : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(TranslationCheckTest, NamesTheFault)
{
    // Wraps the case's message in the smallest complete catalogue, so that parsing succeeds and
    // only the translation can be at fault.
    const QByteArray ts = QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n"
                                     "<TS version=\"2.1\" language=\"en\" sourcelanguage=\"zh_CN\">\n"
                                     "<context><name>Ctx</name>\n")
                          + GetParam().message + "\n</context>\n</TS>\n";
    i18ntest::TsCatalogue catalogue;
    QString error;
    ASSERT_TRUE(i18ntest::parseTs(ts, &catalogue, &error)) << error.toStdString();
    ASSERT_EQ(catalogue.messages.size(), 1);
    // Two plural forms, as for English: the case with a single numerusform must therefore be
    // reported.
    const QStringList faults = i18ntest::checkTranslations(catalogue, 2);
    if (QByteArray(GetParam().fault).isEmpty()) {
        EXPECT_EQ(faults, QStringList());
    } else {
        // Exactly one fault, so a case also fails when a second check fires beside the intended
        // one.
        ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(faults.first().contains(QString::fromUtf8(GetParam().fault))) << faults.first().toStdString();
    }
}

void PrintTo(const CheckCase &checkCase, std::ostream *os)
{
    *os << checkCase.name;
}

// Each faulty case breaks one rule. The faithful one moves its tag and placeholder to show that
// order is free, while keeping the leading space and the final line feed. Placeholders are
// counted, not just looked up: %1 used twice for one in the source is a fault. Forms are numbered
// from 0, so form 1 is the second, "bars", which lacks %n.
const CheckCase kCheckCases[] = {
    {"Faithful",
        "<message><source> 共%1个&lt;b&gt;任务&lt;/b&gt;\n</source>"
        "<translation> &lt;b&gt;%1&lt;/b&gt; tasks\n</translation></message>",
        ""},
    {"Unfinished", "<message><source>取消</source><translation type=\"unfinished\">Cancel</translation></message>",
        "translation is unfinished"},
    {"Empty", "<message><source>取消</source><translation></translation></message>", "empty translation"},
    {"PlaceholderLost", "<message><source>最小%1、最大%2</source><translation>min %1, max</translation></message>",
        "placeholders %1, source has %1 %2"},
    {"PlaceholderAddedTwice", "<message><source>第%1轨</source><translation>%1 of %1</translation></message>",
        "placeholders %1 %1, source has %1"},
    {"TagLost", "<message><source>&lt;a href=\"x\"&gt;协议&lt;/a&gt;</source><translation>Terms</translation></message>",
        "tags"},
    {"EdgeSpaceLost", "<message><source>请求参数失败 </source><translation>Request failed</translation></message>",
        "edge spaces"},
    {"LineFeedLost", "<message><source>为你打破\nVocal创作的局限</source><translation>Break limits</translation></message>",
        "0 line feeds, source has 1"},
    {"PluralFormMissing",
        "<message numerus=\"yes\"><source>%n 小节</source><translation>"
        "<numerusform>%n bar</numerusform></translation></message>",
        "1 plural forms, 2 expected"},
    {"PluralFormLosesCount",
        "<message numerus=\"yes\"><source>%n 小节</source><translation>"
        "<numerusform>%n bar</numerusform><numerusform>bars</numerusform></translation></message>",
        "[form 1]: placeholders"},
};

// Names become test names, so a new case needs a unique one of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, TranslationCheckTest, ::testing::ValuesIn(kCheckCases),
    [](const ::testing::TestParamInfo<CheckCase> &info) { return std::string(info.param.name); });

} // namespace
