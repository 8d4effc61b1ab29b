#pragma once

#include <memory>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

class AudioTrack;

// The item that grows on the armed audio track while a take is recorded, drawing the live
// recorded waveform and named after the take. Shown but action transparent; the arrangement
// state makes it when recording starts and removes it when recording stops. GUI thread only.
class PatternRecordPreviewGraphicsObject : public PatternAudioGraphicsObject
{
    Q_OBJECT

public:
    PatternRecordPreviewGraphicsObject(RIRTimelineScaleXAxisCalculator *scaleCalcX,
        RIRTrackScaleYAxisCalculator *scaleCalcY, TrackViewState *state,
        std::shared_ptr<AudioTrack> target, QGraphicsItem *parent = nullptr);
    ~PatternRecordPreviewGraphicsObject() override;

    // Start and recorded length in ticks.
    void setRecordingPreviewGeometry(int pos, int dur);
    int recordingPos() const { return m_recordingPos; }
    int recordingDur() const { return m_recordingDur; }
    void setPreviewName(const QString &name);
    QString previewName() const { return m_previewName; }
    std::shared_ptr<AudioTrack> recordingPreviewTargetTrack() const { return m_targetTrack; }
    // The armed track's index in the live project; -1 when it is not there.
    int recordingPreviewTargetTrackIdx() const;

    int viewDur(bool forPaint) const override;
    int viewPos(bool forPaint) const override;
    int viewBegin(bool forPaint) const override;
    int viewClipPos(bool forPaint) const override;
    int viewTrackIndex(bool forPaint) const override;
    bool shouldBeActionTransparent() const override { return true; }
    int actionTransparentId() const override { return 1; }
    int maxDuration() const override { return 0; }
    QColor baseColor() const override;
    QColor subColor() const override;
    QString getViewName(int maxWidth) const override;
    void updateCursor(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    // The engine's live waveform of the running take.
    std::shared_ptr<Waveform> getWaveform() const override;

public slots:
    void updateOnRecordingPreviewTargetTrackIdxChanged();

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;
    // The growing wave is drawn straight into the body.
    bool clipsContentToRoundedBody() const override { return true; }
    bool shouldDrawSelectionBackground() const override { return false; }
    bool shouldDrawNotAllowedOverlay() const override { return false; }

private:
    // Grows the item to what the take holds now, lengthening the project when it runs past.
    void onRecordProgressUpdated();

    int m_recordingPos = 0;
    std::shared_ptr<AudioTrack> m_targetTrack;
    int m_recordingDur = 0;
    QString m_previewName;
};
