/*
 * Turns the bytes of a single-piece JSON document into a result with one pattern and one tempo
 * point. Both maybeValid and parse go through decode, so a file is recognised and read by the same
 * rule; parse then hands the root object to parsePiece, which leaves the notes to the subclass's
 * readPattern. The tempo of 120 set in parsePiece and the two conversion functions must agree, or
 * notes would land at the wrong time.
 */
#include "Feature/Import/PieceDocumentImporter.h"

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Zstd/ZstdUtils.h"
#include "Component/Project/SingPatternInfo.h"

bool PieceDocumentImporter::maybeValid(const QByteArray &bytes) const
{
    QJsonParseError error;
    return decode(bytes, &error).isObject();
}

ProjectParseResult PieceDocumentImporter::parse(
    const QByteArray &bytes, const QList<LanguageNS::Language> &, bool *, const QString &) const
{
    QJsonParseError error;
    const QJsonDocument document = decode(bytes, &error);
    if (!document.isObject()) {
        QOV_LOG_WARN << "Failed to parse piece file because of json error:"
                     << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                 : QStringLiteral("no object"));
        return {};
    }
    return parsePiece(document.object());
}

ProjectParseResult PieceDocumentImporter::parsePiece(const QJsonObject &piece) const
{
    const std::shared_ptr<SingPatternInfo> pattern = readPattern(piece);
    // A piece the reader refuses is a failed import, not an empty one.
    if (!pattern)
        return {};
    ProjectParseResult result;
    result.tempos.append(std::make_shared<TempoInfo>(0, 120.0, false));
    result.patterns.append(pattern);
    return result;
}

QJsonDocument PieceDocumentImporter::decode(const QByteArray &bytes, QJsonParseError *error)
{
    // Plain JSON first: it is no base64 text worth a frame, and it spares the frame reader's
    // warning on every text file.
    QJsonDocument document = QJsonDocument::fromJson(bytes, error);
    if (error->error == QJsonParseError::NoError)
        return document;
    const QByteArray frame = QByteArray::fromBase64(bytes);
    const QByteArray content
        = frame.isEmpty() ? QByteArray() : ZstdUtils::zstdDecompress(frame, ZstdUtils::None);
    // Neither form worked: the null document of the first attempt goes back, and *error still
    // holds its JSON error for parse to log.
    if (content.isEmpty())
        return document;
    return QJsonDocument::fromJson(content, error);
}

double PieceDocumentImporter::secondsToTicks(double seconds)
{
    // Half a second is one quarter note: 0.5 / 60 * 120 * 480 = 480 ticks.
    return seconds / 60.0 * 120.0 * 480.0;
}

double PieceDocumentImporter::ticksToSeconds(double ticks)
{
    return ticks * 60.0 / 120.0 / 480.0;
}
