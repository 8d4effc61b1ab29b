/*
 * Takes QTextEdit's standard menu, styles it and shows it without blocking.
 */
#include "Base/UIKit/TextEdit/CommonTextEdit.h"

#include <QContextMenuEvent>
#include <QMenu>

#include "Base/UIKit/Menu/CommonMenu.h"

CommonTextEdit::CommonTextEdit(QWidget *parent)
    : QTextEdit(parent)
{ }

CommonTextEdit::CommonTextEdit(const QString &text, QWidget *parent)
    : QTextEdit(text, parent)
{ }

void CommonTextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu(event->pos());
    if (!menu)
        return;
    CommonMenu::initStyleOnMenu(menu);
    // popup returns at once and the caller owns the created menu, so the menu has to delete itself
    // when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
