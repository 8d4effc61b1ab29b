#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"

#include <QFontMetrics>

#include "Base/Core/Log/QOVLog.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

PianoToolFoldControl::PianoToolFoldControl(QWidget *parent)
    : QPushButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setText(QStringLiteral("#"));
    setToolTip(tr("Musical scale"));
    connect(this, &QPushButton::clicked, this, &PianoToolFoldControl::onToggled);
}

QSize PianoToolFoldControl::sizeHint() const
{
    const QFontMetrics fm(font());
    const int side = fm.height() + 8;
    return QSize(std::max(side, fm.horizontalAdvance(text()) + 10), side);
}

void PianoToolFoldControl::handleConfChanged(const QString &key, const QString &scale)
{
    const int tone = SingPatternEditUtils::signList().indexOf(key);
    const bool knownScale = SingPatternEditUtils::scaleConfList().contains(scale);
    if (tone < 0 || !knownScale) {
        QOV_LOG_WARN << "unknown musical scale" << key << scale << "; kept" << m_primaryTone
                     << m_scale;
        return;
    }
    if (tone == m_primaryTone && scale == m_scale)
        return;
    m_primaryTone = tone;
    m_scale = scale;
    if (isChecked())
        emit musicalScaleChanged(true, m_primaryTone, m_scale);
}

void PianoToolFoldControl::onToggled(bool on)
{
    emit musicalScaleChanged(on, m_primaryTone, m_scale);
    emit musicalScaleConfWidVisible(
        on, SingPatternEditUtils::signList().value(m_primaryTone), m_scale);
}
