#pragma once

#include <QLineEdit>

// The number field of the phone input; reports when it gains or loses the focus.
// GUI thread only.
class PhoneLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit PhoneLineEdit(QWidget *parent = nullptr);

signals:
    void focusChanged();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
