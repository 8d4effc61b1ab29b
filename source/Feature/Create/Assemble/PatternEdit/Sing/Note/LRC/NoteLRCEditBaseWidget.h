#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "Component/Project/Language.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"

class NoteLRCEditBaseProxyItem;
class QTextEdit;
class SingNoteGraphicsObject;
class SingPatternEditGraphicsScene;
class SingPatternEditState;

// The widget an in-place editor item embeds: the key handling and the commit/cancel
// protocol shared by the lyric and the phoneme editor. It never changes the model; every
// edit ends with exactly one emitEditFinished, whose text the editor item commits. Made
// without a parent; the item's proxy owns it once embedded. GUI thread only.
class NoteLRCEditBaseWidget : public QWidget
{
    Q_OBJECT

public:
    using FinishMode = SingPatternEditEnums::LRCEditFinishMode;

    explicit NoteLRCEditBaseWidget(NoteLRCEditBaseProxyItem *parentItem);
    ~NoteLRCEditBaseWidget() override;

    // Opens the edit on the item's note from its current text; refused silently while an
    // open phoneme edit holds an invalid text (or an illegal note blocks).
    virtual void enterEdit();
    // The field's text and the text Escape brings back.
    virtual void initTextEditText(const QString &text);
    virtual QTextEdit *textEdit() const = 0;

    // Whether the commit was done (or scheduled); a refused one leaves the edit open.
    virtual bool commitEdit(FinishMode mode);
    // Commits 100 ms later unless the edit has moved on or ended meanwhile.
    virtual bool commitEditLater(FinishMode mode);
    // Ends with the text the edit started from.
    void cancelEdit();
    bool finishEditNormally() { return commitEdit(FinishMode::Normal); }

    void setEditFocus();

    NoteLRCEditBaseProxyItem *parentItem() const;
    SingNoteGraphicsObject *note() const;
    SingPatternEditState *state() const;
    SingPatternEditGraphicsScene *scene() const;
    QString rawInputText() const { return m_rawInputText; }
    LanguageNS::Language language() const;

    bool isTabPending() const { return m_tabPending; }

protected:
    // Prepares a subclass's text field; call once its form exists.
    void initTextEdit(QTextEdit *edit);

    virtual void onRawInputTextChanged() { }
    virtual void updateWidth() = 0;
    virtual void emitEditFinished(FinishMode mode, const QString &text) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void commitWorker(FinishMode mode);
    void onTextEditTextChanged();

    QPointer<NoteLRCEditBaseProxyItem> m_parentItem;
    bool m_tabPending = false;
    bool m_focusOutCommits = true;
    QString m_rawInputText;
    QString m_originText;
};
