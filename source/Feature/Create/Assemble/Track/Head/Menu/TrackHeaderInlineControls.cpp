/*
 * Stacks the solo button over the record button at fixed places, without a layout; both get the
 * same track and state as the container.
 */
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineControls.h"

#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderRecordInlineControl.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderSoloInlineControl.h"

namespace {

// Must equal the side in TrackHeaderInlineButton::sizeHint, or the halves would overlap or part.
constexpr int kButtonSide = 30;

} // namespace

TrackHeaderInlineControls::TrackHeaderInlineControls(
    std::shared_ptr<BaseTrack> track, TrackViewState *state, QWidget *parent)
    : QWidget(parent)
    , m_track(std::move(track))
    , m_state(state)
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_soloControl = new TrackHeaderSoloInlineControl(m_track, m_state, this);
    m_recordControl = new TrackHeaderRecordInlineControl(m_track, m_state, this);
    // No layout manages the children, so each must be given its size here.
    m_soloControl->resize(m_soloControl->sizeHint());
    m_recordControl->resize(m_recordControl->sizeHint());
    // Solo covers y 0 to 29, so record starts at 30.
    m_recordControl->move(0, kButtonSide);
}

QSize TrackHeaderInlineControls::sizeHint() const
{
    return QSize(kButtonSide, 2 * kButtonSide);
}

QSize TrackHeaderInlineControls::minimumSizeHint() const
{
    return sizeHint();
}

void TrackHeaderInlineControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_soloControl->move(0, 0);
    m_recordControl->move(0, kButtonSide);
}
