/*
 * Offers audio files by suffix and turns one into a pattern only if the engine reads a duration
 * from it. The pattern is first built from just the path and tick, with zeros for the rest, and
 * the audio graph model then fits its duration, so an import also fails when there is no model.
 */
#include "Feature/Import/AudioImporter.h"

#include <QCoreApplication>

#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Project.h"

QString AudioImporter::formatName() const
{
    return QCoreApplication::translate("AudioImporter", "音频文件");
}

QStringList AudioImporter::supportedExtensions() const
{
    return {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("flac"),
        QStringLiteral("ape"), QStringLiteral("m4a"), QStringLiteral("ogg"), QStringLiteral("aac")};
}

bool AudioImporter::canImport(const QString &path) const
{
    return RIRAudioGraphModel::glanceDurationForAudioFile(path) > 0.0;
}

std::shared_ptr<AudioPattern> AudioImporter::import(const QString &path, int pos) const
{
    // Negating the comparison also refuses a NaN duration, which a plain "<= 0.0" test would let
    // through.
    if (!(RIRAudioGraphModel::glanceDurationForAudioFile(path) > 0.0))
        return nullptr;
    auto pattern
        = std::make_shared<AudioPattern>(std::make_shared<AudioPatternInfo>(path, pos, 0, 0.0f));
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    // Too short for the model to fit is no pattern either.
    if (!model || !model->updateAudioPatternDurWithRealDuration(pattern, Project::instance()))
        return nullptr;
    return pattern;
}
