#pragma once

#include <QJsonObject>

#include "Feature/Import/BaseProjectImporter.h"

// Sequence files (the synthesis JSON of one piece), as plain JSON text or as base64 text of a zstd
// frame of it: one sing pattern at a fixed 120 bpm, notes in the languages the file gives, neither
// balanced nor repaired. Not registered with the import manager. GUI thread only.
class QOVSImporter : public BaseProjectImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;
    ForeignProjectIODefines::ForeignProjectFormat format() const override;
    bool maybeValid(const QByteArray &bytes) const override;
    // The languages, the flag and the lyric are not used.
    ProjectParseResult parse(const QByteArray &bytes, const QList<LanguageNS::Language> &languages,
        bool *balanced, const QString &placeholderLyric) const override;

    ProjectParseResult parsePiece(const QJsonObject &piece) const;
};
