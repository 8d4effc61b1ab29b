#include "Test/Unit/Units/DragableTextEdit/RapTestDragEdit.h"

#include <QFont>

#include <algorithm>
#include <cmath>

#include "Base/Core/QFont/QFontHelper.h"

RapTestDragEdit::RapTestDragEdit(QWidget *parent)
    : DragableTextEdit<double>(parent)
{
    m_dragScale = 0.25;
    setAlignment(Qt::AlignCenter);
    setMargin(4);
    setStyleSheet(QStringLiteral(
        "QLabel{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}"));
    setFont(QFontHelper::tnumFont(QFont(), 13, false));
    m_value = std::numeric_limits<double>::quiet_NaN();
    updateText();
    m_value = m_default;
}

void RapTestDragEdit::updateValue(double x)
{
    m_value = x;
    updateText();
    // "-" stays on screen while the default is what a drag or an edit starts from.
    if (std::isnan(x))
        m_value = m_default;
}

QString RapTestDragEdit::ValuetoString(double value) const
{
    if (std::isnan(value))
        return QStringLiteral("-");
    return QString::number(value, 'f', 1);
}

double RapTestDragEdit::StringtoValue(const QString &text) const
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || std::isnan(parsed))
        return m_default;
    return clamped(parsed);
}

double RapTestDragEdit::add(double value, const QPointF &offset) const
{
    // Only horizontal movement counts. Rounded in double precision: an integer detour
    // would wrap past 2^31 tenths.
    const double start = std::isnan(value) ? m_default : value;
    const double tenths = clamped(start + offset.x()) * 10.0;
    return std::round(tenths) / 10.0; // halves away from zero
}

QCursor RapTestDragEdit::hoverCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}

QCursor RapTestDragEdit::dragCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}

QLineEdit *RapTestDragEdit::createEdit()
{
    QLineEdit *editor = DragableTextEdit<double>::createEdit();
    installPlainNumberValidator(editor);
    editor->setStyleSheet(QStringLiteral("QLineEdit{background-color:rgba(32,34,38,1);border-"
                                         "radius:4px;color:rgb(255, 255, 255);}"));
    // A whole number is offered without its ".0". All digits: "g" would turn 1234567 into
    // 1.23457e+06 and commit that on Return.
    const bool whole = std::isfinite(m_value) && m_value >= std::numeric_limits<int>::min()
        && m_value <= std::numeric_limits<int>::max() && std::trunc(m_value) == m_value;
    if (whole) {
        editor->setText(QString::number(m_value, 'f', 0));
        editor->selectAll();
    }
    return editor;
}

double RapTestDragEdit::clamped(double value) const
{
    return std::max(m_min, std::min(m_max, value));
}
