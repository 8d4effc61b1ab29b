#pragma once

#include "Base/UIKit/LineEdit/BaseLineEdit.h"

// A small frameless tool window put over a label to retype its value in place. It reports
// the new text at most once (only when the user changed it) and then closes and deletes
// itself: Escape discards, Return or Enter and moving the focus elsewhere commit.
// Callers place it with setGeometry in global coordinates, then show it, activate its
// window, call setFocus and select all. GUI thread only.
class FloatLineEdit : public BaseLineEdit
{
    Q_OBJECT

public:
    explicit FloatLineEdit(QWidget *parent = nullptr);
    explicit FloatLineEdit(const QString &text, QWidget *parent = nullptr);

    int fontSize() const { return m_fontSize; }
    // In pixels.
    void setFontSize(int fontSize);

    // With Qt::OtherFocusReason.
    void setFocus();
    using BaseLineEdit::setFocus;
    void updateStyle();

signals:
    void editingFinishedWithResult(QString text);

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void setUp();
    bool ownsFocusWidget() const;

    int m_fontSize = 13;
    // A key closes the edit; the focus loss that follows must not report again.
    bool m_closingByKey = false;
};
