/*
 * Draws a toolbar cell with an indicator icon and a word, both chosen from one flag, m_fold, and
 * turns left clicks into flips of that flag. A press paints the icon and word white; the release
 * puts the idle look back and, if it ends a left click inside the control, calls setFold and then
 * emits foldWidClicked. Enter and leave events swap just the cell's background. The style sheets
 * select by object name, so a name and its selector must change together.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"

namespace {
const QString kCellTemplate = QStringLiteral("#PTFoldWMainWidget{background-color: %1;}");
// %1 is the icon's base name: "fold_gray" gives .../Toolbar/fold_gray.svg. The names used are fold
// and unfold, each with _gray for idle and _white for pressed.
const QString kIndicatorTemplate = QStringLiteral(
    "#indicatorLabel{image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/%1.svg);}");
const QString kWordIdle = QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 0.5);}");
const QString kWordPressed = QStringLiteral("#wordLabel{color: rgba(255, 255, 255, 1);}");
} // namespace

// Plain pointers into the widget tree. The widgets and layouts belong to their Qt parents, so
// deleting this struct frees only the pointers.
struct PatternToolFoldControl::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *PTFoldWMainWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *indicatorLabel = nullptr;
    QLabel *wordLabel = nullptr;
};

PatternToolFoldControl::PatternToolFoldControl(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("PatternToolFoldControl"));
    resize(208, 208);
    setStyleSheet(QStringLiteral("#wordLabel{font-weight: 400; font-size: 11px; line-height: "
                                 "15px; color: rgba(255, 255, 255, 0.5);}"));

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->PTFoldWMainWidget = new QWidget(this);
    ui->PTFoldWMainWidget->setObjectName(QStringLiteral("PTFoldWMainWidget"));
    ui->PTFoldWMainWidget->setStyleSheet(kCellTemplate.arg(m_normalColor));
    ui->verticalLayout->addWidget(ui->PTFoldWMainWidget);

    ui->horizontalLayout = new QHBoxLayout(ui->PTFoldWMainWidget);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(0, 0, 0, 0);
    ui->horizontalLayout->addItem(
        new QSpacerItem(81, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui->indicatorLabel = new QLabel(ui->PTFoldWMainWidget);
    ui->indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    ui->indicatorLabel->setFixedSize(8, 10);
    ui->indicatorLabel->setAlignment(Qt::AlignCenter);
    ui->indicatorLabel->setStyleSheet(kIndicatorTemplate.arg(QStringLiteral("fold_gray")));
    ui->horizontalLayout->addWidget(ui->indicatorLabel);

    ui->horizontalLayout->addItem(new QSpacerItem(6, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    ui->wordLabel = new QLabel(ui->PTFoldWMainWidget);
    ui->wordLabel->setObjectName(QStringLiteral("wordLabel"));
    ui->wordLabel->setAlignment(Qt::AlignCenter);
    // Word and icon match m_fold's starting value, true, so no setFold call is needed at
    // construction.
    ui->wordLabel->setText(tr("收起"));
    ui->horizontalLayout->addWidget(ui->wordLabel);

    ui->horizontalLayout->addItem(
        new QSpacerItem(80, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    makeToolTip();
}

PatternToolFoldControl::~PatternToolFoldControl()
{
    delete ui;
}

// Repaints even when the value is unchanged; mouseReleaseEvent relies on that to drop the pressed
// look. Emits nothing, so a call from outside is not mistaken for a click.
void PatternToolFoldControl::setFold(bool fold)
{
    m_fold = fold;
    ui->wordLabel->setText(fold ? tr("收起") : tr("展开"));
    ui->indicatorLabel->setStyleSheet(
        kIndicatorTemplate.arg(fold ? QStringLiteral("fold_gray") : QStringLiteral("unfold_gray")));
    QStyleHelper::updateStyle(this, ui->indicatorLabel);
    if (m_toolTipper)
        m_toolTipper->setMainText(fold ? tr("收起编辑窗") : tr("展开编辑窗"));
}

// Creates the tool tip on the first call; later calls refresh its text, so calling again does not
// add a second one.
void PatternToolFoldControl::makeToolTip()
{
    const QString mainText = m_fold ? tr("收起编辑窗") : tr("展开编辑窗");
    if (m_toolTipper) {
        m_toolTipper->setMainText(mainText);
        return;
    }
    m_toolTipper = new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Above,
        mainText, QKeySequence(Qt::SHIFT | Qt::Key_Tab).toString(QKeySequence::NativeText));
}

// Takes effect at once, even under a hovering pointer, whereas setHoverColor waits for the next
// enterEvent.
void PatternToolFoldControl::setNormalColor(const QString &colour)
{
    m_normalColor = colour;
    applyCellColour(m_normalColor);
}

void PatternToolFoldControl::setHoverColor(const QString &colour)
{
    m_hoverColor = colour;
}

void PatternToolFoldControl::applyCellColour(const QString &colour)
{
    ui->PTFoldWMainWidget->setStyleSheet(kCellTemplate.arg(colour));
    QStyleHelper::updateStyle(this, ui->PTFoldWMainWidget);
}

void PatternToolFoldControl::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // Only a press that can become a click looks pressed.
    if (event->button() != Qt::LeftButton)
        return;
    ui->wordLabel->setStyleSheet(kWordPressed);
    ui->indicatorLabel->setStyleSheet(kIndicatorTemplate.arg(
        m_fold ? QStringLiteral("fold_white") : QStringLiteral("unfold_white")));
    QStyleHelper::updateStyle(this, ui->wordLabel);
    QStyleHelper::updateStyle(this, ui->indicatorLabel);
}

// Any button's release restores the idle word and background first. The cell goes to the normal
// colour even with the pointer still inside, and the hover colour returns on the next enter.
void PatternToolFoldControl::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    ui->wordLabel->setStyleSheet(kWordIdle);
    QStyleHelper::updateStyle(this, ui->wordLabel);
    applyCellColour(m_normalColor);
    // Letting go off the control backs out of the click, as with the kit's buttons.
    const bool click = event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    // rect() runs from 0 to size minus 1: at a width of 208, x = 207 still clicks and x = 208 does
    // not.
    if (!click) {
        setFold(m_fold); // drops the pressed (white) indicator
        return;
    }
    // Flips before emitting, so a slot that reads isFold() gets the new state.
    setFold(!m_fold);
    emit foldWidClicked();
}

void PatternToolFoldControl::enterEvent(QEnterEvent *event)
{
    applyCellColour(m_hoverColor);
    QWidget::enterEvent(event);
}

void PatternToolFoldControl::leaveEvent(QEvent *event)
{
    applyCellColour(m_normalColor);
    QWidget::leaveEvent(event);
}
