#pragma once

#include <QString>

#include <memory>

class AudioPattern;

// What an AI tool uploads: a range, in seconds from the start of the file, of an audio
// pattern's source file. Any thread; fromPattern on the GUI thread only (live project).
struct AiPluginResourceExportSource
{
    QString filePath;
    double rangeBegin = 0.0; // seconds from the start of the file
    double rangeLength = 0.0; // seconds

    // The pattern's whole clip.
    static AiPluginResourceExportSource fromPattern(const std::shared_ptr<AudioPattern> &pattern);
    // offsetTick and lengthTick are relative to the pattern's position; the range follows
    // the live project's tempo map.
    static AiPluginResourceExportSource fromPattern(
        const std::shared_ptr<AudioPattern> &pattern, int offsetTick, int lengthTick);
};
