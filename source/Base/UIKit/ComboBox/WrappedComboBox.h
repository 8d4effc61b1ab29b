#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;

// A wide combo box with a grey title on the left and the whole current string; a left
// press opens a WrappedComboBoxDropdown below it. Its setters always signal a change.
// GUI thread only.
class WrappedComboBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit WrappedComboBox(QWidget *parent = nullptr);

    // Selects index (0 when out of range) without signalling.
    void setStrList(const QList<QString> &list, int index);
    // currentChanged when the text changes.
    void setCurrentIndex(int index);
    // A text that is not in the list changes nothing.
    void setCurrentText(const QString &text);

    QString currentText() const { return m_currentText; }
    // The first string equal to the current text, -1 when none.
    int currentIndex() const;

    QString title() const { return m_title; }
    // Emits titleChanged on every call.
    void setTitle(const QString &title);

    // Does nothing for an empty list.
    void showDropdown();
    // White arrow while the popup is open, grey otherwise.
    void updateDownArrowStyle(bool active);
    void setCurrentIndexImpl(int index, bool notify);

signals:
    void currentChanged(int index, const QString &currentText);
    void titleChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUpForm();

    QList<QString> m_strList;
    QString m_currentText;
    QString m_title;
    QLabel *m_titleLbl = nullptr;
    QFrame *m_comboFrame = nullptr;
    QLabel *m_textLbl = nullptr;
    QLabel *m_arrowLbl = nullptr;
};
