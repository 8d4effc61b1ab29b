#pragma once

#include <QPointer>
#include <QString>

#include <memory>

#include "Component/Service/AcapellaConvert/AcapellaConvertLanguage.h"
#include "Feature/AiPluginTask/Scheduler/Attempt/AiPluginTaskBaseAttempt.h"
#include "Feature/Create/AudioModel/AiPluginResourceExportSource.h"

class PatternAcapellaConvertPreviewGraphicsObject;
class SingTrack;
class TrackViewState;

// The conversion of a dry vocal (a span of an audio pattern) into a new sing pattern at a
// target place of the arrangement; a placeholder item stands there while it waits and runs.
// Filled by the arrangement state once the user confirmed, then scheduled. This build has
// no conversion service: a running attempt waits until it is cancelled. Created only as a
// shared object (setPendingVtObj hands out a weak reference to it). GUI thread only.
class AiPluginTaskAcapellaConvertAttempt
    : public AiPluginTaskBaseAttempt,
      public std::enable_shared_from_this<AiPluginTaskAcapellaConvertAttempt>
{
    Q_OBJECT

public:
    AiPluginTaskAcapellaConvertAttempt(const QUuid &id, TrackViewState *state);
    ~AiPluginTaskAcapellaConvertAttempt() override;

    TrackViewState *state() const { return m_state; }
    AiPluginResourceExportSource source() const { return m_source; }
    void setSource(const AiPluginResourceExportSource &source) { m_source = source; }
    QPointer<PatternAcapellaConvertPreviewGraphicsObject> pendingVtObj() const;
    // Links the placeholder both ways: it labels itself by this attempt.
    void setPendingVtObj(QPointer<PatternAcapellaConvertPreviewGraphicsObject> item);
    QString patternName() const { return m_patternName; }
    void setPatternName(const QString &name) { m_patternName = name; }
    int targetPos() const { return m_targetPos; }
    void setTargetPos(int pos) { m_targetPos = pos; }
    // May be null: the result then has nowhere to go.
    std::shared_ptr<SingTrack> targetTrack() const { return m_targetTrack; }
    void setTargetTrack(const std::shared_ptr<SingTrack> &track) { m_targetTrack = track; }
    int targetClipDur() const { return m_targetClipDur; }
    void setTargetClipDur(int ticks) { m_targetClipDur = ticks; }
    QString backendVersion() const { return m_backendVersion; }
    void setBackendVersion(const QString &version) { m_backendVersion = version; }
    AcapellaConvert::AcapellaConvertLanguage targetLang() const { return m_targetLang; }
    void setTargetLang(AcapellaConvert::AcapellaConvertLanguage lang) { m_targetLang = lang; }
    bool shouldApplyPitch() const { return m_shouldApplyPitch; }
    void setShouldApplyPitch(bool apply) { m_shouldApplyPitch = apply; }

    QString uiTitile() const override { return m_patternName; }
    bool isPauseSupported() const override { return true; }
    bool isPaused() const override { return m_paused; }
    // Defers only the placing of a result, never the job.
    void pause() override;
    void resume() override;
    // The placeholder leaves its waiting look and stands at the target.
    void bootstrap() override;

protected:
    void onCancel() override;
    void onRun() override;

private:
    void dropPlaceholder();

    TrackViewState *m_state;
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
};
