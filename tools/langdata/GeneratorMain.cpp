// langdata_gen: makes the language tables from the Debian packages unicode-data and
// festlex-cmu, into a build folder:
//   pinyin_dict.json, zh_code_compability_map.json   (compiled-in resources)
//   cmudict_raw.txt    (text form of the pronunciation dictionary; langdata_dict compiles it)
//   multi_lan_plan.json  (the server's multi-language file: "plans" and "jp_word2romaji")
// Same input, same bytes: JSON members are written in key order.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

#include "ChineseTables.h"
#include "KanaTable.h"
#include "LanguagePlans.h"
#include "PronunciationText.h"
#include "UnicodeSource.h"

namespace {

// One stream for the whole run, built on first use, so reportPlan and main share a buffer and
// their lines stay in order.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

int fail(const QString &message)
{
    std::fprintf(stderr, "langdata_gen: %s\n", qPrintable(message));
    return 1;
}

// QSaveFile writes to a temporary file and puts it in place of path only in commit(), so a failed
// open, a short write or a failed commit leaves an earlier file at path as it was. The chain stops
// at the first failing step, and *error is touched only on failure.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Expects a summary already filled by the matching plan call. The left-out list is printed only
// when it has something in it.
void reportPlan(const char *language, const langdata::PlanSummary &summary)
{
    out() << "  plan " << language << ": " << summary.phones << " phones (" << summary.heads
          << " head, " << summary.tails << " tail), " << summary.dictEntries << " dict, "
          << summary.aliases << " aliases";
    if (!summary.leftOut.isEmpty())
        out() << "; no syllable for: " << summary.leftOut.join(QLatin1Char(' '));
    out() << Qt::endl;
}

} // namespace

// Reads the inputs and builds all tables in memory before the first file is written, so an input
// that a reader refuses leaves the earlier output files untouched.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes the language tables."));
    parser.addHelpOption();
    const QCommandLineOption readingsOption(QStringLiteral("unihan-readings"),
        QStringLiteral("Unihan_Readings.txt (decompressed)."), QStringLiteral("file"));
    const QCommandLineOption unicodeDataOption(
        QStringLiteral("unicode-data"), QStringLiteral("UnicodeData.txt."), QStringLiteral("file"));
    const QCommandLineOption equivalentOption(QStringLiteral("equivalent-ideographs"),
        QStringLiteral("EquivalentUnifiedIdeograph.txt."), QStringLiteral("file"));
    const QCommandLineOption lexiconOption(QStringLiteral("cmu-lexicon"),
        QStringLiteral("Festival's cmudict-0.4.out."), QStringLiteral("file"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("folder"));
    parser.addOptions(
        {readingsOption, unicodeDataOption, equivalentOption, lexiconOption, outOption});
    // process() itself prints the help, or an error for an unknown option, and ends the program in
    // both cases.
    parser.process(app);
    // QCommandLineParser cannot mark an option as required, so that is checked here; when several
    // are missing, the first in this list is named.
    for (const QCommandLineOption &option :
        {readingsOption, unicodeDataOption, equivalentOption, lexiconOption, outOption}) {
        if (!parser.isSet(option))
            return fail(QStringLiteral("--%1 is required").arg(option.names().constFirst()));
    }
    const QDir outDir(parser.value(outOption));
    // mkpath also creates missing parents and succeeds when the folder already exists, so repeated
    // runs into one folder work.
    if (!QDir().mkpath(outDir.path()))
        return fail(QStringLiteral("cannot create %1").arg(outDir.path()));

    QString error;
    QHash<char32_t, QString> mandarin;
    langdata::UnicodeCharacters characters;
    QHash<char32_t, char32_t> equivalents;
    // The chain stops at the first reader that fails, so error holds that reader's message.
    if (!langdata::readMandarinReadings(parser.value(readingsOption), &mandarin, &error)
        || !langdata::readUnicodeData(parser.value(unicodeDataOption), &characters, &error)
        || !langdata::readEquivalentIdeographs(
            parser.value(equivalentOption), &equivalents, &error))
        return fail(error);

    const langdata::ChineseTables chinese
        = langdata::makeChineseTables(mandarin, characters, equivalents);
    const langdata::KanaTable kana = langdata::makeKanaTable(characters);
    langdata::PronunciationText pronunciations;
    if (!langdata::makePronunciationText(parser.value(lexiconOption), &pronunciations, &error))
        return fail(error);

    // Taken from the finished table, so the Chinese plan is given the syllables the table can
    // yield, without the "xx" mark.
    const QStringList readings = langdata::distinctReadings(chinese.pinyin);
    langdata::PlanSummary zhSummary;
    langdata::PlanSummary jpSummary;
    langdata::PlanSummary engSummary;
    QJsonObject multiLanguage;
    // The kana table serves twice, as input of the Japanese plan and as jp_word2romaji below, so
    // both rest on the same data.
    multiLanguage.insert(QStringLiteral("plans"),
        QJsonArray {langdata::makeChinesePlan(readings, &zhSummary),
            langdata::makeJapanesePlan(kana.kanaToRomaji, &jpSummary),
            langdata::makeEnglishPlan(&engSummary)});
    multiLanguage.insert(QStringLiteral("jp_word2romaji"), kana.kanaToRomaji);

    const QJsonObject variantMap {{QStringLiteral("Radicial"), chinese.radicals},
        {QStringLiteral("Compatibility"), chinese.compatibility}};
    const struct
    {
        const char *name;
        QByteArray bytes;
    } outputs[] = {
        {"pinyin_dict.json", QJsonDocument(chinese.pinyin).toJson(QJsonDocument::Compact)},
        {"zh_code_compability_map.json", QJsonDocument(variantMap).toJson(QJsonDocument::Compact)},
        {"multi_lan_plan.json", QJsonDocument(multiLanguage).toJson(QJsonDocument::Indented)},
        {"cmudict_raw.txt", pronunciations.text},
    };
    // Files are replaced one at a time: if the third write fails, the first two are already new
    // and the last is still old.
    for (const auto &output : outputs) {
        if (!writeFile(outDir.filePath(QLatin1String(output.name)), output.bytes, &error))
            return fail(error);
    }

    // The main block, extension A, symbol and beyond-BMP counts add up to the table size, because
    // these groups do not overlap. A standard character beyond the BMP whose reading is unusable
    // shows up in both the no-reading and the unusable count.
    out() << "langdata_gen: pinyin table " << chinese.pinyin.size() << " characters ("
          << chinese.mainBlockCount << " main block, " << chinese.extensionACount
          << " extension A, " << chinese.symbolCount << " symbols, " << chinese.beyondBmpCount
          << " beyond the BMP; " << chinese.beyondBmpWithoutReading
          << " standard characters beyond the BMP have no reading; " << chinese.unusableReadings
          << " unusable readings), " << readings.size() << " distinct readings" << Qt::endl;
    // The count of variants with a reading runs over both maps, so compare it with the sum of the
    // two sizes.
    out() << "  variant map: radicals " << chinese.radicals.size() << ", compatibility "
          << chinese.compatibility.size() << "; " << chinese.variantsWithReading
          << " variants have a reading" << Qt::endl;
    out() << "  kana table: " << kana.kanaToRomaji.size() << " (" << kana.letterCount
          << " letters, " << kana.contractedCount << " with small ya/yu/yo; " << kana.smallLeftOut
          << " small kana left out)" << Qt::endl;
    out() << "  pronunciations: " << pronunciations.words << " words, " << pronunciations.options
          << " options; " << pronunciations.mergedSyllables
          << " vowel-less syllables joined; skipped: " << pronunciations.skippedLines
          << " non-entry lines, " << pronunciations.skippedUncarriedWord
          << " words the text form cannot hold, " << pronunciations.skippedUnknownPhone
          << " with unknown phones, " << pronunciations.skippedNoVowel << " without a vowel"
          << Qt::endl;
    reportPlan("zh", zhSummary);
    reportPlan("jp", jpSummary);
    reportPlan("eng", engSummary);
    return 0;
}
