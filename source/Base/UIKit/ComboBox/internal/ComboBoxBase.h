#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class ComboBoxDropdownBase;
class QLabel;

// What the two combo boxes share: the string list and the current text with their selection
// rules, the down arrow, and the popup list opened below the box. The box shows the text in
// its own way and makes its own kind of popup. GUI thread only.
class ComboBoxBase : public QWidget
{
    Q_OBJECT

public:
    // Selects index (0 when out of range) without signalling.
    void setStrList(const QList<QString> &list, int index);

    QString currentText() const { return m_currentText; }
    // The first string equal to the current text, -1 when none.
    int currentIndex() const;

    // Does nothing for an empty list. A row chosen in the popup always signals.
    void showDropdown();
    // White arrow while the popup is open, grey otherwise.
    void updateDownArrowStyle(bool active);
    // currentChanged only with notify and only when the text changes.
    void setCurrentIndexImpl(int index, bool notify);

signals:
    void currentChanged(int index, const QString &currentText);

protected:
    // arrowStateProperty: the arrow label's dynamic property that reads "active" while the
    // popup is open.
    ComboBoxBase(QWidget *parent, const char *arrowStateProperty);

    // The labels the box's form made.
    void setLabels(QLabel *textLabel, QLabel *arrowLabel);
    QLabel *textLabel() const { return m_textLbl; }
    static QLabel *makeArrowLabel(QWidget *parent, const QString &objectName);

    // A text that is not in the list changes nothing.
    void selectText(const QString &text, bool notify);

    // Shows the current text, just selected, in the text label.
    virtual void showCurrentText() = 0;
    // A parentless popup of the box's own kind.
    virtual ComboBoxDropdownBase *createDropdown() = 0;

private:
    const char *m_arrowStateProperty;
    QList<QString> m_strList;
    QString m_currentText;
    QLabel *m_textLbl = nullptr;
    QLabel *m_arrowLbl = nullptr;
};
