#include "Base/UIKit/LineEdit/FloatLineEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include "Base/Core/QStyle/QStyleHelper.h"
#include "Base/UIKit/Menu/CommonMenu.h"

FloatLineEdit::FloatLineEdit(QWidget *parent)
    : BaseLineEdit(parent)
{
    setUp();
}

FloatLineEdit::FloatLineEdit(const QString &text, QWidget *parent)
    : BaseLineEdit(text, parent)
{
    setUp();
}

void FloatLineEdit::setUp()
{
    m_fontSize = 13;
    m_closingByKey = false;
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(windowFlags() | Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    updateStyle();
}

void FloatLineEdit::setFontSize(int fontSize)
{
    m_fontSize = fontSize;
    updateStyle();
}

void FloatLineEdit::setFocus()
{
    QWidget::setFocus(Qt::OtherFocusReason);
}

void FloatLineEdit::updateStyle()
{
    // The menu sheet rides along so that the edit's context menu, a child of the edit,
    // looks like every kit menu.
    const QString sheet
        = QStringLiteral("QLineEdit{border: 1px solid #FFFFFF;padding-left: 1px;color: white;"
                         "background-color: black;selection-color: black;"
                         "selection-background-color: white;font-size: %1px;}")
              .arg(m_fontSize)
        + CommonMenu::generateStyleSheet();
    setStyleSheet(sheet);
    QStyleHelper::updateStyle(this, this);
}

void FloatLineEdit::keyReleaseEvent(QKeyEvent *event)
{
    BaseLineEdit::keyReleaseEvent(event);
    switch (event->key()) {
    case Qt::Key_Escape:
        m_closingByKey = true;
        close();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_closingByKey = true;
        if (isModified())
            emit editingFinishedWithResult(text());
        close();
        break;
    default:
        break;
    }
}

void FloatLineEdit::focusOutEvent(QFocusEvent *event)
{
    BaseLineEdit::focusOutEvent(event);
    if (m_closingByKey || ownsFocusWidget())
        return;
    if (isModified())
        emit editingFinishedWithResult(text());
    close();
}

bool FloatLineEdit::ownsFocusWidget() const
{
    // The edit itself, or one of its children such as its open context menu (a window of
    // its own, so isAncestorOf would not see it).
    for (const QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}
