/*
 * Places the caption beside a level meter that has no track and therefore shows and sets the
 * master's gain, with a shadow kept over both.
 */
#include "Feature/Create/Assemble/Track/Mixer/MixerMasterWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/Shadow/CommonShadowWidget.h"
#include "Component/Project/Track/BaseTrack.h"
#include "Feature/Create/Assemble/Track/Mixer/MixerLevelMeterWidget.h"

MixerMasterWidget::MixerMasterWidget(TrackViewState *state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_levelMeter(new MixerLevelMeterWidget(state, nullptr, this))
    , m_shadow(new CommonShadowWidget(this))
    , m_caption(new QLabel(tr("Master"), this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    setFocusPolicy(Qt::ClickFocus);

    m_caption->setStyleSheet(QStringLiteral("color: #999B9F; font-weight: 400; font-size: 13px;"));
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_caption->setFixedWidth(74);

    auto *layout = new QHBoxLayout(this);
    // At the hinted width of 322, the margins of 46 and 14 and the caption's 74 leave 188 for the
    // meter, which is the width the meter itself asks for.
    layout->setContentsMargins(46, 0, 14, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addWidget(m_levelMeter);

    m_shadow->setDirections(CommonShadowWidget::Left);
    m_shadow->setShadowStyle(CommonShadowWidget::Dark);
    m_shadow->setOpacity(0.3f);
    syncShadowWidgetGeometry();
}

void MixerMasterWidget::syncShadowWidgetGeometry()
{
    m_shadow->setGeometry(rect());
    // The caption is created after the shadow and would otherwise be stacked above it. The shadow
    // is in no layout, so its size has to be set by hand here on each resize.
    m_shadow->raise();
}

QSize MixerMasterWidget::sizeHint() const
{
    return QSize(322, 40);
}

void MixerMasterWidget::focusInEvent(QFocusEvent *event)
{
    // Click focus brings the event here, and the action focus then moves to the track area, if
    // there is an ActionFocus at all.
    QWidget::focusInEvent(event);
    if (ActionFocus *focus = ActionFocus::instance())
        focus->grabFocus(ActionFocus::Track);
}

void MixerMasterWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0x34, 0x37, 0x40));
}

void MixerMasterWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncShadowWidgetGeometry();
}

void MixerMasterWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncShadowWidgetGeometry();
}
