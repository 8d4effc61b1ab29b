#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"

#include <QFontMetrics>
#include <QSignalBlocker>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

PianoToolMuteControl::PianoToolMuteControl(SingPatternEditState *state, QWidget *parent)
    : QPushButton(parent)
    , m_state(state)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(tr("Sound the pitch while editing"));
    if (m_state) {
        connect(m_state, &SingPatternEditState::editingPianoHintEnabledChanged, this,
            [this](bool) { syncFromState(); });
        connect(this, &QPushButton::clicked, this,
            [this](bool checked) { m_state->setEditingPianoHintEnabled(checked); });
    }
    syncFromState();
}

QSize PianoToolMuteControl::sizeHint() const
{
    const QFontMetrics fm(font());
    const int side = fm.height() + 8;
    return QSize(std::max(side, fm.horizontalAdvance(text()) + 10), side);
}

void PianoToolMuteControl::syncFromState()
{
    const bool on = m_state ? m_state->editingPianoHintEnabled() : true;
    const QSignalBlocker blocker(this);
    setChecked(on);
    setText(on ? QStringLiteral("♪") : QStringLiteral("–"));
}
