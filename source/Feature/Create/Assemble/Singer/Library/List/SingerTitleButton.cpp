/*
 * Lays out the title row by hand-measured room: the setters store their value and call fitName,
 * which subtracts the margins, the gaps and the other parts that are not hidden from the widget's
 * width and elides the name to what remains. A resize runs the same fit again. A press dims the
 * name, and the release restores it and flips the fold state through setExpand, which tells
 * listeners, swaps the triangle and repaints the background.
 */
#include "Feature/Create/Assemble/Singer/Library/List/SingerTitleButton.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>

#include <algorithm>

namespace {

const QString kNameStyle = QStringLiteral("color: rgb(255, 255, 255);font-size: 13px;");
const QString kNamePressedStyle = QStringLiteral("color: rgba(255, 255, 255, 76);font-size: 13px;");
const QString kCountStyle = QStringLiteral(
    "#count{font-size: 9px;font-weight: 400;line-height: 11px;padding: 2px;border-radius: 2px;"
    "background-color: rgb(26, 27, 31);color: rgb(255, 255, 255);}");
const QString kNewCountStyle = QStringLiteral(
    "#newCount{font-size: 9px;font-weight: 700;line-height: 11px;padding: 2px;border-radius: 2px;"
    "background-color: rgb(241, 201, 112);color: rgb(0, 0, 0);}");
const QString kExpandIcon
    = QStringLiteral(":/res/Feature/Create/Assemble/Singer/Library/triangle_expand.svg");
const QString kFoldIcon
    = QStringLiteral(":/res/Feature/Create/Assemble/Singer/Library/triangle_fold.svg");
const QSize kTriangleSize(8, 8);
const QColor kExpandedBackground(41, 44, 50);
const QColor kFoldedBackground(32, 34, 38);
const QColor kBottomLine(52, 55, 64);

} // namespace

SingerTitleButton::SingerTitleButton(bool isSubTitle, QWidget *parent)
    : QWidget(parent)
{
    // With 8 px margins above and below, a height of 32 leaves 16 px for the row's contents.
    setFixedHeight(32);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(4);
    layout->setContentsMargins(10, 8, 10, 8);

    m_subline = new QWidget(this);
    m_subline->setObjectName(QStringLiteral("subline"));
    m_subline->setFixedSize(10, 1);
    m_subline->setAttribute(Qt::WA_StyledBackground);
    m_subline->setStyleSheet(QStringLiteral("#subline{background-color: rgb(52, 55, 64);}"));
    m_subline->setVisible(isSubTitle);
    layout->addWidget(m_subline);

    m_triangle = new QLabel(this);
    m_triangle->setObjectName(QStringLiteral("triangle"));
    m_triangle->setFixedSize(kTriangleSize);
    layout->addWidget(m_triangle);

    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setStyleSheet(kNameStyle);
    // Elided to the room left (fitName), not widening the title past the pane.
    m_name->setMinimumWidth(1);
    layout->addWidget(m_name);

    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_count->setAlignment(Qt::AlignCenter);
    m_count->setStyleSheet(kCountStyle);
    layout->addWidget(m_count);

    m_newCount = new QLabel(this);
    m_newCount->setObjectName(QStringLiteral("newCount"));
    m_newCount->setAlignment(Qt::AlignCenter);
    m_newCount->setStyleSheet(kNewCountStyle);
    m_newCount->hide();
    layout->addWidget(m_newCount);

    // No width of its own: a short title's spare room, never taken from an elided name.
    layout->addItem(new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Comes last because it sets the triangle's pixmap, so m_triangle must exist. The signal it
    // emits here reaches nobody, as no one can have connected yet; an owner reads the initial
    // state through isExpand().
    setExpand(true);
}

void SingerTitleButton::setName(const QString &name)
{
    // The full text is kept apart from the label's, since the label may hold an elided form from
    // which a wider title could not be filled again.
    m_fullName = name;
    fitName();
}

void SingerTitleButton::setCount(int count)
{
    m_count->setText(QString::number(count));
    fitName();
}

void SingerTitleButton::setNewCount(int count)
{
    // Visibility is settled before fitName runs, because the fit leaves out hidden parts: going
    // from 3 to 0 gives the badge's width back to the name.
    m_newCount->setVisible(count != 0);
    m_newCount->setText(QStringLiteral("NEW ") + QString::number(count));
    fitName();
}

void SingerTitleButton::fitName()
{
    // The counts always show: a name too long for the pane (a translation) is elided, whole
    // in its tooltip.
    const QLayout *row = layout();
    if (!row)
        return;
    // For example, at width 200 with the triangle (8) and a count 20 wide shown: 20 of margins +
    // 28 of parts + 2 gaps of 4 = 56, so the name gets 144.
    int others = row->contentsMargins().left() + row->contentsMargins().right();
    int shown = 0;
    for (QWidget *part : {m_subline, static_cast<QWidget *>(m_triangle),
             static_cast<QWidget *>(m_count), static_cast<QWidget *>(m_newCount)}) {
        // isHidden rather than isVisible: a part is not visible until its window is shown, yet it
        // will take room.
        if (part->isHidden())
            continue;
        // Applies the style sheet's font and padding first; otherwise the size hint could be
        // measured with the default font.
        part->ensurePolished();
        // The subline is a plain QWidget with no layout, so its size hint is invalid (-1) and its
        // fixed width of 10 counts through the minimum.
        others += std::max(part->sizeHint().width(), part->minimumWidth());
        ++shown;
    }
    // The name is one more widget in the row, so the number of gaps equals the number of other
    // parts shown.
    others += row->spacing() * shown;
    m_name->ensurePolished();
    const QFontMetrics metrics(m_name->font());
    const int room = std::max(0, width() - others);
    const QString text = metrics.horizontalAdvance(m_fullName) <= room
        ? m_fullName
        : metrics.elidedText(m_fullName, Qt::ElideRight, room);
    m_name->setText(text);
    m_name->setToolTip(text == m_fullName ? QString() : m_fullName);
}

void SingerTitleButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitName();
}

void SingerTitleButton::setExpand(bool isExpand)
{
    // Stored before the signal, so that a slot which asks isExpand() gets the new state.
    m_isExpand = isExpand;
    emit expandStateChanged(isExpand);
    m_triangle->setPixmap(QIcon(isExpand ? kExpandIcon : kFoldIcon).pixmap(kTriangleSize));
    update();
}

void SingerTitleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_isExpand ? kExpandedBackground : kFoldedBackground);
    painter.fillRect(QRect(0, height() - 1, width(), 1), kBottomLine);
}

void SingerTitleButton::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this widget receive the matching release, where the colour is
    // restored and the fold state flips.
    m_name->setStyleSheet(kNamePressedStyle);
    event->accept();
}

void SingerTitleButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_name->setStyleSheet(kNameStyle);
    event->accept();
    setExpand(!m_isExpand);
}
