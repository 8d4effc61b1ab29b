#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <memory>

#include "Feature/Import/BaseProjectImporter.h"

struct SingPatternInfo;

// The importers of one piece's JSON document (plain JSON text or base64 text of a zstd frame of
// it): one sing pattern at a fixed 120 bpm, notes in the languages the file gives, neither
// balanced nor repaired. A subclass reads the pattern from the document. GUI thread only.
class PieceDocumentImporter : public BaseProjectImporter
{
public:
    bool maybeValid(const QByteArray &bytes) const override;
    // The languages, the flag and the lyric are not used.
    ProjectParseResult parse(const QByteArray &bytes, const QList<LanguageNS::Language> &languages,
        bool *balanced, const QString &placeholderLyric) const override;

    ProjectParseResult parsePiece(const QJsonObject &piece) const;

    // The document of base64 text of a zstd frame, else of the bytes themselves as JSON text.
    // A document that is no object or a parse error (in *error) means the bytes hold none.
    // Any thread.
    static QJsonDocument decode(const QByteArray &bytes, QJsonParseError *error);

    // Seconds and ticks at 120 bpm, 480 ticks per quarter. Any thread.
    static double secondsToTicks(double seconds);
    static double ticksToSeconds(double ticks);

protected:
    // The pattern of the document with the conversions above; null when the reader refuses it.
    virtual std::shared_ptr<SingPatternInfo> readPattern(const QJsonObject &piece) const = 0;
};
