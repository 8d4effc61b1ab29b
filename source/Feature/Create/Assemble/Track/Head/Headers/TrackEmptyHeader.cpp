/*
 * Shows the empty track's icon and lets a singer be dropped on the header. Drag entry decides
 * whether a drop may follow at all, by payload format and by the number of sing tracks. The drop
 * itself goes to TrackSingerDrop, which also replaces the track and handles undo.
 */
#include "Feature/Create/Assemble/Track/Head/Headers/TrackEmptyHeader.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QPainter>

#include "Component/Project/Project.h"
#include "Component/Project/Singer/SingerDragPayload.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Feature/Create/Assemble/Track/Head/Headers/internal/TrackSingerDrop.h"

namespace {

// The same limit as the track utilities' check before appending a sing track.
constexpr int kMaxSingTrackCount = 20;

const QIcon &emptyIcon()
{
    static const QIcon icon(
        QStringLiteral(":/res/Feature/Create/Assemble/TrackView/track_empty_icon.svg"));
    return icon;
}

} // namespace

TrackEmptyHeader::TrackEmptyHeader(std::shared_ptr<EmptyTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *scaleCalc, QWidget *parent)
    : TrackBaseHeader(std::move(track), state, scaleCalc, parent)
{
    setAcceptDrops(true);
}

void TrackEmptyHeader::paintClientArea(QRectF rect, QPainter *painter)
{
    // The side is cut to whole units for the icon, and the same cut value centres it, so a head
    // size of 40.7 draws a 40-unit icon centred on rect.
    const int s = int(headSize());
    const QPixmap pixmap
        = emptyIcon().pixmap(QSize(s, s), devicePixelRatioF(), QIcon::Normal, QIcon::Off);
    painter->drawPixmap(QPointF(rect.x() + rect.width() / 2 - s / 2.0, headTop()), pixmap);
}

void TrackEmptyHeader::dragEnterEvent(QDragEnterEvent *event)
{
    if (!SingerDragPayload::hasFormat(event->mimeData())) {
        event->ignore();
        return;
    }
    Project *project = Project::instance();
    // Dropping here adds a sing track, so the limit applies: 19 existing tracks still accept the
    // drag, 20 refuse it. A missing project refuses it too.
    if (project && project->getSingTrackCount() < kMaxSingTrackCount) {
        event->acceptProposedAction();
        return;
    }
    // The library item shows the limit toast itself.
    if (QObject *source = event->source())
        source->setProperty("showSingTrackLimitToast", true);
    event->ignore();
}

void TrackEmptyHeader::dropEvent(QDropEvent *event)
{
    TrackSingerDrop::apply(this, event, TrackSingerDrop::Target::EmptyTrack);
}
