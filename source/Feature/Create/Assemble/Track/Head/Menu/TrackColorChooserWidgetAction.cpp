/*
 * Builds a chooser widget for each menu that asks for one and, on a swatch click, closes the
 * action's parent if that is a QMenu.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidgetAction.h"

#include <QMenu>

#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidget.h"

TrackColorChooserWidgetAction::TrackColorChooserWidgetAction(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QObject *parent)
    : QWidgetAction(parent)
    , m_state(state)
    , m_track(std::move(track))
{ }

QWidget *TrackColorChooserWidgetAction::createWidget(QWidget *parent)
{
    auto *widget = new TrackColorChooserWidget(m_state, m_track, this, parent);
    connect(widget, &TrackColorChooserWidget::colorItemClicked, this, [this]() {
        // With any other parent the cast gives null and the click closes nothing.
        if (auto *menu = qobject_cast<QMenu *>(this->parent()))
            menu->close();
    });
    return widget;
}
