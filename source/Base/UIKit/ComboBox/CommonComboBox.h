#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;

// The kit's dark combo box over a string list: shows the current string elided in the
// middle and, on a left press, opens a CommonComboBoxDropdown below itself. It can be made
// inactive (dimmed, ignores presses); its setters choose whether to signal, while a row
// chosen in the popup always signals. GUI thread only.
class CommonComboBox : public QWidget
{
    Q_OBJECT

public:
    explicit CommonComboBox(QWidget *parent = nullptr);

    // Selects index (0 when out of range) without signalling.
    void setStrList(const QList<QString> &list, int index);
    // currentChanged only with notify and only when the text changes.
    void setCurrentIndex(int index, bool notify);
    // A text that is not in the list changes nothing.
    void setCurrentText(const QString &text, bool notify);

    QString currentText() const { return m_currentText; }
    // The first string equal to the current text, -1 when none.
    int currentIndex() const;

    void setComboBoxActive(bool active);

    // Does nothing for an empty list.
    void showDropdown();
    // White arrow while the popup is open, grey otherwise.
    void updateDownArrowStyle(bool active);
    void setCurrentIndexImpl(int index, bool notify);

signals:
    void currentChanged(int index, const QString &currentText);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpForm();
    void showCurrentText();

    QList<QString> m_strList;
    QString m_currentText;
    bool m_active = true;
    QLabel *m_textLbl = nullptr;
    QLabel *m_arrowLbl = nullptr;
};
