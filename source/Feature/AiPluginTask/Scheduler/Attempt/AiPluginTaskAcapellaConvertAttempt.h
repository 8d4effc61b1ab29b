#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "Base/Core/Task/Task.h"
#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

class AcapellaConvertResult;
class PatternAcapellaConvertPreviewGraphicsObject;
class SingTrack;
struct SingPatternInfo;
class TrackViewState;

// The conversion of a dry vocal (a span of an audio pattern) into a new sing pattern at a
// target place of the arrangement, pasted like a copied pattern (one undo step); a
// placeholder item stands there while it waits and runs. Filled by the arrangement state
// once the user confirmed, then scheduled. Pausing defers only the placing of a result,
// never the server job. Created only as a shared object (setPendingVtObj hands out a weak
// reference to it). GUI thread only.
class AiPluginTaskAcapellaConvertAttempt
    : public AiPluginTaskBaseAttempt,
      public std::enable_shared_from_this<AiPluginTaskAcapellaConvertAttempt>
{
    Q_OBJECT

public:
    using ConvertTask = Task<AcapellaConvertResult, QString>;
    // Calls back once with the exported file's path, empty on failure.
    using ResourceExporter = std::function<void(
        const AiPluginResourceExportSource &source, std::function<void(QString)> callback)>;
    // An unstarted job: user id, back-end version, language, audio path, apply pitch.
    using TaskMaker = std::function<ConvertTask *(const QString &uid, const QString &version,
        AcapellaConvert::AcapellaConvertLanguage lang, const QString &audioPath, bool applyPitch)>;

    AiPluginTaskAcapellaConvertAttempt(const QUuid &id, TrackViewState *state);
    // A job made but not started yet goes with the attempt.
    ~AiPluginTaskAcapellaConvertAttempt() override;

    // Null once the arrangement state is gone.
    TrackViewState *state() const;
    AiPluginResourceExportSource source() const { return m_source; }
    void setSource(const AiPluginResourceExportSource &source) { m_source = source; }
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> pendingVtObj() const;
    // Links the placeholder both ways: it labels itself by this attempt.
    void setPendingVtObj(QPointer<PatternAcapellaConvertPreviewGraphicsObject> item);
    QString patternName() const { return m_patternName; }
    void setPatternName(const QString &name) { m_patternName = name; }
    // Ticks.
    int targetPos() const { return m_targetPos; }
    void setTargetPos(int pos) { m_targetPos = pos; }
    // May be null: the result then has nowhere to go.
    std::shared_ptr<SingTrack> targetTrack() const { return m_targetTrack; }
    void setTargetTrack(const std::shared_ptr<SingTrack> &track) { m_targetTrack = track; }
    // Ticks; 0 lets the result's notes decide.
    int targetClipDur() const { return m_targetClipDur; }
    void setTargetClipDur(int ticks) { m_targetClipDur = ticks; }
    QString backendVersion() const { return m_backendVersion; }
    void setBackendVersion(const QString &version) { m_backendVersion = version; }
    AcapellaConvert::AcapellaConvertLanguage targetLang() const { return m_targetLang; }
    void setTargetLang(AcapellaConvert::AcapellaConvertLanguage lang) { m_targetLang = lang; }
    bool shouldApplyPitch() const { return m_shouldApplyPitch; }
    void setShouldApplyPitch(bool apply) { m_shouldApplyPitch = apply; }

    AiPluginTaskUI::GroupType uiGroupType() const override;
    QString uiTitile() const override { return m_patternName; }
    bool isPauseSupported() const override { return true; }
    bool isPaused() const override { return m_paused; }
    void pause() override;
    // Places a result that arrived during the pause.
    void resume() override;
    // The placeholder leaves its waiting look and stands at the target.
    void bootstrap() override;

    // Places an arrived result once, unless paused or cancelled.
    void processResult();

    // Replace the export and the service job process-wide (tests drive the attempt without
    // engine or server); an empty function restores the real one.
    static void setResourceExporterForTests(ResourceExporter exporter);
    static void setTaskMakerForTests(TaskMaker maker);

protected:
    void onCancel() override;
    void onRun() override;

private:
    void onExported(const QString &path);
    void startTask();
    void onTaskFinished(const AcapellaConvertResult &result, const QString &error);
    std::shared_ptr<SingPatternInfo> patternInfoOfResult(QString *error) const;
    bool pasteResult(const std::shared_ptr<SingPatternInfo> &info, int trackIndex);
    void dropPlaceholder();
    // Deletes the job when it was made but never started.
    void dropUnstartedTask();

    QPointer<TrackViewState> m_state;
    AiPluginResourceExportSource m_source;
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> m_pendingVtObj;
    QString m_patternName;
    int m_targetPos = 0;
    std::shared_ptr<SingTrack> m_targetTrack;
    int m_targetClipDur = 0;
    QString m_backendVersion;
    AcapellaConvert::AcapellaConvertLanguage m_targetLang = AcapellaConvert::CH;
    bool m_shouldApplyPitch = false;
    bool m_paused = false;
    std::unique_ptr<AcapellaConvertResult> m_taskResult;
    QString m_taskError;
    bool m_resultArrived = false;
    bool m_resultProcessed = false;
    QPointer<TaskSignalCarrier> m_unstartedTask;
};
