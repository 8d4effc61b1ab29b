/*
 * Lays out a framed row with a search icon and a line edit, and styles both. It does no searching:
 * the line edit is handed out through searchEdit, and its user connects to its signals and reads
 * its text.
 */
#include "Feature/Create/Assemble/Singer/Library/List/FilterArea/SingerLibListSearchBar.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include "Base/UIKit/LineEdit/BaseLineEdit.h"

namespace {

const QString kSearchIcon
    = QStringLiteral(":/res/Feature/Create/Assemble/Singer/Library/search_icon.svg");
const QString kClearIcon
    = QStringLiteral(":/res/Feature/Create/Assemble/Singer/Library/search_edit_clear.svg");
const QSize kIconSize(20, 20);

} // namespace

SingerLibListSearchBar::SingerLibListSearchBar(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass paints no style sheet background unless this attribute is set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("SingerLibListSearchBar{background-color: transparent;}"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("searchFrame"));
    frame->setFixedHeight(32);
    // The selector names the frame alone, so the bottom border isn't repeated on the icon label,
    // which is a QFrame too.
    frame->setStyleSheet(QStringLiteral(
        "#searchFrame{background-color: #202226;border: none;border-bottom: 1px solid #343740;}"));
    layout->addWidget(frame);

    auto *frameLayout = new QHBoxLayout(frame);
    frameLayout->setSpacing(4);
    frameLayout->setContentsMargins(8, 0, 8, 0);

    auto *icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("iconLabel"));
    icon->setFixedSize(kIconSize);
    icon->setPixmap(QIcon(kSearchIcon).pixmap(kIconSize));
    frameLayout->addWidget(icon);

    m_searchEdit = new BaseLineEdit(frame);
    m_searchEdit->setObjectName(QStringLiteral("searchLineEdit"));
    m_searchEdit->setMinimumHeight(24);
    // Focus comes by click only, so tabbing through the window passes the edit by.
    m_searchEdit->setFocusPolicy(Qt::ClickFocus);
    m_searchEdit->setStyleSheet(QStringLiteral(
        "#searchLineEdit{border: none;background-color: rgb(32, 34, 38);"
        "color: rgba(255, 255, 255, 153);selection-background-color: rgb(255, 255, 255);"
        "selection-color: rgb(0, 0, 0);}"));
    m_searchEdit->setPlaceholderText(tr("搜索歌手"));
    // Enabling the button is what adds the clear action, so this must come before the actions are
    // read, or the loop finds nothing to give the icon to.
    m_searchEdit->setClearButtonEnabled(true);
    // The built-in clear action is the only action a fresh line edit carries.
    const QList<QAction *> actions = m_searchEdit->actions();
    for (QAction *action : actions)
        action->setIcon(QIcon(kClearIcon));
    frameLayout->addWidget(m_searchEdit);
}
