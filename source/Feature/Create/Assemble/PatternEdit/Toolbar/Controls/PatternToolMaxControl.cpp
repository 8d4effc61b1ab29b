/*
 * Shows a toolbar cell whose look follows two things, the m_max flag and whether the pointer is
 * over it. setMaxWidChecked paints the resting look for either state; a left release inside flips
 * the state through it and then emits maxWidClicked. Hovering is painted as a difference on top of
 * that look: when maximised, the icon and word turn into the restore offer, otherwise just the
 * background changes. leaveEvent undoes the same parts that enterEvent touched, so the two must be
 * changed as a pair.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

namespace {
const QString kCellIdle = QStringLiteral("#PTMaxWMainWid{background-color: rgba(41, 44, 50, 1);}");
const QString kCellMax
    = QStringLiteral("#PTMaxWMainWid{background-color: rgba(144, 135, 246, 1);}");
const QString kCellHover
    = QStringLiteral("#PTMaxWMainWid{background-color: rgba(144, 135, 246, 0.5);}");
const QString kArrowTemplate = QStringLiteral(
    "#arrowLabel{image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1.svg);}");
const QString kWordIdle = QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 0.5);}");
const QString kWordMax = QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 1);}");
} // namespace

struct PatternToolMaxControl::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *PTMaxWMainWid = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *arrowLabel = nullptr;
    QLabel *wordLabel = nullptr;
};

PatternToolMaxControl::PatternToolMaxControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("PatternToolMaxControl"));
    resize(64, 44);
    // Sets the idle look for the children. The sheets they get later are set on the children
    // themselves, and Qt lets a widget's own sheet win over its ancestor's.
    setStyleSheet(QStringLiteral(
        "#PTMaxWMainWid{background-color: rgba(41, 44, 50, 1);}\n"
        "#wordLabel{font-weight: 400; font-size: 11px; line-height: 15px; color: rgba(255, "
        "255, 255, 0.5);}"));

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->PTMaxWMainWid = new QWidget(this);
    ui->PTMaxWMainWid->setObjectName(QStringLiteral("PTMaxWMainWid"));
    ui->verticalLayout->addWidget(ui->PTMaxWMainWid);

    ui->horizontalLayout = new QHBoxLayout(ui->PTMaxWMainWid);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui->horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui->arrowLabel = new QLabel(ui->PTMaxWMainWid);
    ui->arrowLabel->setObjectName(QStringLiteral("arrowLabel"));
    ui->arrowLabel->setFixedSize(8, 12);
    ui->arrowLabel->setAlignment(Qt::AlignCenter);
    ui->arrowLabel->setStyleSheet(kArrowTemplate.arg(QStringLiteral("maximum_gray")));
    ui->horizontalLayout->addWidget(ui->arrowLabel);

    ui->horizontalLayout->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    ui->wordLabel = new QLabel(ui->PTMaxWMainWid);
    ui->wordLabel->setObjectName(QStringLiteral("wordLabel"));
    ui->wordLabel->setAlignment(Qt::AlignCenter);
    ui->wordLabel->setText(tr("最大"));
    ui->horizontalLayout->addWidget(ui->wordLabel);

    ui->horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

PatternToolMaxControl::~PatternToolMaxControl()
{
    delete ui;
}

// Sets the full resting look, whichever parts a hover had changed, and emits nothing, so a
// maxWidClicked slot may call it without causing a loop.
void PatternToolMaxControl::setMaxWidChecked(bool max)
{
    m_max = max;
    ui->PTMaxWMainWid->setStyleSheet(max ? kCellMax : kCellIdle);
    ui->arrowLabel->setStyleSheet(
        kArrowTemplate.arg(max ? QStringLiteral("maximum_white") : QStringLiteral("maximum_gray")));
    // The word is the same for both states; it is set again because enterEvent may have left "恢复"
    // in it.
    ui->wordLabel->setText(tr("最大"));
    ui->wordLabel->setStyleSheet(max ? kWordMax : kWordIdle);
    QStyleHelper::updateStyle(this, ui->PTMaxWMainWid);
    QStyleHelper::updateStyle(this, ui->arrowLabel);
    QStyleHelper::updateStyle(this, ui->wordLabel);
}

void PatternToolMaxControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Letting go off the control backs out of the click, as with the kit's buttons.
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The flag changes first, so the signal's argument and isMaxWidChecked() agree. After a click
    // that maximises, the cell shows "最大" in white; "恢复" appears once the pointer leaves and
    // enters again.
    setMaxWidChecked(!m_max);
    emit maxWidClicked(m_max);
}

void PatternToolMaxControl::enterEvent(QEnterEvent *event)
{
    // The word needs no colour change here: setMaxWidChecked(true) has already made it white.
    if (m_max) {
        ui->arrowLabel->setStyleSheet(kArrowTemplate.arg(QStringLiteral("recovery_white")));
        ui->wordLabel->setText(tr("恢复"));
        QStyleHelper::updateStyle(this, ui->arrowLabel);
    } else {
        ui->PTMaxWMainWid->setStyleSheet(kCellHover);
        QStyleHelper::updateStyle(this, ui->PTMaxWMainWid);
    }
    QWidget::enterEvent(event);
}

void PatternToolMaxControl::leaveEvent(QEvent *event)
{
    // If m_max changed while the pointer was inside, this takes the other branch from enterEvent.
    // That still ends in the resting look, as setMaxWidChecked had already reset all three parts.
    if (m_max) {
        ui->arrowLabel->setStyleSheet(kArrowTemplate.arg(QStringLiteral("maximum_white")));
        ui->wordLabel->setText(tr("最大"));
        QStyleHelper::updateStyle(this, ui->arrowLabel);
    } else {
        ui->PTMaxWMainWid->setStyleSheet(kCellIdle);
        QStyleHelper::updateStyle(this, ui->PTMaxWMainWid);
    }
    QWidget::leaveEvent(event);
}
