#pragma once

#include <QTextEdit>

class NoteLRCEditBaseWidget;

// The text field of the in-place editors. Embedded in the scene, the field's own idea of
// where the input method should draw (relative to the embedded widget) is wrong, so it
// tells the input method itself, again whenever the piano roll scrolls: the candidate
// window stays at the note. Its parent must be an editor widget. GUI thread only.
class NoteLRCEditTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit NoteLRCEditTextEdit(QWidget *parent);

    NoteLRCEditBaseWidget *parentWidget() const;
    void setFocus();

public Q_SLOTS:
    // Unless forced, only while the piano roll has the focus and the field shows.
    void updateIMETransform(bool force);
    void updateIMETransform(QEvent *event);

protected:
    bool event(QEvent *event) override;

private:
    void announceFocusToInputMethod();
};
