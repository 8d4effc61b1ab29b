#pragma once

#include <QWidget>

class CommonShadowWidget;
class MixerLevelMeterWidget;
class QLabel;
class TrackViewState;

// The master strip above the mixer column: the "Master" caption and the master's level
// meter and gain fader. GUI thread only.
class MixerMasterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MixerMasterWidget(TrackViewState *state, QWidget *parent = nullptr);

    void syncShadowWidgetGeometry();
    MixerLevelMeterWidget *levelMeter() const { return m_levelMeter; }
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TrackViewState *m_state;
    MixerLevelMeterWidget *m_levelMeter;
    CommonShadowWidget *m_shadow;
    QLabel *m_caption;
};
