#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/FacePView.h"

#include <QMouseEvent>
#include <QPainter>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePBreathRender.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Render/FacePCurveRenders.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

// Skeleton bodies (plain routing); the panel slice completes them.

FacePView::FacePView(QWidget *parent, SingPatternEditState *state)
    : QWidget(parent)
    , m_state(state)
    , m_energyRender(new FacePEnergyRender(this, state))
    , m_breathRender(new FacePBreathRender(this, state))
    , m_airRender(new FacePAirRender(this, state))
    , m_tensionRender(new FacePTensionRender(this, state))
    , m_falsettoRender(new FacePFalsettoRender(this, state))
    , m_genderRender(new FacePGenderRender(this, state))
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

FacePView::~FacePView()
{
    delete m_energyRender;
    delete m_breathRender;
    delete m_airRender;
    delete m_tensionRender;
    delete m_falsettoRender;
    delete m_genderRender;
}

FacePBaseRender *FacePView::renderOf(FaceP::Category category) const
{
    switch (category) {
    case FaceP::PA_Breath:
        return m_breathRender;
    case FaceP::PA_Air:
        return m_airRender;
    case FaceP::PA_Falsetto:
        return m_falsettoRender;
    case FaceP::PA_Tension:
        return m_tensionRender;
    case FaceP::PA_Energy:
        return m_energyRender;
    case FaceP::PA_Formant:
        return m_genderRender;
    default:
        return nullptr;
    }
}

QSize FacePView::sizeHint() const { return {1772, 124}; }

void FacePView::setNormalCursor() { }

bool FacePView::event(QEvent *event) { return QWidget::event(event); }

void FacePView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = true;
    if (FacePBaseRender *render = m_state ? renderOf(m_state->paramsFront()) : nullptr)
        render->mousePressEvent(event);
}

void FacePView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressed = false;
    if (FacePBaseRender *render = m_state ? renderOf(m_state->paramsFront()) : nullptr)
        render->mouseReleaseEvent(event);
}

void FacePView::mouseMoveEvent(QMouseEvent *event)
{
    if (FacePBaseRender *render = m_state ? renderOf(m_state->paramsFront()) : nullptr)
        render->mouseMoveEvent(event);
}

void FacePView::wheelEvent(QWheelEvent *event) { QWidget::wheelEvent(event); }
void FacePView::focusInEvent(QFocusEvent *event) { QWidget::focusInEvent(event); }
void FacePView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
}

void FacePView::paintEvent(QPaintEvent *)
{
    if (!m_state || !m_state->currPattern())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    m_opacity = 1;
    if (FacePBaseRender *render = renderOf(m_state->paramsFront()))
        render->paint(&painter, rect(), m_state->paramsBack(), m_state->paramsEditMode());
}
