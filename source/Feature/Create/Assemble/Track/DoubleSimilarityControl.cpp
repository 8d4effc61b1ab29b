/*
 * Turns text and drag offsets into a whole percent for DragableTextEdit<int>. Both paths clamp to
 * kMinimum and kMaximum while the number is still a double, and only then convert it to an int.
 */
#include "Feature/Create/Assemble/Track/DoubleSimilarityControl.h"

#include <QFont>
#include <QIntValidator>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

#include "Base/Core/QFont/QFontHelper.h"

namespace {

constexpr double kDragFactor = 0.06; // about 17 px per percent

} // namespace

DoubleSimilarityControl::DoubleSimilarityControl(QWidget *parent)
    : DragableTextEdit<int>(parent)
{
    m_value = kDefault;
    m_dragScale = kDragFactor;
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral(
        "QLabel{background-color:rgba(32,34,38,1);border-radius:4px;color:rgb(255, 255, 255);}"));
    setFont(QFontHelper::tnumFont(QFont(), 24, true));
    updateText();
}

QString DoubleSimilarityControl::ValuetoString(int value) const
{
    return QString::number(value) + QLatin1Char('%');
}

int DoubleSimilarityControl::StringtoValue(const QString &text) const
{
    // "88.9%" loses its sign and is cut to 88, "120" becomes 95 and "abc" gives 90.
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    bool ok = false;
    const double parsed = number.toDouble(&ok);
    if (!ok || std::isnan(parsed))
        return kDefault;
    // Clamped before the cut to an int, which a huge number would overflow.
    return int(std::trunc(std::clamp(parsed, double(kMinimum), double(kMaximum))));
}

int DoubleSimilarityControl::add(int value, const QPointF &offset) const
{
    // Rounds to the nearest percent: 90 moved by 2.6 gives 93, and 94 moved by 5 stops at 95. NaN
    // is caught first, because clamp would hand it on to lround.
    const double moved = double(value) + offset.x();
    if (std::isnan(moved))
        return std::clamp(value, kMinimum, kMaximum);
    return int(std::lround(std::clamp(moved, double(kMinimum), double(kMaximum))));
}

QLineEdit *DoubleSimilarityControl::createEdit()
{
    QLineEdit *editor = DragableTextEdit<int>::createEdit();
    // The validator has no range of its own, so 5 can be typed; StringtoValue does the limiting
    // and makes it 70.
    editor->setValidator(new QIntValidator(editor));
    editor->setStyleSheet(QStringLiteral("QLineEdit{background-color:rgba(32,34,38,1);border-"
                                         "radius:4px;color:rgb(255, 255, 255);}"));
    return editor;
}

QCursor DoubleSimilarityControl::hoverCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}

QCursor DoubleSimilarityControl::dragCursor() const
{
    return QCursor(Qt::SizeHorCursor);
}
