#pragma once

#include <QGraphicsObject>
#include <QList>
#include <QString>

#include <memory>

#include "Component/Project/SingNote.h"

// The piano-roll item of one sing note. Edits never change the note directly: they write a
// preview copy of the note's editable values, which the scene later commits as one undo
// step. So far it holds the note and the preview of lyric, start, length and consonants.
// GUI thread only.
class SingNoteGraphicsObject : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit SingNoteGraphicsObject(
        std::shared_ptr<SingNote> note, QGraphicsItem *parent = nullptr);

    // The shared note the item shows.
    std::shared_ptr<SingNote> note() const { return m_note; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option,
        QWidget *widget = nullptr) override;

    // Enters preview with the note's committed values; nothing when already in preview.
    void beginPreview();
    bool isPreview() const { return m_preview; }

    int previewPos() const { return m_previewPos; }
    int previewDur() const { return m_previewDur; }
    int previewEnd() const { return m_previewPos + m_previewDur; }
    const QString &previewLyric() const { return m_previewLyric; }
    const QList<int> &previewHeadConsonants() const { return m_previewHeadConsonants; }
    const QList<int> &previewTailConsonants() const { return m_previewTailConsonants; }

    // The preview while in preview, else the note's committed value (ticks from the
    // pattern start).
    int viewPos() const;
    int viewDur() const;
    int viewEnd() const;
    QString viewLyric() const;

    // Setters of the preview; callers enter preview first.
    void setPreviewDur(int durTick);
    // Length so that the preview ends at the tick.
    void setPreviewEnd(int endTick);
    void setPreviewLyric(const QString &lyric);
    void clearPreviewConsonants();

    // Writes the lyric into the preview (the lyric filler's way in). "-" joins the note to
    // the one before it, whose preview is stretched up to this note; the first note of the
    // scene cannot continue anything and gets its language's default lyric instead.
    void tryModifyNoteLyric(const QString &lyric);

private:
    void initPreview();
    // The note item of the same scene whose note starts last before this one, or null.
    SingNoteGraphicsObject *previousNoteItem() const;

    std::shared_ptr<SingNote> m_note;
    bool m_preview = false;
    int m_previewPos = 0;
    int m_previewDur = 0;
    QList<int> m_previewHeadConsonants;
    QList<int> m_previewTailConsonants;
    QString m_previewLyric;
};
