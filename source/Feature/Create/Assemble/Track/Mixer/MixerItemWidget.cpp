/*
 * Lays out one track's controls in a row and paints the row's background, with a tint while the
 * track is selected. Presses, releases and moves that reach the row itself are sent on to the
 * track's header. That header is looked up at each use, through the view state, the view and its
 * header column, so no pointer to it is kept here that could go stale. Drag state is likewise read
 * from and reset in the header; the row holds none of its own.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerItemWidget.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/QRect/QRectHelper.h"
#include "Component/Project/Project.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerPanSlider.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerRecordButton.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerSoloButton.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerTrackNameLabel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"

namespace {
const QColor kBackground(0x20, 0x22, 0x26);
const QColor kSeparator(0x34, 0x37, 0x40);
} // namespace

MixerItemWidget::MixerItemWidget(std::shared_ptr<BaseTrack> track, TrackViewState *state,
    RIRTrackScaleYAxisCalculator *calculator, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
    , m_calculator(calculator)
    , m_soloButton(new MixerSoloButton(m_track, state, calculator, this))
    , m_recordButton(new MixerRecordButton(m_track, state, calculator, this))
    , m_nameLabel(new MixerTrackNameLabel(state, m_track, this))
    , m_panSlider(new MixerPanSlider(state, m_track, this))
    , m_levelMeter(new MixerLevelMeterWidget(state, m_track, this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Read once, at construction; without a calculator the strip is 88 pixels high.
    setFixedHeight(m_calculator ? m_calculator->trackHeight() : 88);

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A row span of -1 stretches the two buttons down to the grid's last row, beside the name and
    // the meter.
    layout->addWidget(m_soloButton, 0, 0, -1, 1);
    layout->addWidget(m_recordButton, 0, 1, -1, 1);
    layout->addItem(new QSpacerItem(14, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 2, 3, 1);
    layout->addWidget(m_nameLabel, 0, 3, 1, 4);
    layout->addWidget(m_panSlider, 1, 3, 1, 1);
    auto *gap = new QWidget(this);
    gap->setFixedWidth(10);
    layout->addWidget(gap, 1, 4, 1, 1);
    layout->addWidget(m_levelMeter, 1, 5, 1, 2);
    // The expanding spacers in rows 0 and 2 let those rows take up spare height around the row
    // that holds the slider and the meter.
    layout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 3, 1, 4);
    layout->addItem(
        new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 7, 1, 1);
    layout->addItem(new QSpacerItem(14, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 7, 1, 1);

    if (m_state) {
        // The tint is worked out from the state at paint time, so a plain repaint is enough after
        // a change of selection.
        connect(
            m_state, &TrackViewState::selectedTracksChanged, this, qOverload<>(&QWidget::update));
        connect(m_state, &TrackViewState::trackColorChanged, this,
            [this](const std::shared_ptr<BaseTrack> &changed) {
                if (changed.get() == m_track.get())
                    update();
            });
    }
}

int MixerItemWidget::trackID() const
{
    const Project *project = Project::instance();
    return project ? project->getTrackIndex(m_track) : -1;
}

TrackBaseHeader *MixerItemWidget::findHeader() const
{
    // Each link of the chain may be missing, so callers have to cope with null.
    TrackView *view = m_state ? m_state->view() : nullptr;
    TrackHeadArea *column = view ? view->thWidget() : nullptr;
    return column ? column->getHeaderFor(m_track) : nullptr;
}

void MixerItemWidget::dispatchMouseEventToHeader(QMouseEvent *event)
{
    TrackBaseHeader *header = findHeader();
    A_ASSERT(header);
    if (!header)
        return;
    QMouseEvent forwarded(event->type(),
        QPointF(header->mapFromParent(event->position().toPoint())), event->globalPosition(),
        event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    // sendEvent delivers before it returns, so the event may live on the stack. Whether the header
    // accepted the copy is not carried back to the original event.
    QCoreApplication::sendEvent(header, &forwarded);
}

bool MixerItemWidget::isDragSrc() const
{
    const TrackBaseHeader *header = findHeader();
    return header && header->isDragSrc();
}

void MixerItemWidget::resetDragState()
{
    if (TrackBaseHeader *header = findHeader())
        header->resetDragState();
}

void MixerItemWidget::mousePressEvent(QMouseEvent *event)
{
    // QWidget's own handler is not called: it would ignore the event, which would then travel on
    // to the parent widget as well.
    dispatchMouseEventToHeader(event);
}

void MixerItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    dispatchMouseEventToHeader(event);
}

void MixerItemWidget::mouseMoveEvent(QMouseEvent *event)
{
    dispatchMouseEventToHeader(event);
}

void MixerItemWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    // The tint is 30 percent opaque and goes over the background, which therefore has to be filled
    // first. The separator is drawn last so that the tint does not cover it.
    if (m_state && m_track && m_state->isTrackSelected(m_track)) {
        QColor tint = m_track->color();
        tint.setAlphaF(0.3f);
        painter.fillRect(rect(), tint);
    }
    painter.setPen(kSeparator);
    const QRectF border = QRectHelper::rectForDrawingBorder(this);
    painter.drawLine(border.bottomLeft(), border.bottomRight());
}
