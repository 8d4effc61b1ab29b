/*
 * Gives the shared piece importer the name, extension and format value of qov files and reads
 * their pattern through PieceFileHelper, passing the base's 120 bpm conversions so that the notes
 * fit the tempo point parsePiece adds.
 */
#include "Feature/Import/PieceImporter.h"

#include <QCoreApplication>

#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/SingPatternInfo.h"

QString PieceImporter::formatName() const
{
    return QCoreApplication::translate("PieceImporter", "QovFile 数据格式");
}

QStringList PieceImporter::supportedExtensions() const
{
    return {QStringLiteral("qov")};
}

ForeignProjectIODefines::ForeignProjectFormat PieceImporter::format() const
{
    return ForeignProjectIODefines::ForeignProjectFormat::PieceFile;
}

std::shared_ptr<SingPatternInfo> PieceImporter::readPattern(const QJsonObject &piece) const
{
    return PieceFileHelper::fromJson(piece, secondsToTicks, ticksToSeconds, 0);
}
