#include "Feature/Create/Assemble/Topbar/Controls/RIRTempoBpmControl.h"

#include <QFont>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "Base/Core/QFont/QFontHelper.h"

namespace {

const char *const kLabelStyle
    = "QLabel{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}";
const char *const kEditStyle
    = "QLineEdit{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}";

double limited(double value)
{
    return std::clamp(value, RIRTempoBpmControl::kMinimum, RIRTempoBpmControl::kMaximum);
}

} // namespace

RIRTempoBpmControl::RIRTempoBpmControl(QWidget *parent)
    : DragableTextEdit<double>(parent)
{
    m_dragScale = 0.25;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setMargin(4);
    setStyleSheet(QString::fromLatin1(kLabelStyle));
    setFont(QFontHelper::tnumFont(font(), 24, true));
    m_value = kDefault;
    updateText();
}

QString RIRTempoBpmControl::ValuetoString(double value) const
{
    return QString::number(value, 'f', 1);
}

double RIRTempoBpmControl::StringtoValue(const QString &text) const
{
    bool ok = false;
    const double parsed = text.trimmed().toDouble(&ok);
    if (!ok || std::isnan(parsed))
        return kDefault;
    return limited(parsed);
}

double RIRTempoBpmControl::add(double value, const QPointF &offset) const
{
    return std::round(limited(value + offset.x())); // halves away from zero
}

QLineEdit *RIRTempoBpmControl::createEdit()
{
    QLineEdit *editor = DragableTextEdit<double>::createEdit();
    installPlainNumberValidator(editor);
    editor->setStyleSheet(QString::fromLatin1(kEditStyle));
    // A whole tempo is offered without its ".0".
    if (std::trunc(m_value) == m_value) {
        editor->setText(QString::number(m_value, 'g', 6));
        editor->selectAll();
    }
    return editor;
}

QCursor RIRTempoBpmControl::hoverCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}

QCursor RIRTempoBpmControl::dragCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}
