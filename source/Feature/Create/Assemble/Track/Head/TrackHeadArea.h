#pragma once

#include <QHash>
#include <QList>
#include <QPointF>
#include <QWidget>

#include <memory>

class BaseTrack;
class QFrame;
class RIRTrackScaleYAxisCalculator;
class TrackAddHeader;
class TrackBaseHeader;
class TrackViewState;

// The column left of the arrangement: one header per track in project order, then the row
// that adds tracks. It follows the state's track announcements, shows where dragged headers
// would land, and turns a middle-button drag into vertical scrolling of the arrangement (the
// view listens to its signals). GUI thread only.
class TrackHeadArea : public QWidget
{
    Q_OBJECT

public:
    TrackHeadArea(
        TrackViewState *state, RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent = nullptr);
    ~TrackHeadArea() override;

    // The track's header; null when it has none.
    TrackBaseHeader *getHeaderFor(const std::shared_ptr<BaseTrack> &track) const;
    // The headers in the order they were made.
    const QList<TrackBaseHeader *> &headers() const { return m_headers; }
    TrackAddHeader *addHeader() const { return m_addHeader; }
    // Ends every header's drag gesture.
    void resetAllDragState();
    // Moves the insertion line to the row boundary newIndex; -1 hides it.
    void syncWithDropIndicatorIndex(int newIndex, int oldIndex);
    // The state's row boundary for a header drop; -1 while none.
    int dropIndicatorIndex() const;
    // Width 88, one row per track plus the add row.
    QSize sizeHint() const override;

signals:
    // The column never scrolls itself: the view handles the wheel.
    void wheelEventHappened(QWheelEvent *event);
    void middleDragTendToBegin();
    // Global y moved since the press.
    void middleDragMove(int diff);
    void middleDragEnd();

public slots:
    // Drops every header and keeps the add row; a project load rebuilds the column from the
    // state's track announcements.
    void reset();
    // An empty track below the last selected one (at the end without a selection), selected
    // alone; one undo step.
    void insertEmptyTrackBelowSelectedTracks();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onTrackAdded(const std::shared_ptr<BaseTrack> &track);
    void onTrackRemoved(const std::shared_ptr<BaseTrack> &track, int indexBefore);
    // The header row under a point of the column; -1 elsewhere.
    int trackIndexAt(const QPoint &pos) const;
    void popupContextMenu(const QPoint &globalPos);

    TrackViewState *m_state;
    QList<TrackBaseHeader *> m_headers;
    QHash<const BaseTrack *, TrackBaseHeader *> m_headerByTrack;
    TrackAddHeader *m_addHeader = nullptr;
    RIRTrackScaleYAxisCalculator *m_scaleCalc;
    QFrame *m_dropIndicator = nullptr;
    bool m_middlePressed = false;
    bool m_middleDragging = false;
    QPointF m_middlePressGlobalPos;
};
