/*
 * Holds the title and style of one dialog button, signals each set, and turns emitClickAction into
 * the actionClicked signal.
 */
#include "Base/UIKit/Dialog/CommonAlertAction.h"

CommonAlertAction::CommonAlertAction(QObject *parent)
    : QObject(parent)
{ }

void CommonAlertAction::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void CommonAlertAction::setStyle(Style style)
{
    m_style = style;
    emit styleChanged();
}

void CommonAlertAction::emitClickAction()
{
    emit actionClicked();
}
