#pragma once

#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseWidget.h"

class NoteLRCEditSyllableProxyItem;
class NoteLRCEditTextEdit;
class QHBoxLayout;

// The in-place phoneme editor: phonemes typed apart by blanks, each coloured as typed (red
// for a phoneme the note's language does not know, amber for the vowels when more than one
// was typed). An invalid syllable is never committed: the attempt shakes the editor item
// and the edit stays open; Escape always leaves with the starting phonemes. The input
// method is off: phonemes are typed as they are. GUI thread only.
class NoteLRCEditSyllableWidget : public NoteLRCEditBaseWidget
{
    Q_OBJECT

public:
    explicit NoteLRCEditSyllableWidget(NoteLRCEditSyllableProxyItem *parentItem);

    void initTextEditText(const QString &text) override;
    QTextEdit *textEdit() const override;
    bool commitEdit(FinishMode mode) override;
    bool commitEditLater(FinishMode mode) override;

    // The coloured form of text as rich text; each run is escaped, so typed markup stays
    // text.
    QString styledEditTextProvider(QString text) const;
    // Re-colours the field without changing its plain text or moving the cursor.
    void polishEditingContent();
    void updateSyllableEditingContentValid();
    // True while the editor is not shown, so a closed editor never blocks anything.
    bool isEditingContentValid() const;
    bool isSyllableEditingContentValid() const { return m_contentValid; }
    void hintUserForInvalidSyllableIfNeeded();
    void updateEditWidth();

Q_SIGNALS:
    void editFinished(SingPatternEditEnums::LRCEditFinishMode mode, const QString &text);
    void askShakeAnimation();
    void isSyllableEditingContentValidChanged();

protected:
    void onRawInputTextChanged() override;
    void updateWidth() override;
    void emitEditFinished(FinishMode mode, const QString &text) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_contentValid = true;
    QHBoxLayout *m_horizontalLayout = nullptr;
    NoteLRCEditTextEdit *m_textEdit = nullptr;
};
