#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>

#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

namespace qov {
class AudioTool;
} // namespace qov

// Cuts the source audio of the AI tools out of an audio pattern's file into a compressed file
// in the user's private temporary folder and hands its path to the asking task. Files are
// named after the source's content and the range in tenths of a second, so the same request
// reuses the file made before, also across runs.
//
// Callbacks run exactly once: synchronously when the file is reused or the source cannot be
// opened, otherwise later on the main thread; with the path of a non-empty file, or an empty
// string on failure. The try-calls are GUI thread only.
class AiPluginResourceExportManager : public QObject
{
    Q_OBJECT

public:
    enum AiPluginResFormat { Ogg = 0, Mp3 = 1 };

    static AiPluginResourceExportManager *instance();
    // Tests build their own; the program uses instance().
    explicit AiPluginResourceExportManager(QObject *parent = nullptr);
    // Waits for every running export.
    ~AiPluginResourceExportManager() override;

    // Ogg, for acapella conversion.
    void tryExportAcapellaConvertRes(
        const AiPluginResourceExportSource &source, std::function<void(QString)> callback);
    // MP3, for tempo detection.
    void tryExportTempoDetectRes(
        const AiPluginResourceExportSource &source, std::function<void(QString)> callback);
    void tryExportAiPluginResWorker(AiPluginResFormat format, const QString &sourcePath,
        std::function<void(QString)> callback, double rangeBegin, double rangeLength);

    static QString getExtForAiPluginResFormat(AiPluginResFormat format);
    // Any thread, with a tool of its own.
    static bool runAudioToolExportForAiPluginResFormat(AiPluginResFormat format,
        qov::AudioTool &audioTool, const QString &outputPath, double beginSec, double lengthSec);

    // "qov-studio-<uid>" in the temporary folder, made 0700 when missing; empty when that name
    // is not a folder of this user (a link, a file, somebody else's). Any thread.
    static QString resourceFolderPath();

private:
    QThreadPool m_pool;
};
