#pragma once

#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;

// A titled field: a dark rounded box with a grey title on the left and an edit on the
// right. GUI thread only.
class WrappedLineEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText WRITE setPlaceholderText NOTIFY
            placeholderTextChanged)

public:
    explicit WrappedLineEdit(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    // Emits titleChanged on every call.
    void setTitle(const QString &title);

    QString text() const { return m_text; }
    // Emits textChanged on every call; user edits emit textEdited instead.
    void setText(const QString &text);

    QString placeholderText() const { return m_placeholderText; }
    // Emits placeholderTextChanged only for a new value.
    void setPlaceholderText(const QString &placeholderText);

    // For validators, echo mode or focus.
    QLineEdit *lineEdit() const { return m_lineEdit; }

signals:
    void titleChanged();
    void textChanged();
    void placeholderTextChanged();
    void textEdited(QString text);

private:
    void setUpForm();

    QFrame *m_frame = nullptr;
    QLabel *m_titleLbl = nullptr;
    QFrame *m_editFrame = nullptr;
    QLineEdit *m_lineEdit = nullptr;
    QString m_title;
    QString m_text;
    QString m_placeholderText;
};
