#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QTimer>

// Answers every QMessageBox the code under test shows while it lives, from inside the box's
// own event loop: questions with the given button, other boxes with Ok; with an object name
// given, only boxes of that name. Keeps what each box was. GUI thread only.
class MessageBoxAnswerer
{
public:
    struct Box
    {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString title;
        QString text;
        int buttons = 0;
        bool parentless = false;
    };

    explicit MessageBoxAnswerer(QMessageBox::StandardButton questionAnswer = QMessageBox::Yes,
        const QString &objectName = QString());

    const QList<Box> &shown() const { return m_shown; }
    // Each box as "<icon>:<text>" ("critical:Can not open file."), in order.
    QStringList boxes() const;
    QStringList titles() const;
    QStringList texts() const;

private:
    void poll();

    QMessageBox::StandardButton m_questionAnswer;
    QString m_objectName;
    QTimer m_timer;
    QList<Box> m_shown;
};
