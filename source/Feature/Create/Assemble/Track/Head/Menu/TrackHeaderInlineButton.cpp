/*
 * Gives the two header buttons their common base of size, translucent background and swallowed
 * presses. A subclass names the state signals it depends on through repaintOnChangeOf, usually
 * once per signal in its constructor.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineButton.h"

#include <QMouseEvent>

#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

TrackHeaderInlineButton::TrackHeaderInlineButton(
    std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TrackHeaderInlineButton::repaintOnChangeOf(
    void (TrackViewState::*signal)(std::shared_ptr<BaseTrack>))
{
    if (!m_state)
        return;
    // The button is the context object, so Qt drops the connection with it and the lambda never
    // runs on a dead this.
    connect(m_state, signal, this, [this](const std::shared_ptr<BaseTrack> &changed) {
        if (changed == m_track)
            update();
    });
}

QSize TrackHeaderInlineButton::sizeHint() const
{
    return QSize(30, 30);
}

QSize TrackHeaderInlineButton::minimumSizeHint() const
{
    return sizeHint();
}

void TrackHeaderInlineButton::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would travel on to the parent widget.
    event->accept();
}

void TrackHeaderInlineButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}
