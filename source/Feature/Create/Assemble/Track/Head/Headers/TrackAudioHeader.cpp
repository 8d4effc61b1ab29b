/*
 * Fills the client area of TrackBaseHeader with an icon whose size and top come from headSize()
 * and headTop(), so it follows the mixer run value.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAudioHeader.h"

#include <QIcon>
#include <QPainter>

#include "Component/Project/Track/AudioTrack.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {

const QIcon &audioIcon()
{
    static const QIcon icon(
        QStringLiteral(":/res/Feature/Create/Assemble/TrackView/track_audio_icon.svg"));
    return icon;
}

} // namespace

TrackAudioHeader::TrackAudioHeader(std::shared_ptr<AudioTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : TrackBaseHeader(std::move(track), state, scaleCalc, parent)
{
    // Arming moves between tracks, and the indicator of every audio header may change.
    if (state)
        connect(state, &TrackViewState::trackRecordChanged, this, qOverload<>(&QWidget::update));
}

std::shared_ptr<AudioTrack> TrackAudioHeader::track() const
{
    // The cast is unchecked. The constructor takes an AudioTrack, but the inherited setTrack
    // accepts a BaseTrack, so callers must pass audio tracks there too.
    return std::static_pointer_cast<AudioTrack>(TrackBaseHeader::track());
}

void TrackAudioHeader::paintClientArea(QRectF rect, QPainter *painter)
{
    const int s = int(headSize());
    const QPixmap pixmap
        = audioIcon().pixmap(QSize(s, s), devicePixelRatioF(), QIcon::Normal, QIcon::Off);
    // Centred across the client area: at a width of 88, a 32 pixel icon starts at x 28.
    painter->drawPixmap(QPointF(rect.x() + rect.width() / 2 - s / 2.0, headTop()), pixmap);
}
