/*
 * Reads a UtaFormatix JSON document into patterns and tempo points. parse checks only that the
 * bytes hold a JSON object; parseUfData checks the version, has UfDataIO build the patterns and
 * then finishes each one in a fixed order: note language, note repair, padding.
 */
#include "Feature/Import/UfDataImporter.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingNoteInfo.h"
#include "Component/Project/UfDataIO.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackUtils.h"
#include "Feature/Import/ImportUtils.h"

QString UfDataImporter::formatName() const
{
    return QCoreApplication::translate("UfDataImporter", "UtaFormatix 数据格式");
}

QStringList UfDataImporter::supportedExtensions() const
{
    return {QStringLiteral("ufdata")};
}

ForeignProjectIODefines::ForeignProjectFormat UfDataImporter::format() const
{
    return ForeignProjectIODefines::ForeignProjectFormat::UfData;
}

bool UfDataImporter::maybeValid(const QByteArray &bytes) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

ProjectParseResult UfDataImporter::parse(const QByteArray &bytes,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        QOV_LOG_WARN << "Failed to parse ufdata because of json error:"
                     << (error.error != QJsonParseError::NoError ? error.errorString()
                                                                 : QStringLiteral("no object"));
        return {};
    }
    return parseUfData(document.object(), languages, balanced, placeholderLyric);
}

ProjectParseResult UfDataImporter::parseUfData(const QJsonObject &root,
    const QList<LanguageNS::Language> &languages, bool *balanced,
    const QString &placeholderLyric) const
{
    // A missing or non-integer formatVersion reads as -1, so it fails the comparison instead of
    // passing for version 0.
    if (root.value(QStringLiteral("formatVersion")).toInt(-1) != UfDataIO::kFormatVersion) {
        QOV_LOG_WARN << "Not supported UfData Version triggered!";
        return {};
    }
    QString error;
    // The language of -1 is provisional: the loop below gives the notes the language of their
    // destination track.
    const std::optional<UfDataIO::ImportedUfData> data
        = UfDataIO::parseUfData(root, LanguageNS::Language(-1), &error);
    if (!data) {
        QOV_LOG_WARN << "ufdata not read:" << error;
        return {};
    }
    ProjectParseResult result;
    result.tempos = data->tempos;
    for (qsizetype i = 0; i < data->patterns.size(); ++i) {
        const std::shared_ptr<SingPatternInfo> &pattern = data->patterns.at(i);
        // A null pattern is left out of the result, yet i still advances, so later tracks keep
        // their own language: with pattern 1 null, pattern 2 still asks for index 2.
        if (!pattern)
            continue;
        const LanguageNS::Language language = ImportUtils::languageOfTrack(languages, i);
        for (const auto &note : std::as_const(pattern->notes)) {
            if (note)
                note->language = language;
        }
        // Repair comes after the language is set on the notes and returns a new list. Padding has
        // to follow, because it must measure the notes that are really kept.
        pattern->notes = ImportUtils::repairImportedNotes(
            pattern->notes, language, placeholderLyric, balanced);
        TrackUtils::paddingPatternToFullMeasure(pattern);
        result.patterns.append(pattern);
    }
    return result;
}
