#pragma once

#include <QList>
#include <QString>

#include "Base/UIKit/ComboBox/internal/ComboBoxBase.h"

class QFrame;
class QLabel;

// A wide combo box with a grey title on the left and the whole current string; a left
// press opens a WrappedComboBoxDropdown below it. Its setters always signal a change. The
// list, the selection, currentChanged and the popup come from ComboBoxBase. GUI thread only.
class WrappedComboBox : public ComboBoxBase
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit WrappedComboBox(QWidget *parent = nullptr);

    // currentChanged when the text changes.
    void setCurrentIndex(int index);
    // A text that is not in the list changes nothing.
    void setCurrentText(const QString &text);

    QString title() const { return m_title; }
    // Emits titleChanged on every call.
    void setTitle(const QString &title);

signals:
    void titleChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void showCurrentText() override;
    ComboBoxDropdownBase *createDropdown() override;

private:
    void setUpForm();

    QString m_title;
    QLabel *m_titleLbl = nullptr;
    QFrame *m_comboFrame = nullptr;
};
