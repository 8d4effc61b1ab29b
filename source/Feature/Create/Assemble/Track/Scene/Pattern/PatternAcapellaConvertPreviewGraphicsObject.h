#pragma once

#include <QImage>

#include <memory>

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternAudioGraphicsObject.h"

class AiPluginTaskAcapellaConvertAttempt;
class QPropertyAnimation;
class SingTrack;

// The placeholder on the target sing track of a dry-vocal conversion. While the user has not
// confirmed it is grey with a hint; once queued or running it shows the source's waveform
// faintly with a sweeping line, named after the source and the job's state. Shown but
// action transparent: never selected, dragged or committed. Its owner (the conversion
// attempt, or the arrangement state before confirmation) deletes it.
// GUI thread only; the source file is read once on the global thread pool.
class PatternAcapellaConvertPreviewGraphicsObject : public PatternAudioGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(double vocalTranscriptingAnimationEntity READ vocalTranscriptingAnimationEntity WRITE
            setAcapellaConvertingAnimationEntity RESET resetAcapellaConvertingAnimationEntity NOTIFY
                vocalTranscriptingAnimationEntityChanged)

public:
    PatternAcapellaConvertPreviewGraphicsObject(
        TrackViewState *state, std::shared_ptr<AudioPattern> source);
    ~PatternAcapellaConvertPreviewGraphicsObject() override;

    bool isAcapellaConvertPreview() const { return true; }

    // Where the converted notes go: the visible start, length in ticks and the offset of the
    // converted range in the source audio (below 0: the source's own clip). A track that is
    // not in the project hides the item.
    void setAcapellaConvertingPreviewGeometry(
        std::shared_ptr<SingTrack> track, int pos, int dur, double sourceBeginSec);
    std::shared_ptr<SingTrack> vocalTranscriptPreviewTargetTrack() const { return m_targetTrack; }
    // The target track's index in the live project; -1 when it is not there.
    int vocalTranscriptPreviewTargetTrackIdx() const;

    // Waiting stops and resets the sweep; leaving it (queued or running) starts the sweep.
    void setIsWaitingAcapellaConvertConfirm(bool waiting);
    bool isWaitingAcapellaConvertConfirm() const { return m_isWaitingAcapellaConvertConfirm; }

    void setAssociatingAttempt(std::weak_ptr<AiPluginTaskAcapellaConvertAttempt> attempt);
    std::weak_ptr<AiPluginTaskAcapellaConvertAttempt> associatingAttempt() const
    {
        return m_associatingAttempt;
    }

    // The sweep's place, 0 to 1 across the body.
    double vocalTranscriptingAnimationEntity() const { return m_animationEntity; }
    void setAcapellaConvertingAnimationEntity(double value);
    void resetAcapellaConvertingAnimationEntity();
    QPropertyAnimation *sweepAnimation() const { return m_sweepAnimation; }

    size_t generateAcapellaConvertAskingTextCacheHash(const QRectF &rect) const;
    void regenerateAcapellaConvertAskingTextCache(const QRectF &rect);

    int viewDur(bool forPaint) const override;
    int viewPos(bool forPaint) const override;
    int viewBegin(bool forPaint) const override;
    int viewClipPos(bool forPaint) const override;
    int viewTrackIndex(bool forPaint) const override;
    bool isPatternEnabled() const override { return true; }
    bool shouldBeActionTransparent() const override { return true; }
    int actionTransparentId() const override { return 0; }
    QColor baseColor() const override;
    QColor subColor() const override;
    QString getViewName(int maxWidth) const override;
    void updateCursor(const QPointF &pos, Qt::KeyboardModifiers modifiers) override;
    // The loaded source's waveform, else the one read from its file once; null meanwhile.
    std::shared_ptr<Waveform> getWaveform() const override;
    double waveformOpacity() const override { return 0.1; }

public slots:
    void updateOnAcapellaConvertPreviewTargetTrackIdxChanged();

signals:
    void vocalTranscriptingAnimationEntityChanged();

protected:
    void paintClientPatternArea(const QRectF &rect, QPainter *painter,
        const QStyleOptionGraphicsItem *option, QWidget *widget, QPointF offset) override;
    // The sweep and its trail fill the body to its corners.
    bool clipsContentToRoundedBody() const override { return true; }
    bool shouldDrawSelectionBackground() const override { return false; }
    bool shouldDrawNotAllowedOverlay() const override { return false; }

private:
    // What the read job and the item share: the job may outlive the item.
    struct SourceWaveformState;

    bool m_isWaitingAcapellaConvertConfirm = false;
    std::shared_ptr<SingTrack> m_targetTrack;
    int m_targetPos = -1;
    int m_targetDur = -1;
    double m_sourceBeginSec = -1.0;
    size_t m_askingTextCacheHash = 0;
    QImage m_askingTextCacheImage;
    double m_animationEntity = 0.0;
    QPropertyAnimation *m_sweepAnimation = nullptr;
    std::weak_ptr<AiPluginTaskAcapellaConvertAttempt> m_associatingAttempt;
    std::shared_ptr<SourceWaveformState> m_sourceWaveform;
};
