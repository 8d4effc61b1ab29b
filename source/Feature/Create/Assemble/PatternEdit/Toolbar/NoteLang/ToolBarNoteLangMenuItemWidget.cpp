/*
 * Draws one menu row, a tick and a text, and reports its language when clicked. Looks are driven
 * by a dynamic property, "st", which the style sheet matches: "enter" lights the background and
 * "disabled" greys the tick and the text, while an empty value means the normal look. Hover and
 * click both consult m_disabled, so a disabled row neither lights up nor emits. Clicking does not
 * tick the row; ticks come from setItemChecked alone.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuItemWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "Base/Core/QStyle/QStyleHelper.h"

struct ToolBarNoteLangMenuItemWidget::Ui
{
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *tbnlmiMainWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QLabel *checkLabel = nullptr;
    QLabel *textLabel = nullptr;
};

namespace {

const char *const kStyle =
    "#tbnlmiMainWidget{background-color: transparent;}"
    "#tbnlmiMainWidget[st=\"enter\"]{background-color: #9087F6;}"
    "#textLabel{font-weight: 400; font-size: 11px; line-height: 13px; color: #FFFFFF;}"
    "#textLabel[st=\"disabled\"]{font-weight: 400; font-size: 11px; line-height: 13px;"
    " color: #4DFFFFFF;}"
    "#checkLabel{image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_check_white.svg);}"
    "#checkLabel[st=\"disabled\"]{"
    "image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_check_gray.svg);}";

// Setting a dynamic property does not make Qt evaluate the [st=...] selectors again, so the target
// is restyled right after.
void setState(QWidget *owner, QWidget *target, const char *state)
{
    target->setProperty("st", QString::fromLatin1(state));
    QStyleHelper::updateStyle(owner, target);
}

} // namespace

ToolBarNoteLangMenuItemWidget::ToolBarNoteLangMenuItemWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    setObjectName(QStringLiteral("ToolBarNoteLangMenuItemWidget"));
    setWindowTitle(QString());
    resize(182, 34);
    // The menu's sizeHint counts 34 per row through its own kRowHeight, so the two numbers must
    // stay equal.
    setFixedHeight(34);

    ui->verticalLayout = new QVBoxLayout(this);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui->tbnlmiMainWidget = new QWidget(this);
    ui->tbnlmiMainWidget->setObjectName(QStringLiteral("tbnlmiMainWidget"));
    ui->tbnlmiMainWidget->setAttribute(Qt::WA_StyledBackground);
    ui->tbnlmiMainWidget->setProperty("st", QString());
    ui->verticalLayout->addWidget(ui->tbnlmiMainWidget);

    ui->horizontalLayout = new QHBoxLayout(ui->tbnlmiMainWidget);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(4);
    ui->horizontalLayout->setContentsMargins(4, 0, 0, 0);

    ui->frame = new QFrame(ui->tbnlmiMainWidget);
    ui->frame->setObjectName(QStringLiteral("frame"));
    // The frame holds its 20 pixels even when the tick inside is hidden, so ticked and unticked
    // rows start their text at the same x: 4 margin + 20 frame + 4 spacing = 28.
    ui->frame->setFixedSize(20, 20);
    ui->frame->setFrameShape(QFrame::NoFrame);
    ui->frame->setFrameShadow(QFrame::Plain);
    ui->verticalLayout_2 = new QVBoxLayout(ui->frame);
    ui->verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui->verticalLayout_2->setSpacing(0);
    ui->verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui->checkLabel = new QLabel(ui->frame);
    ui->checkLabel->setObjectName(QStringLiteral("checkLabel"));
    ui->checkLabel->setFixedSize(20, 20);
    ui->checkLabel->setProperty("st", QString());
    ui->verticalLayout_2->addWidget(ui->checkLabel);
    ui->horizontalLayout->addWidget(ui->frame, 0, Qt::AlignVCenter);

    ui->textLabel = new QLabel(QStringLiteral("ZH(English)"), ui->tbnlmiMainWidget);
    ui->textLabel->setObjectName(QStringLiteral("textLabel"));
    ui->textLabel->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    ui->textLabel->setProperty("st", QString());
    ui->horizontalLayout->addWidget(ui->textLabel, 0, Qt::AlignVCenter);

    setStyleSheet(QString::fromLatin1(kStyle));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Hidden explicitly, so showing the row does not reveal it and isItemChecked starts out false.
    ui->checkLabel->hide();
}

ToolBarNoteLangMenuItemWidget::~ToolBarNoteLangMenuItemWidget() = default;

void ToolBarNoteLangMenuItemWidget::setItemText(const QString &text)
{
    ui->textLabel->setText(text);
}

QString ToolBarNoteLangMenuItemWidget::itemText() const
{
    return ui->textLabel->text();
}

void ToolBarNoteLangMenuItemWidget::setItemChecked()
{
    ui->checkLabel->show();
}

// Asks isHidden() and not isVisible(): in a menu that is not on screen yet a ticked row's tick is
// not visible, but it has not been hidden either.
bool ToolBarNoteLangMenuItemWidget::isItemChecked() const
{
    return !ui->checkLabel->isHidden();
}

// Clears the highlight itself because leaveEvent skips the row once the flag is set. The tick is
// restyled even while hidden, so one shown later comes up grey.
void ToolBarNoteLangMenuItemWidget::setItemDisabled()
{
    m_disabled = true;
    // A row disabled under the pointer must not keep its highlight.
    setState(this, ui->tbnlmiMainWidget, "");
    setState(this, ui->checkLabel, "disabled");
    setState(this, ui->textLabel, "disabled");
}

// Qt sends the release to the widget that took the press, so the pointer may have moved off by
// now. That case, other buttons and disabled rows emit nothing.
void ToolBarNoteLangMenuItemWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool inside = pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
    if (!m_disabled && event->button() == Qt::LeftButton && inside)
        emit itemChecked(m_lang);
}

void ToolBarNoteLangMenuItemWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_disabled)
        setState(this, ui->tbnlmiMainWidget, "enter");
}

void ToolBarNoteLangMenuItemWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_disabled)
        setState(this, ui->tbnlmiMainWidget, "");
}
