#pragma once

#include <memory>

#include "Feature/Import/BaseImporter.h"

class AudioPattern;

// Audio files as audio patterns, judged by the duration the engine reads from the file's
// header without decoding it. GUI thread only (the tempo map).
class AudioImporter : public BaseImporter
{
public:
    QString formatName() const override;
    QStringList supportedExtensions() const override;

    // The engine reads a duration above 0 from the file.
    bool canImport(const QString &path) const;
    // A pattern of the file at the tick, as long as the file lasts on the live project's
    // tempo map; null when the engine reads no duration.
    std::shared_ptr<AudioPattern> import(const QString &path, int pos) const;
};
