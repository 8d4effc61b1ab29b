/*
 * Replaces the stock context menu handling with a restyled menu that is built anew for each
 * request.
 */
#include "Base/UIKit/LineEdit/BaseLineEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "Base/UIKit/Menu/CommonMenu.h"

BaseLineEdit::BaseLineEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

BaseLineEdit::BaseLineEdit(const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
{ }

void BaseLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    if (!menu)
        return;
    CommonMenu::initStyleOnMenu(menu);
    // popup returns at once, so the menu must outlive this call and free itself on closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
