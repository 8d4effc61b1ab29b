/*
 * Paints the vibrato tool in two passes over the same pooled bands. drawBack rebuilds the bands
 * and fills them, and drawFront adds the handles, value labels and rubber band without rebuilding,
 * so it has to run after drawBack to match what was filled. Both read m_opState and the hover
 * target to decide what is highlighted or left out, and both restore the painter's state when
 * done.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "Component/Project/Pattern/SingPattern.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Vibrato.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

void NotePitchVibratoTool::drawBack(QPainter *painter)
{
    // Runs ahead of the checks, so the bands and the hover are current even if nothing gets
    // painted.
    updateVibratoItems();
    if (!painter || !m_state || !m_state->currPattern())
        return;

    painter->save();
    painter->setPen(Qt::NoPen);
    if (m_opState == Idle) {
        const NotePitchVibratoItem *hovered = nullptr;
        if (m_target->type() == NPVibratoRaycastTarget::Vibrato) {
            const NotePitchVibratoItem *item
                = static_cast<const NPVibratoRaycastTargetVibrato *>(m_target.get())->item;
            // A selected band gets its own fill below. Both fills are translucent, so adding the
            // hover one would darken it further.
            if (item->note && !item->note->vibratoSelected())
                hovered = item;
        } else if (m_target->type() == NPVibratoRaycastTarget::NewVibrato) {
            hovered = static_cast<const NPVibratoRaycastTargetNewVibrato *>(m_target.get())->item;
        }
        // Band edges come from separate conversions, and a band whose end is not right of its
        // start has no area to fill.
        if (hovered && hovered->rect.width() > 0)
            painter->fillRect(hovered->rect, m_hoverFill);
    }
    for (int i = 0; i < m_selectedCount; ++i) {
        const QRect &rect = m_selectedItems.at(i)->rect;
        if (rect.width() > 0)
            painter->fillRect(rect, m_selectedFill);
    }
    if (m_editCount > 0 && m_editItems.first()->rect.width() > 0) {
        const NotePitchEditVibratoItem *edit = m_editItems.first();
        painter->fillRect(edit->rect, m_selectedFill);
        // While a vibrato is being added only the plain band is shown, without its envelope.
        if (m_opState != Adding) {
            painter->setBrush(m_envelopeFill);
            painter->drawPath(edit->envelope());
        }
    }
    painter->restore();
}

void NotePitchVibratoTool::paintLabel(QPainter *painter, const QString &text, int x, int y) const
{
    // The width is measured with the painter's current font, so the font must be set before the
    // call. The box is as wide as the text and as high as an icon.
    const int width = QFontMetrics(painter->font()).horizontalAdvance(text);
    painter->drawText(QRect(x, y, width, kIconSize), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void NotePitchVibratoTool::drawFront(QPainter *painter)
{
    // While adding, the handles would sit on a band that still follows the mouse.
    if (!painter || m_opState == Adding || !m_state || !m_state->currPattern())
        return;

    painter->save();
    QFont font;
    // An 11 pixel font fits the label boxes, which are 12 pixels high.
    font.setPixelSize(11);
    painter->setFont(font);
    painter->setPen(QPen(m_handleColor, 1));

    const NotePitchEditVibratoItem *edit = m_editCount > 0 ? m_editItems.first() : nullptr;
    const std::shared_ptr<Vibrato> vibrato = edit && edit->note ? edit->note->vibrato() : nullptr;
    if (edit && vibrato && edit->rect.width() > 0) {
        const int left = edit->rect.left();
        const int top = edit->rect.top();
        const int right = left + edit->rect.width();
        const int bottom = top + edit->rect.height();
        const int targetType = m_target->type();

        // The two vertical lines lie just outside the fill: for a band from 100 to 300 they cover
        // pixel columns 99 and 300.
        painter->fillRect(QRect(left - 1, top, 1, bottom - top), m_lineColor);

        // The offsets leave equal gaps around the icons. Above, the label covers top - 30 to top -
        // 18 and the icon starts at top - 12; below, the icon ends at bottom + 12 and the label
        // starts at bottom + 18. Both gaps are 6 pixels.
        paintLabel(painter,
            QCoreApplication::translate("NotePitchVibratoTool", "振幅：")
                + QString::number(vibrato->amplitude(), 'f', 1),
            left - kIconSize, top - 30);
        painter->drawPixmap(edit->amplitudeRect,
            targetType == NPVibratoRaycastTarget::Amplitude ? m_amplitudeHoverIcon : m_amplitudeIcon);

        paintLabel(painter,
            QCoreApplication::translate("NotePitchVibratoTool", "相位：")
                + QString::number(vibrato->phase(), 'f', 1),
            left - kIconSize, bottom + 18);
        painter->drawPixmap(edit->phaseRect,
            targetType == NPVibratoRaycastTarget::Phase ? m_phaseHoverIcon : m_phaseIcon);

        paintLabel(painter,
            QCoreApplication::translate("NotePitchVibratoTool", "频率：")
                + QString::number(vibrato->frequency(), 'f', 1),
            right, bottom + 18);
        painter->drawPixmap(edit->frequencyRect,
            targetType == NPVibratoRaycastTarget::Frequency ? m_frequencyHoverIcon : m_frequencyIcon);

        painter->fillRect(QRect(right, top, 1, bottom - top), m_lineColor);

        // No circle has index -1, so none is filled unless one is hovered or being dragged.
        const int hoveredPoint = targetType == NPVibratoRaycastTarget::ControlPoint
            ? static_cast<const NPVibratoRaycastTargetControlPoint *>(m_target.get())->index
            : -1;
        for (int k = 0; k < edit->points.size(); ++k) {
            const Circle &point = edit->points.at(k);
            // The brush is set for each circle, since a filled one would otherwise pass its brush
            // on to the next.
            painter->setBrush(k == hoveredPoint ? QBrush(m_handleColor) : QBrush(Qt::NoBrush));
            painter->drawEllipse(point.center, double(point.radius), double(point.radius));
        }
    }

    if (m_opState == Selecting) {
        // Without antialiasing the one pixel border stays sharp. The last mouse position supplies
        // the moving end of the rectangle.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(QColor(144, 135, 246, 25));
        painter->setPen(QPen(Qt::white, 1));
        painter->drawRect(m_selectOp.rect(m_lastMousePos));
    }
    painter->restore();
}
