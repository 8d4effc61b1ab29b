#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "Base/Core/Task/Task.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"

class AudioPattern;
class AudioPatternEditState;
struct AiPluginResourceExportSource;
struct TempoDetectResult;

// The tempo detection of an audio pattern's clip: the clip is exported, sent to the
// detection service, and the beats that come back replace the pattern's tempo detection
// data (the project becomes modified, no undo step). Filled by the audio editor, then
// scheduled. Cannot pause. GUI thread only.
class AiPluginTaskTempoDetectAttempt : public AiPluginTaskBaseAttempt
{
    Q_OBJECT

public:
    // Progress inside Running.
    enum AttemptStage {
        NotStarted = 0,
        Exporting = 1,
        Exported = 2, // the server job runs when there was a file
        Stored = 3,
    };

    using DetectTask = Task<TempoDetectResult, QString>;
    // Calls back once with the exported file's path, empty on failure.
    using ResourceExporter = std::function<void(
        const AiPluginResourceExportSource &source, std::function<void(QString)> callback)>;
    // An unstarted job for the user id and the audio path.
    using TaskMaker = std::function<DetectTask *(const QString &uid, const QString &audioPath)>;

    AiPluginTaskTempoDetectAttempt(const QUuid &id, AudioPatternEditState *state);
    ~AiPluginTaskTempoDetectAttempt() override;

    // Null once the editor state is gone.
    AudioPatternEditState *state() const;
    int attemptStage() const { return m_attemptStage; }
    std::shared_ptr<AudioPattern> pattern() const { return m_pattern; }
    void setPattern(const std::shared_ptr<AudioPattern> &pattern) { m_pattern = pattern; }
    // The analysed span of the audio file, in seconds; stored with the beats as they are.
    double offset() const { return m_offset; }
    void setOffset(double seconds) { m_offset = seconds; }
    double len() const { return m_len; }
    void setLen(double seconds) { m_len = seconds; }

    AiPluginTaskUI::GroupType uiGroupType() const override;
    QString uiTitile() const override;
    bool isPauseSupported() const override { return false; }

    // Replace the export and the service job process-wide (tests drive the attempt without
    // engine or server); an empty function restores the real one.
    static void setResourceExporterForTests(ResourceExporter exporter);
    static void setTaskMakerForTests(TaskMaker maker);

public slots:
    void bootstrap() override;

protected slots:
    void onCancel() override;
    void onRun() override;

private:
    void onExported(const QString &path);
    void onTaskFinished(const TempoDetectResult &result, const QString &error);

    int m_attemptStage = NotStarted;
    QPointer<AudioPatternEditState> m_state;
    std::shared_ptr<AudioPattern> m_pattern;
    double m_offset = 0.0;
    double m_len = 0.0;
};
