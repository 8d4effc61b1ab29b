#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpbControl.h"

#include <QFont>
#include <QIntValidator>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "Base/Core/QFont/QFontHelper.h"

namespace {

const char *const kLabelStyle
    = "QLabel{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}";
const char *const kEditStyle
    = "QLineEdit{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}";

// In double precision: a text or an offset beyond the int range is limited before it
// becomes an int.
double limited(double value)
{
    return std::clamp(
        value, double(RIRTempoBpbControl::kMinimum), double(RIRTempoBpbControl::kMaximum));
}

} // namespace

RIRTempoBpbControl::RIRTempoBpbControl(QWidget *parent)
    : DragableTextEdit<int>(parent)
{
    m_dragScale = 0.03;
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QString::fromLatin1(kLabelStyle));
    setFont(QFontHelper::tnumFont(font(), 24, true));
    m_value = kDefault;
    updateText();
}

QString RIRTempoBpbControl::ValuetoString(int value) const
{
    return QString::number(value);
}

int RIRTempoBpbControl::StringtoValue(const QString &text) const
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(parsed))
        return kDefault;
    return int(limited(std::trunc(parsed)));
}

int RIRTempoBpbControl::add(int value, const QPointF &offset) const
{
    return int(std::round(limited(value + offset.x()))); // halves away from zero
}

QLineEdit *RIRTempoBpbControl::createEdit()
{
    QLineEdit *editor = DragableTextEdit<int>::createEdit();
    editor->setValidator(new QIntValidator(editor));
    editor->setStyleSheet(QString::fromLatin1(kEditStyle));
    return editor;
}

QCursor RIRTempoBpbControl::hoverCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}

QCursor RIRTempoBpbControl::dragCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}
