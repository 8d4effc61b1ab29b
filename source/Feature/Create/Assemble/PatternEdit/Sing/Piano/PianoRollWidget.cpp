#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/PianoRollWidget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {
const QColor kWhiteKey(0xE8, 0xE9, 0xEC);
const QColor kBlackKey(0x2A, 0x2C, 0x32);
const QColor kKeyLine(0x9A, 0x9C, 0xA3);
const QColor kHover(0x90, 0x87, 0xF6);
const QColor kLabel(0x4A, 0x4C, 0x52);
const QColor kScaleTone(0xC9, 0xC4, 0xFB);
// Pixels of zoom drag for a factor of 2.
constexpr double kZoomDragPixelsPerDoubling = 120.0;
} // namespace

PianoRollWidget::PianoRollWidget(
    RIRPianoScaleYAxisCalculator *calc, SingPatternEditState *state, QWidget *parent)
    : QWidget(parent)
    , m_calc(calc)
    , m_state(state)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (m_calc) {
        connect(m_calc, &RIRScaleAxisCalculator::scaleChanged, this, [this]() {
            resize(sizeHint());
            update();
        });
    }
    resize(sizeHint());
}

QSize PianoRollWidget::sizeHint() const
{
    if (!m_calc)
        return QSize(kWidth, 0);
    const int height = static_cast<int>(std::ceil(m_calc->toneCount() * m_calc->semitoneHeight()));
    return QSize(kWidth, height);
}

void PianoRollWidget::setHoverPitch(int pitch)
{
    if (pitch == m_hoverPitch)
        return;
    m_hoverPitch = pitch;
    update();
}

void PianoRollWidget::setMusicalScale()
{
    resize(sizeHint());
    update();
}

int PianoRollWidget::rowAt(double y) const
{
    if (!m_calc)
        return -1;
    const double row = m_calc->getSemitoneForPaintY(y);
    if (!std::isfinite(row) || row < 0 || row >= m_calc->toneCount())
        return -1;
    return static_cast<int>(row);
}

int PianoRollWidget::pitchOfRow(int row) const
{
    if (m_calc && m_calc->isMusicalScaleOn() && m_calc->isMusicalScaleFoldOn())
        return m_calc->getNormalToneForMSFoldOnTone(row);
    return row;
}

double PianoRollWidget::pitchAtF(double y) const
{
    const double row = m_calc->getSemitoneForPaintY(y);
    if (m_calc->isMusicalScaleOn() && m_calc->isMusicalScaleFoldOn())
        return m_calc->getNormalToneForMSFoldOnToneF(row);
    return row;
}

void PianoRollWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kBlackKey);
    if (!m_calc)
        return;
    const bool scaleOn = m_calc->isMusicalScaleOn();
    const double rowHeight = m_calc->semitoneHeight();
    const int blackWidth = kWidth * 3 / 5;
    QFont font = painter.font();
    font.setPixelSize(std::max(8, std::min(12, static_cast<int>(rowHeight * 0.6))));
    painter.setFont(font);

    // Only the exposed rows.
    const int lastRow = rowAt(event->rect().top());
    const int firstRow = rowAt(event->rect().bottom());
    const int hi = lastRow < 0 ? m_calc->toneCount() - 1 : lastRow;
    const int lo = firstRow < 0 ? 0 : firstRow;
    for (int row = lo; row <= hi; ++row) {
        const int pitch = pitchOfRow(row);
        const double top = m_calc->getPaintYForSemitone(row + 1);
        const QRectF rect(0, top, kWidth, rowHeight);
        const bool black = SingPatternEditUtils::isBlackKey(pitch);
        QColor keyColour = black ? kBlackKey : kWhiteKey;
        if (pitch == m_hoverPitch)
            keyColour = kHover;
        else if (scaleOn && m_calc->isMusicalScaleTone(pitch) && !black)
            keyColour = kScaleTone;
        if (black) {
            // A black key is shorter; the white wood shows at its right end.
            painter.fillRect(QRectF(blackWidth, top, kWidth - blackWidth, rowHeight), kWhiteKey);
            painter.fillRect(QRectF(0, top, blackWidth, rowHeight), keyColour);
        } else {
            painter.fillRect(rect, keyColour);
        }
        painter.setPen(kKeyLine);
        painter.drawLine(QPointF(0, top + rowHeight - 0.5), QPointF(kWidth, top + rowHeight - 0.5));
        if (pitch % 12 == 0) {
            painter.setPen(kLabel);
            painter.drawText(rect.adjusted(0, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                SingPatternEditUtils::getKeySign(pitch));
        }
    }
}

void PianoRollWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressPos = event->position().toPoint();
    m_pressGlobalY = event->globalPosition().y();
    m_pressParentY = mapToParent(m_pressPos).y();
    if (event->button() == Qt::MiddleButton) {
        m_drag = MiddleDrag;
        emit middleDragTendToBegin();
    } else if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier)) {
        if (m_calc) {
            m_drag = ZoomDrag;
            m_zoomStartFactor = m_calc->scaleFactor();
            m_zoomPitch = pitchAtF(m_pressPos.y());
        }
    } else if (event->button() == Qt::LeftButton) {
        const int row = rowAt(m_pressPos.y());
        if (row >= 0) {
            m_drag = SelectDrag;
            m_lastRow = row;
            if (m_state && m_state->editingPianoHintEnabled())
                m_state->hintPitch(pitchOfRow(row), false);
            emit pressSelectBegin(row);
        }
    }
    event->accept();
}

void PianoRollWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    switch (m_drag) {
    case MiddleDrag:
        emit middleDragMove(
            static_cast<int>(std::round(event->globalPosition().y() - m_pressGlobalY)));
        break;
    case ZoomDrag: {
        const double factor = m_zoomStartFactor
            * std::pow(
                2.0, (m_pressGlobalY - event->globalPosition().y()) / kZoomDragPixelsPerDoubling);
        emit scaleChangeAsked(factor);
        emit alignPitchToYAsked(m_zoomPitch, m_pressParentY);
        break;
    }
    case SelectDrag: {
        const int row = rowAt(pos.y());
        if (row >= 0 && row != m_lastRow) {
            m_lastRow = row;
            if (m_state && m_state->editingPianoHintEnabled())
                m_state->hintPitch(pitchOfRow(row), false);
            emit pressSelectMove(row);
        }
        break;
    }
    case NoDrag: {
        const int row = rowAt(pos.y());
        setHoverPitch(row < 0 ? -1 : pitchOfRow(row));
        break;
    }
    }
    event->accept();
}

void PianoRollWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const DragMode drag = m_drag;
    m_drag = NoDrag;
    if (drag == MiddleDrag)
        emit middleDragEnd();
    else if (drag == SelectDrag)
        emit pressSelectEnd();
    m_lastRow = -1;
    event->accept();
}

void PianoRollWidget::wheelEvent(QWheelEvent *event)
{
    emit wheelEventHappened(event);
}

void PianoRollWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (m_drag == NoDrag)
        setHoverPitch(-1);
}
