/*
 * Builds a menu row by hand: an outer widget holds one inner widget, which lays out a check mark
 * or an equally wide gap, then picture and text. Hover, leave, release and setBorderRadius all
 * write the inner widget's style sheet, and each write replaces the whole sheet, so the last one
 * decides the look. A mouse release emits toolSelected. The spacer changes owner as the mark comes
 * and goes, and the destructor depends on that record.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"

#include <algorithm>

#include <QEnterEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QStyle/QStyleHelper.h"

namespace {
// The selector is the inner widget's object name, so the color does not spread to the labels
// inside it. Renaming the object needs the same change in each of these sheets.
const QString kRowIdle = QStringLiteral(
    "#PitchBrushMenuItemWidgetMainWid{background-color: rgba(26, 27, 31, 1);}");
const QString kRowHover = QStringLiteral(
    "#PitchBrushMenuItemWidgetMainWid{background-color: rgba(144, 135, 246, 1);}");
constexpr int kMinTextWidth = 38;
// Left of the text stand 4 of margin, 20 of mark or gap, 32 of picture and 4 of gap, 60 in all, so
// 80 leaves 20 on the right.
constexpr int kRowExtraWidth = 80;
constexpr int kRowHeight = 34;
} // namespace

// The widgets and layouts belong to Qt's parent tree, so this struct merely points at them. The
// struct itself and a spacer taken out of the layout are freed by the destructor.
struct PitchBrushMenuItemWidget::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *PitchBrushMenuItemWidgetMainWid = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *checkLabel = nullptr;
    // Stands where the check mark would be, so marked and unmarked rows align their icons.
    QSpacerItem *checkSpacer = nullptr;
    // The spacer is ours while it is out of the layout.
    bool checkSpacerOwned = false;
    QLabel *imgLabel = nullptr;
    QLabel *textLabel = nullptr;
};

PitchBrushMenuItemWidget::PitchBrushMenuItemWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("PitchBrushMenuItemWidget"));
    resize(280, 239);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->PitchBrushMenuItemWidgetMainWid = new QWidget(this);
    ui->PitchBrushMenuItemWidgetMainWid->setObjectName(
        QStringLiteral("PitchBrushMenuItemWidgetMainWid"));
    ui->verticalLayout->addWidget(ui->PitchBrushMenuItemWidgetMainWid);

    ui->horizontalLayout = new QHBoxLayout(ui->PitchBrushMenuItemWidgetMainWid);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(4, 0, 0, 0);

    ui->checkLabel = new QLabel(ui->PitchBrushMenuItemWidgetMainWid);
    ui->checkLabel->setObjectName(QStringLiteral("checkLabel"));
    ui->checkLabel->setFixedSize(20, 20);
    ui->checkLabel->setStyleSheet(QStringLiteral(
        "#checkLabel{image: "
        "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/check_label_white.svg);}"));
    ui->horizontalLayout->addWidget(ui->checkLabel);

    ui->checkSpacer = new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // addItem hands the spacer to the layout, which will delete it as long as it stays in there.
    ui->horizontalLayout->addItem(ui->checkSpacer);

    ui->imgLabel = new QLabel(ui->PitchBrushMenuItemWidgetMainWid);
    ui->imgLabel->setObjectName(QStringLiteral("imgLabel"));
    ui->imgLabel->setFixedSize(32, 32);
    ui->imgLabel->setStyleSheet(QStringLiteral(
        "#imgLabel{image: "
        "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/pitch_pen_white.svg);}"));
    ui->horizontalLayout->addWidget(ui->imgLabel);

    ui->horizontalLayout->addItem(new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    ui->textLabel = new QLabel(ui->PitchBrushMenuItemWidgetMainWid);
    ui->textLabel->setObjectName(QStringLiteral("textLabel"));
    ui->textLabel->setStyleSheet(QStringLiteral("#textLabel{color: #FFFFFF; font-weight: 400; "
                                                "font-size: 13px; line-height: 16px;}"));
    ui->textLabel->setText(tr("画笔"));
    ui->horizontalLayout->addWidget(ui->textLabel);

    // Takes up the spare width, which keeps mark, picture and text at the left when the row is
    // wider than its hint.
    ui->horizontalLayout->addItem(
        new QSpacerItem(380, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    setAttribute(Qt::WA_TranslucentBackground);
    // The starting state is unmarked: label hidden, spacer in the layout, checkSpacerOwned false.
    // setChecked relies on these three agreeing.
    ui->checkLabel->hide();
    ui->PitchBrushMenuItemWidgetMainWid->setStyleSheet(kRowIdle);
}

PitchBrushMenuItemWidget::~PitchBrushMenuItemWidget()
{
    // A spacer is no QObject and has no parent to free it. While it is in the layout, the layout
    // deletes it, and deleting it here as well would free it twice.
    if (ui->checkSpacerOwned)
        delete ui->checkSpacer;
    delete ui;
}

void PitchBrushMenuItemWidget::setText(const QString &text)
{
    ui->textLabel->setText(text);
    ui->textLabel->adjustSize();
}

QString PitchBrushMenuItemWidget::text() const
{
    return ui->textLabel->text();
}

// The argument goes in as the value of the image property, so it has to be a complete style sheet
// value such as url(:/path.svg), not a bare path.
void PitchBrushMenuItemWidget::setImage(const QString &img)
{
    m_img = img;
    ui->imgLabel->setStyleSheet(QStringLiteral("#imgLabel{image: %1;}").arg(m_img));
    QStyleHelper::updateStyle(this, ui->imgLabel);
}

// Marking removes the spacer from the layout and unmarking puts it back, while the label stays in
// the layout and is merely shown or hidden. Repeating a call changes nothing: when marked twice,
// the second call gets index -1 and enters neither branch.
void PitchBrushMenuItemWidget::setChecked(bool marked)
{
    ui->checkLabel->setVisible(marked);
    auto *layout = qobject_cast<QHBoxLayout *>(ui->PitchBrushMenuItemWidgetMainWid->layout());
    if (!layout) {
        QOV_LOG_WARN << "err: nullptr. LAYOUT;";
        return;
    }
    // The mark takes the spacer's place, so the icon keeps its x either way.
    const int index = ui->checkSpacerOwned ? -1 : layout->indexOf(ui->checkSpacer);
    if (marked && index >= 0) {
        // removeItem does not delete the item, so from here on the row has to free it or give it
        // back.
        layout->removeItem(ui->checkSpacer);
        ui->checkSpacerOwned = true;
    } else if (!marked && index < 0) {
        // The spacer started at index 1, behind the label, and comes back at 0. The order of the
        // two does not matter, since a hidden label takes no room.
        layout->insertItem(0, ui->checkSpacer);
        ui->checkSpacerOwned = false;
    }
}

bool PitchBrushMenuItemWidget::isChecked() const
{
    // isHidden looks at the label's own flag. isVisible would also be false for a marked row whose
    // menu is not on screen.
    return !ui->checkLabel->isHidden();
}

// The text is placed between the braces of the rule, so it takes whole declarations, for example
// border-radius: 4px; and may hold several.
void PitchBrushMenuItemWidget::setBorderRadius(const QString &declarations)
{
    ui->PitchBrushMenuItemWidgetMainWid->setStyleSheet(
        QStringLiteral("#PitchBrushMenuItemWidgetMainWid{%1}").arg(declarations));
    QStyleHelper::updateStyle(this, ui->PitchBrushMenuItemWidgetMainWid);
}

// Measures the text rather than the laid-out label. A text 30 wide is raised to 38 and gives 118
// by 34; one 60 wide gives 140 by 34.
QSize PitchBrushMenuItemWidget::sizeHint() const
{
    const QFontMetrics fm(ui->textLabel->font());
    const int textWidth = fm.boundingRect(ui->textLabel->text()).width();
    return QSize(std::max(textWidth, kMinTextWidth) + kRowExtraWidth, kRowHeight);
}

void PitchBrushMenuItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Choosing closes the menu, which may delete this row.
    const QPointer<PitchBrushMenuItemWidget> self(this);
    emit toolSelected();
    // With directly connected slots the menu's reaction has already run inside the emit, so
    // members may be touched only after this check.
    if (!self)
        return;
    // Restores the idle color without waiting for a leave event.
    ui->PitchBrushMenuItemWidgetMainWid->setStyleSheet(kRowIdle);
    QStyleHelper::updateStyle(this, ui->PitchBrushMenuItemWidgetMainWid);
}

void PitchBrushMenuItemWidget::enterEvent(QEnterEvent *event)
{
    ui->PitchBrushMenuItemWidgetMainWid->setStyleSheet(kRowHover);
    QStyleHelper::updateStyle(this, ui->PitchBrushMenuItemWidgetMainWid);
    QWidget::enterEvent(event);
}

void PitchBrushMenuItemWidget::leaveEvent(QEvent *event)
{
    ui->PitchBrushMenuItemWidgetMainWid->setStyleSheet(kRowIdle);
    QStyleHelper::updateStyle(this, ui->PitchBrushMenuItemWidgetMainWid);
    QWidget::leaveEvent(event);
}
