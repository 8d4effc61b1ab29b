#pragma once

#include <QGraphicsProxyWidget>
#include <QString>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"

class SingNoteGraphicsObject;
class SingPatternEditGraphicsScene;

// The in-place editor of one note's text, a child item of the note item. It keeps the
// text being typed until the edit finishes; finishing hands the text to the note item,
// which commits it. GUI thread only.
class NoteLRCEditBaseProxyItem : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    using FinishMode = SingPatternEditEnums::LRCEditFinishMode;

    explicit NoteLRCEditBaseProxyItem(SingNoteGraphicsObject *note);
    ~NoteLRCEditBaseProxyItem() override;

    SingNoteGraphicsObject *note() const { return m_note; }
    // Null while the note is on no piano-roll scene.
    SingPatternEditGraphicsScene *noteScene() const;

    // The text an edit starts from.
    virtual QString entityText() const = 0;
    // The text typed so far.
    QString editText() const { return m_editText; }
    void setEditText(const QString &text) { m_editText = text; }

    // This item is the open editor of the scene's lyric-editing note.
    bool isEditingActive() const;

    // Opens the editor from the note's current text; the edit open elsewhere finishes first.
    void triggerLyricEdit();
    // Ends the edit with the typed text; nothing when this editor is not open.
    void finishEdit(FinishMode mode);
    void finishEditNormally() { finishEdit(FinishMode::Normal); }
    // Ends the edit without applying it.
    virtual void cancelEdit();

protected:
    // The typed text goes to the note item; the edit has already been closed on the note.
    virtual void onEditFinished(FinishMode mode, const QString &text) = 0;

private:
    // Closes the edit on the note and on the scene.
    void closeEdit();

    SingNoteGraphicsObject *m_note = nullptr;
    QString m_editText;
};

// The in-place editor of a note's lyric (grapheme).
class NoteLRCEditGraphemeProxyItem : public NoteLRCEditBaseProxyItem
{
    Q_OBJECT

public:
    explicit NoteLRCEditGraphemeProxyItem(SingNoteGraphicsObject *note);

    QString entityText() const override;

protected:
    void onEditFinished(FinishMode mode, const QString &text) override;
};

// The in-place editor of a note's syllable (phonemes).
class NoteLRCEditSyllableProxyItem : public NoteLRCEditBaseProxyItem
{
    Q_OBJECT

public:
    explicit NoteLRCEditSyllableProxyItem(SingNoteGraphicsObject *note);

    QString entityText() const override;
    // Whether the typed phonemes form a syllable of the note's language; true while this
    // editor is not open, so a closed editor never blocks playback.
    bool isEditingContentValid() const;
    // Hints the user when the edited syllable is not valid.
    void hintUserForInvalidSyllableIfNeeded();

protected:
    void onEditFinished(FinishMode mode, const QString &text) override;
};
