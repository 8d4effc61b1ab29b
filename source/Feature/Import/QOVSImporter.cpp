/*
 * Gives the shared piece importer the name, extension and format value of qovs files and reads
 * their pattern through QOVSequenceFile, with the base's 120 bpm conversions so that times in
 * seconds and ticks match the tempo point parsePiece adds.
 */
#include "Feature/Import/QOVSImporter.h"

#include <QCoreApplication>

#include "Component/Project/SingPatternInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"

QString QOVSImporter::formatName() const
{
    return QCoreApplication::translate("QOVSImporter", "QOVSequence 数据格式");
}

QStringList QOVSImporter::supportedExtensions() const
{
    return {QStringLiteral("qovs")};
}

ForeignProjectIODefines::ForeignProjectFormat QOVSImporter::format() const
{
    return ForeignProjectIODefines::ForeignProjectFormat::QOVS;
}

std::shared_ptr<SingPatternInfo> QOVSImporter::readPattern(const QJsonObject &piece) const
{
    return QOVSequenceFile::fromJson(piece, secondsToTicks, ticksToSeconds, 0);
}
