/*
 * A 5 ms timer looks for the active modal message box, records what it shows and then presses a
 * button on it. The timer fires inside the box's own nested event loop, which is how a caller
 * blocked in exec() gets its answer. The text lists are built on request from those records.
 */
#include "support/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>

namespace {

QString iconName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("critical");
    case QMessageBox::Warning:
        return QStringLiteral("warning");
    case QMessageBox::Information:
        return QStringLiteral("information");
    case QMessageBox::Question:
        return QStringLiteral("question");
    default:
        return QStringLiteral("none");
    }
}

} // namespace

MessageBoxAnswerer::MessageBoxAnswerer(
    QMessageBox::StandardButton questionAnswer, const QString &objectName)
    : m_questionAnswer(questionAnswer)
    , m_objectName(objectName)
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(5);
}

QStringList MessageBoxAnswerer::boxes() const
{
    QStringList boxes;
    for (const Box &box : m_shown)
        boxes << iconName(box.icon) + QLatin1Char(':') + box.text;
    return boxes;
}

QStringList MessageBoxAnswerer::titles() const
{
    QStringList titles;
    for (const Box &box : m_shown)
        titles << box.title;
    return titles;
}

QStringList MessageBoxAnswerer::texts() const
{
    QStringList texts;
    for (const Box &box : m_shown)
        texts << box.text;
    return texts;
}

void MessageBoxAnswerer::poll()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->property("answered").toBool())
        return;
    if (!m_objectName.isEmpty() && box->objectName() != m_objectName)
        return;
    // Marked and recorded before the click, which can close the box; the mark also keeps a box
    // that is still up at the next tick from being recorded twice.
    box->setProperty("answered", true);
    m_shown.append({box->icon(), box->windowTitle(), box->text(), int(box->buttons().size()),
        box->parentWidget() == nullptr});
    const bool question = box->icon() == QMessageBox::Question;
    // A box that lacks the wanted button, such as a question with only Ok and Cancel when the
    // answer is Yes, is rejected so that its loop still ends.
    if (QAbstractButton *button = box->button(question ? m_questionAnswer : QMessageBox::Ok))
        button->click();
    else
        box->reject();
}
