/*
 * Both overrides let QLineEdit handle the focus event before emitting, so slots run after its own
 * focus work.
 */
#include "Feature/Login/Widgets/PhoneLineEdit.h"

PhoneLineEdit::PhoneLineEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

void PhoneLineEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    emit focusChanged();
}

void PhoneLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    emit focusChanged();
}
