#include "Feature/Import/PieceImporter.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/PieceFileHelper.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Import/PieceDocumentDecoding.h"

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

bool PieceImporter::maybeValid(const QByteArray &bytes) const
{
    QJsonParseError error;
    return PieceDocumentDecoding::decode(bytes, &error).isObject();
}

ProjectParseResult PieceImporter::parse(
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

ProjectParseResult PieceImporter::parsePiece(const QJsonObject &piece) const
{
    using namespace PieceDocumentDecoding;
    const std::shared_ptr<SingPatternInfo> pattern
        = PieceFileHelper::fromJson(piece, secondsToTicks, ticksToSeconds, 0);
    // A piece the reader refuses is a failed import, not an empty one.
    if (!pattern)
        return {};
    ProjectParseResult result;
    result.tempos.append(std::make_shared<TempoInfo>(0, 120.0, false));
    result.patterns.append(pattern);
    return result;
}
