/*
 * Shows the current grid setting as a value, a unit and a small triangle, and asks for a menu on a
 * mouse release. m_open records that the menu is up: it picks the cell and triangle look, turns
 * hover painting off and blocks further requests. The release sets it and emits spbWidgetClicked;
 * nothing in this class clears it, so whoever shows the menu has to call
 * setSegmentPerBeatChecked(false) when it closes. The value is kept in the label itself, not in a
 * member.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {
const QString kCellClosed
    = QStringLiteral("#PTGPMainWidget{background-color: rgba(41, 44, 50, 1);}");
const QString kCellOpen = QStringLiteral("#PTGPMainWidget{background-color: rgba(32, 34, 38, 1);}");
const QString kCellHover
    = QStringLiteral("#PTGPMainWidget{background-color: rgba(32, 34, 38, 0.5);}");
const QString kTriTemplate = QStringLiteral(
    "#spbLittleTriLabel{image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1.svg);}");
} // namespace

struct PatternToolSpbControl::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *PTGPMainWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *spbValueLabel = nullptr;
    QLabel *spbUnitLabel = nullptr;
    QLabel *spbLittleTriLabel = nullptr;
};

PatternToolSpbControl::PatternToolSpbControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("PatternToolSpbControl"));
    setWindowTitle(QStringLiteral("Form"));
    resize(183, 84);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->PTGPMainWidget = new QWidget(this);
    ui->PTGPMainWidget->setObjectName(QStringLiteral("PTGPMainWidget"));
    ui->PTGPMainWidget->setStyleSheet(kCellClosed);
    ui->verticalLayout->addWidget(ui->PTGPMainWidget);

    ui->horizontalLayout = new QHBoxLayout(ui->PTGPMainWidget);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui->horizontalLayout->addItem(
        new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui->spbValueLabel = new QLabel(ui->PTGPMainWidget);
    ui->spbValueLabel->setObjectName(QStringLiteral("spbValueLabel"));
    // A fixed width with right alignment keeps the value's end next to the unit, so a new value of
    // another length does not move the unit. The language switch below adjusts this width.
    ui->spbValueLabel->setFixedWidth(45);
    ui->spbValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->spbValueLabel->setStyleSheet(QStringLiteral(
        "#spbValueLabel{color: #FFFFFF; font-weight: 400; font-size: 11px; line-height: 15px;}"));
    ui->spbValueLabel->setText(tr("标准"));
    ui->horizontalLayout->addWidget(ui->spbValueLabel);

    ui->horizontalLayout->addItem(new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    ui->spbUnitLabel = new QLabel(ui->PTGPMainWidget);
    ui->spbUnitLabel->setObjectName(QStringLiteral("spbUnitLabel"));
    ui->spbUnitLabel->setAlignment(Qt::AlignCenter);
    ui->spbUnitLabel->setStyleSheet(
        QStringLiteral("#spbUnitLabel{color: rgba(255, 255, 255, 0.5); font-weight: 400; "
                       "font-size: 11px; line-height: 15px;}"));
    ui->spbUnitLabel->setText(tr("格/拍"));
    ui->horizontalLayout->addWidget(ui->spbUnitLabel);

    ui->horizontalLayout->addItem(new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    ui->spbLittleTriLabel = new QLabel(ui->PTGPMainWidget);
    ui->spbLittleTriLabel->setObjectName(QStringLiteral("spbLittleTriLabel"));
    ui->spbLittleTriLabel->setFixedSize(6, 5);
    ui->spbLittleTriLabel->setAlignment(Qt::AlignCenter);
    ui->spbLittleTriLabel->setStyleSheet(kTriTemplate.arg(QStringLiteral("little_tri_gray")));
    ui->horizontalLayout->addWidget(ui->spbLittleTriLabel);

    ui->horizontalLayout->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // The casts give the braced list one element type; a mix of QWidget * and QLabel * would not
    // deduce. With tracking on, these widgets get move events with no button held.
    for (QWidget *w : {ui->PTGPMainWidget, static_cast<QWidget *>(ui->spbValueLabel),
             static_cast<QWidget *>(ui->spbUnitLabel),
             static_cast<QWidget *>(ui->spbLittleTriLabel)})
        w->setMouseTracking(true);

    // The value words differ in length per interface language ("标准", "Normal", ...).
    if (const SettingsPlugin *settings = SettingsPlugin::instance()) {
        // 45 is the width set above. Chinese narrows it to 32, English widens it to 48, and
        // Japanese keeps 45, as does a null settings instance. The language is read once here, so
        // a later change does not resize the label.
        switch (settings->general()->interfaceLanguage()) {
        case InterfaceLanguageNS::InterfaceLanguage::Chinese:
            ui->spbValueLabel->setFixedWidth(32);
            break;
        case InterfaceLanguageNS::InterfaceLanguage::English:
            ui->spbValueLabel->setFixedWidth(48);
            break;
        case InterfaceLanguageNS::InterfaceLanguage::Japanese:
            break;
        }
    }

    makeToolTip();
}

PatternToolSpbControl::~PatternToolSpbControl()
{
    delete ui;
}

void PatternToolSpbControl::setSegmentPerBeatValue(const QString &value)
{
    ui->spbValueLabel->setText(value);
}

// Returns the displayed text, so before the first setSegmentPerBeatValue call this is the
// translated "标准".
QString PatternToolSpbControl::getSegmentPerBeatValue() const
{
    return ui->spbValueLabel->text();
}

void PatternToolSpbControl::setSegmentPerBeatChecked(bool open)
{
    m_open = open;
    applyCellStyle(open ? kCellOpen : kCellClosed);
    ui->spbLittleTriLabel->setStyleSheet(kTriTemplate.arg(
        open ? QStringLiteral("little_tri_white") : QStringLiteral("little_tri_gray")));
    QStyleHelper::updateStyle(this, ui->spbLittleTriLabel);
}

void PatternToolSpbControl::makeToolTip()
{
    if (m_toolTipper)
        return;
    m_toolTipper = new CommonToolTipper(
        this, CommonToolTip::Delayed, CommonToolTip::Above, tr("点击设定钢琴窗网格的精度"), {});
}

// Replaces the cell's whole style sheet, so each constant must be a complete rule. The labels have
// sheets of their own and keep them.
void PatternToolSpbControl::applyCellStyle(const QString &style)
{
    ui->PTGPMainWidget->setStyleSheet(style);
    QStyleHelper::updateStyle(this, ui->PTGPMainWidget);
}

void PatternToolSpbControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // The open menu closes itself; a second request would stack another one.
    if (m_open)
        return;
    // Must come before the signal. With the two lines swapped, a slot that runs the menu to its
    // end and passes false would have that overwritten by true, and the control would stay open.
    setSegmentPerBeatChecked(true);
    emit spbWidgetClicked();
}

void PatternToolSpbControl::enterEvent(QEnterEvent *event)
{
    if (!m_open)
        applyCellStyle(kCellHover);
    QWidget::enterEvent(event);
}

// While the menu is open the cell keeps kCellOpen when the pointer moves off the control.
void PatternToolSpbControl::leaveEvent(QEvent *event)
{
    if (!m_open)
        applyCellStyle(kCellClosed);
    QWidget::leaveEvent(event);
}
