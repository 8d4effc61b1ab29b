#pragma once

#include <QList>
#include <QWidget>

#include <memory>

class BaseTrack;
class CommonShadowWidget;
class MixerItemWidget;
class QFrame;
class QVBoxLayout;
class QWheelEvent;
class RIRTrackScaleYAxisCalculator;
class TrackViewState;

// The mixer column: one strip per track in project order, the drop line of a header drag
// and a shadow over it all. The arrangement view places, scrolls and resets it. GUI thread
// only.
class MixerArea : public QWidget
{
    Q_OBJECT

public:
    MixerArea(
        TrackViewState *state, RIRTrackScaleYAxisCalculator *calculator, QWidget *parent = nullptr);

    // (current, previous) drop index; -1 for none.
    void syncWithDropIndicatorIndex(int current, int previous);
    void syncShadowWidgetGeometry();

    // In the order they were created; the layout holds the track order.
    const QList<MixerItemWidget *> &strips() const { return m_strips; }
    // The strip at the project index, or null.
    MixerItemWidget *stripAt(int index) const;
    QFrame *dropIndicator() const { return m_dropIndicator; }

public slots:
    // Removes every strip; the project's tracks are announced again after it.
    void reset();

signals:
    void wheelEventHappened(QWheelEvent *event);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void addStrip(const std::shared_ptr<BaseTrack> &track);
    void removeStrip(const std::shared_ptr<BaseTrack> &track, int index);
    int trackIndexAt(const QPoint &pos) const;

    TrackViewState *m_state;
    RIRTrackScaleYAxisCalculator *m_calculator;
    QList<MixerItemWidget *> m_strips;
    QFrame *m_dropIndicator;
    CommonShadowWidget *m_shadow;
    QVBoxLayout *m_layout = nullptr;
};
