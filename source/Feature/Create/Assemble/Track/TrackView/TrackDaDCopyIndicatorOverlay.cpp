/*
 * Repaints when the state's drop action or indicator index changes, and reads both afresh in each
 * paint, so no copy of the drag is kept here that could go stale.
 */
#include "Feature/Create/Assemble/Track/TrackView/TrackDaDCopyIndicatorOverlay.h"

#include <QPainter>

#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackDaDCopyIndicatorOverlay::TrackDaDCopyIndicatorOverlay(TrackViewState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (state) {
        connect(state, &TrackViewState::thDropActionChanged, this,
            qOverload<>(&TrackDaDCopyIndicatorOverlay::update));
        connect(state, &TrackViewState::thDropIndicatorIndexChanged, this,
            qOverload<>(&TrackDaDCopyIndicatorOverlay::update));
    }
}

void TrackDaDCopyIndicatorOverlay::paintEvent(QPaintEvent *)
{
    TrackViewState *s = m_state.data();
    // The state is held by a QPointer, so after its destruction this gives null and the overlay
    // simply paints nothing.
    TrackView *view = s ? s->view() : nullptr;
    if (!view || !s->scene() || s->thDropAction() != Qt::CopyAction)
        return;
    const int index = s->thDropIndicatorIndex();
    // An index of -1 means there is no place to mark, even during a copy drag.
    if (index == -1)
        return;
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(0, view->getPaintYForTrackIndex(index), width(), 2));
}
