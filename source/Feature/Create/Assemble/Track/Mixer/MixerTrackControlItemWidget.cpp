/*
 * Builds the three controls of one strip for the same state and track, lays them out in a grid and
 * hands a track change on to each of them.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackControlItemWidget.h"

#include <QGridLayout>

#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackNameLabel.h"

MixerTrackControlItemWidget::MixerTrackControlItemWidget(
    TrackViewState *state, std::shared_ptr<BaseTrack> track, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_track(track)
    , m_nameLabel(new MixerTrackNameLabel(state, track, this))
    , m_levelMeter(new MixerLevelMeterWidget(state, track, this))
    , m_panSlider(new MixerPanSlider(state, track, this))
{
    auto *layout = new QGridLayout(this);
    layout->setVerticalSpacing(14);
    layout->setHorizontalSpacing(10);
    layout->setContentsMargins(24, 20, 0, 14);
    // The name spans both columns; the pan slider and the meter share the row below.
    layout->addWidget(m_nameLabel, 0, 0, 1, 2);
    layout->addWidget(m_panSlider, 1, 0);
    layout->addWidget(m_levelMeter, 1, 1);
}

void MixerTrackControlItemWidget::setTrack(std::shared_ptr<BaseTrack> track)
{
    m_track = track;
    m_nameLabel->setTrack(track);
    m_panSlider->setTrack(track);
    // The last use, so the pointer can be moved here; the earlier calls need their own copies.
    m_levelMeter->setTrack(std::move(track));
}
