#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers every QMessageBox the code under test shows while it lives, from inside the box's
// own event loop: questions with the given button, other boxes with Ok. Records each box as
// "<icon>:<text>" ("critical:Can not open file."). GUI thread only.
class MessageBoxAnswerer
{
public:
    explicit MessageBoxAnswerer(QMessageBox::StandardButton questionAnswer = QMessageBox::Yes)
        : m_questionAnswer(questionAnswer)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(5);
    }

    QStringList boxes() const { return m_boxes; }
    // The titles of every box seen, in order.
    QStringList titles() const { return m_titles; }

private:
    static QString iconName(QMessageBox::Icon icon)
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

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        m_boxes << iconName(box->icon()) + QLatin1Char(':') + box->text();
        m_titles << box->windowTitle();
        const bool question = box->icon() == QMessageBox::Question;
        QAbstractButton *button = box->button(question ? m_questionAnswer : QMessageBox::Ok);
        if (button)
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_questionAnswer;
    QTimer m_timer;
    QStringList m_boxes;
    QStringList m_titles;
};
