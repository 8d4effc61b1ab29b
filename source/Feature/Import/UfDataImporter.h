#pragma once

#include <QJsonObject>

#include "Feature/Import/BaseProjectImporter.h"

// Ufdata documents (the UtaFormatix interchange JSON): one sing pattern per track, notes in
// the destination track's language, balanced, lyrics repaired, padded to whole bars. GUI
// thread only.
class UfDataImporter : public BaseProjectImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;
    ForeignProjectIODefines::ForeignProjectFormat format() const override;
    // Any JSON object; the version is checked by parse.
    bool maybeValid(const QByteArray &bytes) const override;
    ProjectParseResult parse(const QByteArray &bytes, const QList<LanguageNS::Language> &languages,
        bool *balanced, const QString &placeholderLyric) const override;

    ProjectParseResult parseUfData(const QJsonObject &root,
        const QList<LanguageNS::Language> &languages, bool *balanced,
        const QString &placeholderLyric) const;
};
