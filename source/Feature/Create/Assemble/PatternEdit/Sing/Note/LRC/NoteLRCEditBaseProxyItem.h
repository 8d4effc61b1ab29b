#pragma once

#include <QFont>
#include <QGraphicsObject>
#include <QMetaObject>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>

#include <functional>

#include "Component/Project/Language.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditEnums.h"

class NoteLRCEditBaseWidget;
class NoteLRCEditGraphemeWidget;
class NoteLRCEditSyllableWidget;
class QGraphicsProxyWidget;
class SingNoteGraphicsObject;
class SingPatternEditGraphicsScene;
class SingPatternEditState;

// The in-place editor of one note's text, a child item of the note item. It embeds its
// editor widget through a proxy made on first use, places it, and hands the finished text
// to the note item, which commits it. Hidden until its editor is entered. GUI thread only.
class NoteLRCEditBaseProxyItem : public QGraphicsObject
{
    Q_OBJECT

public:
    using FinishMode = SingPatternEditEnums::LRCEditFinishMode;

    explicit NoteLRCEditBaseProxyItem(SingNoteGraphicsObject *note);
    ~NoteLRCEditBaseProxyItem() override;

    // The text an edit starts from.
    virtual QString entityText() const = 0;

    // The proxy's rectangle, or the size of the note area the editor covers before it exists.
    QRectF boundingRect() const override;
    // The proxy paints the editor; the item itself draws nothing.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    SingNoteGraphicsObject *note() const { return m_note; }
    // Null while the note is on no piano-roll scene.
    SingPatternEditGraphicsScene *scene() const;
    SingPatternEditState *state() const;
    // Both null until the editor is first entered.
    NoteLRCEditBaseWidget *editWidget() const { return m_editWidget; }
    QGraphicsProxyWidget *proxy() const { return m_proxy; }

    // The scene has a lyric-editing note.
    bool hasNoteEditing() const;
    // That note is this item's note.
    bool isNoteEditing() const;
    // This item is the open editor of that note.
    bool isEditingActive() const;
    bool canSingleClickEnterEdit() const;

    // Opens the editor from the note's current text; the edit open elsewhere finishes first.
    void triggerLyricEdit();
    // Makes the editor widget and its proxy, once.
    void retainEditWidget();
    // Only the open editor finishes or cancels: a closed one's late request does nothing.
    void cancelEdit();
    bool finishEditNormally() { return finishEdit(FinishMode::Normal); }
    bool finishEdit(FinishMode mode);

    // The text in the editor's field (the start text before the editor exists), and typing
    // a whole text into it.
    QString editText() const;
    void setEditText(const QString &text);

    // The editors' font, also the note painting's.
    static const QFont &font();
    // Horizontal advance of text in font(), cached.
    static int fontWidth(const QString &text);

Q_SIGNALS:
    void editingNoteChanged();
    void noteActiveItemChanged();
    void isEditingActiveChanged();

protected:
    virtual NoteLRCEditBaseWidget *constructEditWidget() = 0;
    // The note item's area the editor covers, in the note item's coordinates.
    virtual QRectF noteArea() const = 0;
    // The edit ends on the note, commit applies the text, and Tab moves on to the next note.
    void commitOnNote(FinishMode mode, bool syllable,
        const std::function<void(SingNoteGraphicsObject *)> &commit);
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void followScene();

    SingNoteGraphicsObject *m_note = nullptr;
    NoteLRCEditBaseWidget *m_editWidget = nullptr;
    QGraphicsProxyWidget *m_proxy = nullptr;
    QPointer<SingPatternEditGraphicsScene> m_followedScene;
    QMetaObject::Connection m_sceneConnection;
};

// The in-place editor of a note's lyric, on the note block.
class NoteLRCEditGraphemeProxyItem : public NoteLRCEditBaseProxyItem
{
    Q_OBJECT

public:
    explicit NoteLRCEditGraphemeProxyItem(SingNoteGraphicsObject *note);

    QString entityText() const override;
    // Vertically centred on the note block.
    void syncPos();


public Q_SLOTS:
    void onEditWidgetEditFinished(
        SingPatternEditEnums::LRCEditFinishMode mode, const QString &text, bool isFromLyricBox);

protected:
    NoteLRCEditBaseWidget *constructEditWidget() override;
    QRectF noteArea() const override;
};

// The in-place editor of a note's phonemes, above the note. It shakes sideways when the
// typed phonemes cannot be committed.
class NoteLRCEditSyllableProxyItem : public NoteLRCEditBaseProxyItem
{
    Q_OBJECT
    Q_PROPERTY(int offsetX READ offsetX WRITE setOffsetX NOTIFY offsetXChanged)

public:
    explicit NoteLRCEditSyllableProxyItem(SingNoteGraphicsObject *note);

    // "-" for a continuation note; else the note's phonemes, its default ones when it has
    // none of its own.
    QString entityText() const override;
    // The same text for a note whose editor is not made yet.
    static QString entityTextOf(const SingNoteGraphicsObject *note);
    void syncPos();


    int offsetX() const { return m_offsetX; }
    void setOffsetX(int offsetX);
    // The running shake, or null.
    QPropertyAnimation *shakeAnimation() const { return m_shakeAnimation; }

    // Whether the typed phonemes form a syllable of the note's language; true while the
    // editor is closed or was never opened, so it never blocks playback then.
    bool isEditingContentValid() const;
    bool checkSyllableValid() const { return isEditingContentValid(); }
    // Shakes when the typed phonemes are invalid.
    void hintUserForInvalidSyllableIfNeeded();
    LanguageNS::Language language() const;

    // fontWidth of the phonemes as the note shows them, cached by the unformatted text.
    static int formattedSyllableTextWidth(const QString &syllable);

Q_SIGNALS:
    void offsetXChanged();

public Q_SLOTS:
    void startShakeAnimation();
    void onEditWidgetEditFinished(
        SingPatternEditEnums::LRCEditFinishMode mode, const QString &text);

protected:
    NoteLRCEditBaseWidget *constructEditWidget() override;
    QRectF noteArea() const override;

private:
    NoteLRCEditSyllableWidget *syllableWidget() const;

    int m_offsetX = 0;
    QPointer<QPropertyAnimation> m_shakeAnimation;
};
