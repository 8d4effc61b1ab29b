#pragma once

#include <QHash>
#include <QSet>
#include <QWidget>

#include <utility>

#include "Feature/Create/Assemble/PatternEdit/Audio/AudioPatternEditState.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerClickStep.h"

class SliderValueIndicator;

// The clip-gain slider of the audio editor's left bar: shows and sets, in dB, the gain of
// every selected audio pattern at once. A press or drag previews the gain on the patterns;
// the release records it as one undo step. A double click resets the selection to 0 dB.
// GUI thread only.
class AudioEditGainSlider : public QWidget
{
    Q_OBJECT

public:
    AudioEditGainSlider(AudioPatternEditState *state, QWidget *parent = nullptr);
    ~AudioEditGainSlider() override;

    AudioPatternEditState *state() const { return m_state; }

    // The clip-gain scale over the current width (x in pixels from the left edge).
    double getPaintXForLevel(double gain) const;
    // Clamped to -70 .. +30 dB.
    double getLevelForPaintX(double x) const;

    bool isPreview() const { return m_preview; }
    double previewGain() const { return m_previewGain; }

    // (preview, preview) while previewing, else the selection's (smallest, largest) gain.
    std::pair<double, double> viewGainRange() const;
    // The preview gain while previewing, else the selection's smallest gain.
    double viewGain() const;
    // Several patterns of differing gains and no preview: the slider shows their range.
    bool shouldDrawInRangeMode() const;

    // Records the selection's gains and sets all of them to the smallest.
    void beginPreview();
    // Sets every selected pattern to the gain (dB) at once; nothing is recorded yet.
    void setPreviewGain(double gain);
    // One undo step for every pattern the preview changed; nothing when none changed.
    void commitPreview();
    // Puts the recorded gains back without an undo step.
    void discardPreview();
    void setIsPreview(bool value);

    QSize sizeHint() const override;

signals:
    // The gain the slider shows may have changed.
    void viewGainChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showIndicatorAt(const QPointF &globalPos);

    AudioPatternEditState *m_state;
    bool m_preview = false;
    double m_previewGain = 0.0;
    bool m_dragging = false;
    // Gain of each selected pair when the current preview began; a pair selected later
    // enters with its gain from before the preview first changed it.
    QHash<AudioTrackPatternPair, float> m_gainBeforePreview;
    // The pairs the current preview has changed, selected now or not.
    QSet<AudioTrackPatternPair> m_changedByPreview;
    SliderValueIndicator *m_indicator = nullptr;
    // The step of the last click, which a double click replaces.
    MixerClickStep m_clickStep;
};
