/*
 * Draws a small checkable button by hand and keeps its checked state and the pattern state's hint
 * flag equal in both directions. A click toggles the button and the toggled signal writes the
 * flag; a change of the flag from elsewhere comes back through setChecked. The echo ends there,
 * because setChecked with an unchanged value emits nothing.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "Base/Core/Assert/QOVAssert.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

constexpr int kIconSide = 12;

// Loaded once per process and never freed: they must outlive the application object.
const QIcon &hintIcon(bool on)
{
    static const QIcon *const onIcon = new QIcon(QStringLiteral(
        ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_hint_on.svg"));
    static const QIcon *const offIcon = new QIcon(QStringLiteral(
        ":/res/Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/piano_hint_off.svg"));
    return on ? *onIcon : *offIcon;
}

} // namespace

PianoToolMuteControl::PianoToolMuteControl(SingPatternEditState *state, QWidget *parent)
    : QAbstractButton(parent)
    , m_state(state)
{
    A_ASSERT(state);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    if (!m_state)
        return;
    connect(m_state, &SingPatternEditState::editingPianoHintEnabledChanged, this,
        &QAbstractButton::setChecked);
    // Copied before toggled is connected, so taking over the flag's current value does not write
    // it back to the state.
    setChecked(m_state->editingPianoHintEnabled());
    connect(this, &QAbstractButton::toggled, m_state,
        &SingPatternEditState::setEditingPianoHintEnabled);
}

QSize PianoToolMuteControl::sizeHint() const
{
    return QSize(28, 40);
}

void PianoToolMuteControl::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    m_hovered = true;
}

void PianoToolMuteControl::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hovered = false;
}

void PianoToolMuteControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool on = isChecked();
    painter.fillRect(rect(), (on || m_hovered) ? QColor(0x34, 0x37, 0x40) : QColor(0x20, 0x22, 0x26));
    const qreal dpr = devicePixelRatioF();
    const QPixmap icon = hintIcon(on).pixmap(QSize(kIconSide, kIconSide), dpr);
    // With the hinted 28 x 40 the centre is (13, 19) and the 12 px icon starts at (8, 14), which
    // leaves 8 px on both sides and 14 px above and below.
    const QPoint centre((width() - 1) / 2, (height() - 1) / 2);
    painter.drawPixmap(centre - QPoint(5, 5), icon);
}
