/*
 * Draws a small button with a language label and a corner arrow, and opens a popup menu of
 * languages on a left click. The owner hands in the label text, the current languages and the
 * disabled ones; both lists are only stored, then read when the next menu is built, so an open
 * menu does not pick up later changes. A choice made in the menu content arrives as langSelected,
 * leaves as langChanged together with the stored isNoteLang flag, and then the menu is closed. The
 * look follows the dynamic property "st", written by hover and by the menu opening and closing,
 * with m_menuOpen keeping hover from overwriting the open look.
 */
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangMenuWidget.h"

// These pointers do not own anything: the widgets and layouts are created under a Qt parent that
// deletes them, so destroying Ui frees only the struct itself.
struct ToolBarNoteLangWidget::Ui
{
    QVBoxLayout *verticalLayout_2 = nullptr;
    QWidget *tbnlMainWidget = nullptr;
    QVBoxLayout *verticalLayout_3 = nullptr;
    QLabel *langLabel = nullptr;
    QFrame *frame = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    QWidget *bottomWidget = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLabel *indicatorLabel = nullptr;
};

namespace {

// The menu opens this far below the button's bottom row, or this far above its top edge.
constexpr int kMenuGapBelow = 4;
constexpr int kMenuGapAbove = 5;
// The kit menu's own padding above and below its content.
constexpr int kMenuPaddingHeight = 12;

// The selectors depend on the object names set in the constructor and on the "st" property; a
// renamed widget silently loses its rule. An empty "st" matches just the plain rule. The hover
// colour is the checked colour with alpha 0x80, 128 of 255, so about half transparent.
const char *const kStyle =
    "#tbnlMainWidget{background-color: transparent;}"
    "#tbnlMainWidget[st=\"enter\"]{background-color: #80202226;}"
    "#tbnlMainWidget[st=\"checked\"]{background-color: #202226;}"
    "#langLabel{font-weight: 600; font-size: 11px; line-height: 15px; color: #FFFFFF;"
    " background: transparent; border: none;}"
    "#indicatorLabel{"
    "image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_indicator_gray.svg);}"
    "#indicatorLabel[st=\"checked\"]{"
    "image: url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/menu_indicator_white.svg);}";

// Qt does not look at property selectors again when a dynamic property changes, so the style has
// to be refreshed after each write or the old look would stay on screen.
void setState(QWidget *owner, QWidget *target, const char *state)
{
    target->setProperty("st", QString::fromLatin1(state));
    QStyleHelper::updateStyle(owner, target);
}

} // namespace

ToolBarNoteLangWidget::ToolBarNoteLangWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui>())
{
    setObjectName(QStringLiteral("ToolBarNoteLangWidget"));
    setWindowTitle(QString());
    resize(83, 183);

    ui->verticalLayout_2 = new QVBoxLayout(this);
    ui->verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    ui->verticalLayout_2->setSpacing(0);
    ui->verticalLayout_2->setContentsMargins(0, 0, 0, 0);

    ui->tbnlMainWidget = new QWidget(this);
    ui->tbnlMainWidget->setObjectName(QStringLiteral("tbnlMainWidget"));
    ui->tbnlMainWidget->setAttribute(Qt::WA_StyledBackground);
    ui->tbnlMainWidget->setProperty("st", QString());
    ui->verticalLayout_2->addWidget(ui->tbnlMainWidget);

    ui->verticalLayout_3 = new QVBoxLayout(ui->tbnlMainWidget);
    ui->verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    ui->verticalLayout_3->setSpacing(0);
    ui->verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout_3->addItem(
        new QSpacerItem(20, 25, QSizePolicy::Minimum, QSizePolicy::Expanding));

    ui->langLabel = new QLabel(QStringLiteral("ZH"), ui->tbnlMainWidget);
    ui->langLabel->setObjectName(QStringLiteral("langLabel"));
    ui->langLabel->setAlignment(Qt::AlignCenter);
    ui->verticalLayout_3->addWidget(ui->langLabel);

    ui->frame = new QFrame(ui->tbnlMainWidget);
    ui->frame->setObjectName(QStringLiteral("frame"));
    ui->frame->setFrameShape(QFrame::NoFrame);
    ui->frame->setFrameShadow(QFrame::Plain);
    ui->verticalLayout = new QVBoxLayout(ui->frame);
    ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui->verticalLayout->setSpacing(0);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    ui->verticalLayout->addItem(
        new QSpacerItem(20, 25, QSizePolicy::Minimum, QSizePolicy::Expanding));
    ui->bottomWidget = new QWidget(ui->frame);
    ui->bottomWidget->setObjectName(QStringLiteral("bottomWidget"));
    ui->horizontalLayout = new QHBoxLayout(ui->bottomWidget);
    ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    ui->horizontalLayout->setSpacing(0);
    ui->horizontalLayout->setContentsMargins(0, 0, 2, 2);
    // The expanding spacer takes the spare width and pushes the arrow to the right, where the
    // margins above keep it 2 pixels off the right and bottom edges.
    ui->horizontalLayout->addItem(
        new QSpacerItem(79, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
    ui->indicatorLabel = new QLabel(ui->bottomWidget);
    ui->indicatorLabel->setObjectName(QStringLiteral("indicatorLabel"));
    ui->indicatorLabel->setFixedSize(7, 7);
    ui->indicatorLabel->setProperty("st", QString());
    ui->horizontalLayout->addWidget(ui->indicatorLabel, 0, Qt::AlignVCenter);
    ui->verticalLayout->addWidget(ui->bottomWidget);
    ui->verticalLayout_3->addWidget(ui->frame);

    // The spacer, the label and the frame get equal stretch, which keeps the label around the
    // middle while the arrow sits at the bottom of the last part.
    ui->verticalLayout_3->setStretch(0, 1);
    ui->verticalLayout_3->setStretch(1, 1);
    ui->verticalLayout_3->setStretch(2, 1);

    setStyleSheet(QString::fromLatin1(kStyle));
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    new CommonToolTipper(this, CommonToolTip::Instant, CommonToolTip::Above, tr("音符语言"),
                         QString());
}

ToolBarNoteLangWidget::~ToolBarNoteLangWidget() = default;

void ToolBarNoteLangWidget::setLangLabel(const QString &text)
{
    ui->langLabel->setText(text);
}

QString ToolBarNoteLangWidget::langLabel() const
{
    return ui->langLabel->text();
}

// The flag travels with the list: it picks the menu title and is handed back in langChanged, so
// the receiver can tell a choice for notes from a choice of the default.
void ToolBarNoteLangWidget::setCurrLangsList(QList<LanguageNS::Language> langs, bool isNoteLang)
{
    m_currLangs = langs;
    m_isNoteLang = isNoteLang;
}

void ToolBarNoteLangWidget::setDisabledLangsList(QList<LanguageNS::Language> langs)
{
    m_disabledLangs = langs;
}

QMenu *ToolBarNoteLangWidget::langMenu() const
{
    return m_menu;
}

ToolBarNoteLangMenuWidget *ToolBarNoteLangWidget::langMenuContent() const
{
    return m_menuContent;
}

// Closing also wipes a hover look, even if the pointer is still on the button; it returns with the
// next enterEvent.
void ToolBarNoteLangWidget::setOpenLook(bool open)
{
    const char *state = open ? "checked" : "";
    setState(this, ui->tbnlMainWidget, state);
    setState(this, ui->indicatorLabel, state);
}

void ToolBarNoteLangWidget::showLangMenu()
{
    auto *menu = new CommonMenu();
    menu->setNoReplayForWidget(this);

    auto *action = new QWidgetAction(menu);
    auto *content = new ToolBarNoteLangMenuWidget();
    content->setCurrentLangs(m_currLangs);
    content->setDisabledLangs(m_disabledLangs);
    content->setTitleLabelText(m_isNoteLang ? tr("设定所选音符的语言：")
                                            : tr("设定创建音符的默认语言："));

    // Connected before popup(), which emits aboutToShow; a later connection would miss it, and the
    // button would neither look open nor report isMenuOpen().
    connect(menu, &QMenu::aboutToShow, this, [this]() {
        m_menuOpen = true;
        setOpenLook(true);
    });
    connect(menu, &QMenu::aboutToHide, this, [this]() {
        m_menuOpen = false;
        setOpenLook(false);
    });
    connect(content, &ToolBarNoteLangMenuWidget::langSelected, this,
            [this, action, menu](LanguageNS::Language lang) {
                // Sent while the menu is still open. The flag is read at the moment of the choice,
                // not when the menu was built.
                emit langChanged(lang, m_isNoteLang);
                action->trigger();
                // A widget action's trigger alone leaves the menu open.
                menu->close();
            });

    // The action takes ownership of the content and is itself a child of the menu, so deleting the
    // menu deletes all three.
    action->setDefaultWidget(content);
    menu->addAction(action);

    // The size must be fixed before popup(), because the position is worked out from menu->size().
    // A content hint of 160 by 200 gives a menu of 160 by 212.
    const QSize contentHint = content->sizeHint();
    menu->setFixedSize(contentHint.width(), contentHint.height() + kMenuPaddingHeight);
    // Held as QPointers, so both getters turn null by themselves once the menu and its content are
    // deleted.
    m_menu = menu;
    m_menuContent = content;
    menu->popup(CommonMenu::popupPosBelowOrAbove(this, menu->size(), kMenuGapBelow, kMenuGapAbove));
}

// Qt delivers the release to where the press happened even if the pointer has since left, so the
// position is tested: dragging off the button before letting go cancels the click.
void ToolBarNoteLangWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool inside = pos.x() >= 0 && pos.x() <= width() && pos.y() >= 0 && pos.y() <= height();
    if (event->button() == Qt::LeftButton && inside)
        showLangMenu();
}

void ToolBarNoteLangWidget::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The open look outlasts whatever the pointer does until the menu hides.
    if (!m_menuOpen)
        setState(this, ui->tbnlMainWidget, "enter");
}

// Undoes only the hover look of the background; the arrow is left alone because hovering does not
// change it.
void ToolBarNoteLangWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_menuOpen)
        setState(this, ui->tbnlMainWidget, "");
}
