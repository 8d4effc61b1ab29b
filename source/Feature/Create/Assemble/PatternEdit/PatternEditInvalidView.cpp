/*
 * Paints one centred message on a dark panel and reports the sizes its owner has set for it. Text
 * and window-state changes both end in a repaint, while size overrides make the surrounding layout
 * measure again. Each paint reads the current text, so nothing is prepared beforehand.
 */
#include "Feature/Create/Assemble/PatternEdit/PatternEditInvalidView.h"

#include <QPainter>

#include "Base/UIKit/WidgetDprChangeDetector/PanelBackground.h"
#include "Base/UIKit/WidgetDprChangeDetector/WidgetDprChangeDetector.h"

PatternEditInvalidView::PatternEditInvalidView(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(this, &PatternEditInvalidView::textChanged, this, qOverload<>(&QWidget::update));
    m_dprDetector = WidgetDprChangeDetector::get(this);
    // The corner follows the window's maximised state.
    if (m_dprDetector) {
        connect(m_dprDetector, &WidgetDprChangeDetector::windowStateChanged, this,
            qOverload<>(&QWidget::update));
    }
}

void PatternEditInvalidView::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit textChanged();
}

void PatternEditInvalidView::overrideSizeHint(const QSize &size)
{
    m_sizeHintOverride = size;
    // Layouts cache size hints; without this call the new one would wait until something else
    // invalidated them.
    updateGeometry();
}

void PatternEditInvalidView::overrideMinSizeHint(const QSize &size)
{
    m_minSizeHintOverride = size;
    updateGeometry();
}

QSize PatternEditInvalidView::sizeHint() const
{
    // One negative component drops the whole override: (300, -1) falls back to the QWidget hint,
    // while (0, 0) counts as a real size.
    if (m_sizeHintOverride.width() < 0 || m_sizeHintOverride.height() < 0)
        return QWidget::sizeHint();
    return m_sizeHintOverride;
}

QSize PatternEditInvalidView::minimumSizeHint() const
{
    if (m_minSizeHintOverride.width() < 0 || m_minSizeHintOverride.height() < 0)
        return QWidget::minimumSizeHint();
    return m_minSizeHintOverride;
}

void PatternEditInvalidView::paintEvent(QPaintEvent *)
{
    paintPanelBackground(this, m_dprDetector, QColor(0x20, 0x22, 0x26));

    QPainter painter(this);
    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 128));
    painter.drawText(rect(), Qt::AlignCenter, m_text);
}
