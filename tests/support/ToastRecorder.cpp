#include "support/ToastRecorder.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "Base/UIKit/Toast/DynamicToast.h"

ToastRecorder::ToastRecorder(QWidget *page)
    : m_page(page)
{
    // A toast's text is set before it is shown, and a toast is shown once.
    qApp->installEventFilter(this);
}

ToastRecorder::~ToastRecorder()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ToastRecorder::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !m_page)
        return false;
    auto *toast = qobject_cast<DynamicToast *>(watched);
    if (!toast || !m_page->isAncestorOf(toast))
        return false;
    if (auto *label = toast->findChild<QLabel *>())
        m_texts.append(label->text());
    return false;
}
