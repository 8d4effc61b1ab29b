#include "Feature/Import/QOVSImporter.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingPatternInfo.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/QOVSequenceFile.h"
#include "Feature/Import/PieceDocumentDecoding.h"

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

bool QOVSImporter::maybeValid(const QByteArray &bytes) const
{
    QJsonParseError error;
    return PieceDocumentDecoding::decode(bytes, &error).isObject();
}

ProjectParseResult QOVSImporter::parse(
    const QByteArray &bytes, const QList<LanguageNS::Language> &, bool *, const QString &) const
{
    QJsonParseError error;
    const QJsonDocument document = PieceDocumentDecoding::decode(bytes, &error);
    if (!document.isObject()) {
        QOV_LOG_WARN << "Failed to parse piece file because of json error:"
                     << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                 : QStringLiteral("no object"));
        return {};
    }
    return parsePiece(document.object());
}

ProjectParseResult QOVSImporter::parsePiece(const QJsonObject &piece) const
{
    using namespace PieceDocumentDecoding;
    const std::shared_ptr<SingPatternInfo> pattern
        = QOVSequenceFile::fromJson(piece, secondsToTicks, ticksToSeconds, 0);
    // A piece the reader refuses is a failed import, not an empty one.
    if (!pattern)
        return {};
    ProjectParseResult result;
    result.tempos.append(std::make_shared<TempoInfo>(0, 120.0, false));
    result.patterns.append(pattern);
    return result;
}
