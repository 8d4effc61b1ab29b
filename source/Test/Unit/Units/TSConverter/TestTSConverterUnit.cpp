#include "Test/Unit/Units/TSConverter/TestTSConverterUnit.h"

#include <QStringList>

#include "Base/Core/File/PrivateFolder.h"
#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/Path/PathHelper.h"
#include "Component/DataManagement/FileManager.h"
#include "Test/Unit/Units/TSConverter/TSDomParser.h"

namespace {

QHash<QString, QString> readTable(const QString &path)
{
    TSDomParser parser;
    const QHash<QString, QString> table = parser.parse(path);
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        QOV_LOG_DEBUG << "key = " << it.key();
        QOV_LOG_DEBUG << "value = " << it.value();
    }
    return table;
}

// One line per row, so line feeds become the two characters "\n"; a cell that holds the
// separator or a quote is quoted with its quotes doubled, so that every row reads back as
// three cells.
QString csvCell(QString text)
{
    text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

TestTSConverterUnit::TestTSConverterUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestTSConverterUnit::exec()
{
    convert(QStringLiteral("://res/Test/qov_studio_en.ts"),
        QStringLiteral("://res/Test/qov_studio_jp.ts"),
        PathHelper::appendComponent(
            FileManager::getLogFolderPath(), QStringLiteral("ts_convent.csv")));
}

bool TestTSConverterUnit::convert(
    const QString &englishPath, const QString &japanesePath, const QString &outputPath)
{
    const QHash<QString, QString> english = readTable(englishPath);
    const QHash<QString, QString> japanese = readTable(japanesePath);

    QString csv;
    for (auto it = english.cbegin(); it != english.cend(); ++it) {
        QOV_LOG_DEBUG << "key = " << it.key();
        const QStringList row {
            csvCell(it.key()), csvCell(it.value()), csvCell(japanese.value(it.key()))};
        csv += row.join(QLatin1Char(',')) + QLatin1Char('\n');
    }

    QOV_LOG_DEBUG << "outfilePath = " << outputPath;
    // Replaced whole: a failed write leaves an older table as it was.
    if (PrivateFolder::writeWhole(outputPath, csv.toUtf8())
        != PrivateFolder::WriteResult::Written) {
        QOV_LOG_DEBUG << "Save Error";
        return false;
    }
    QOV_LOG_DEBUG << "trans form done" << outputPath;
    return true;
}
