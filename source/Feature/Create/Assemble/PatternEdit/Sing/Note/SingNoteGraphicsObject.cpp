#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"

#include <QGraphicsScene>

#include <utility>

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/LanguageUtils.h"

SingNoteGraphicsObject::SingNoteGraphicsObject(
    std::shared_ptr<SingNote> note, QGraphicsItem *parent)
    : QGraphicsObject(parent)
    , m_note(std::move(note))
{ }

QRectF SingNoteGraphicsObject::boundingRect() const
{
    return {};
}

void SingNoteGraphicsObject::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{ }

void SingNoteGraphicsObject::beginPreview()
{
    if (m_preview)
        return;
    initPreview();
    m_preview = true;
}

void SingNoteGraphicsObject::initPreview()
{
    if (!m_note)
        return;
    m_previewPos = m_note->pos();
    m_previewDur = m_note->dur();
    m_previewHeadConsonants = m_note->headConsonants();
    m_previewTailConsonants = m_note->tailConsonants();
    m_previewLyric = m_note->lyric();
}

int SingNoteGraphicsObject::viewPos() const
{
    if (m_preview)
        return m_previewPos;
    return m_note ? m_note->pos() : 0;
}

int SingNoteGraphicsObject::viewDur() const
{
    if (m_preview)
        return m_previewDur;
    return m_note ? m_note->dur() : 0;
}

int SingNoteGraphicsObject::viewEnd() const
{
    return viewPos() + viewDur();
}

QString SingNoteGraphicsObject::viewLyric() const
{
    if (m_preview)
        return m_previewLyric;
    return m_note ? m_note->lyric() : QString();
}

void SingNoteGraphicsObject::setPreviewDur(int durTick)
{
    prepareGeometryChange();
    m_previewDur = durTick;
    update();
}

void SingNoteGraphicsObject::setPreviewEnd(int endTick)
{
    setPreviewDur(endTick - m_previewPos);
}

void SingNoteGraphicsObject::setPreviewLyric(const QString &lyric)
{
    m_previewLyric = lyric;
    update();
}

void SingNoteGraphicsObject::clearPreviewConsonants()
{
    prepareGeometryChange();
    m_previewHeadConsonants.clear();
    m_previewTailConsonants.clear();
    update();
}

void SingNoteGraphicsObject::tryModifyNoteLyric(const QString &lyric)
{
    if (!m_note) {
        QOV_LOG_WARN << "lyric for a note item without a note ignored";
        return;
    }
    QString text = lyric;
    if (LanguageUtils::isTenuto(text)) {
        if (SingNoteGraphicsObject *previous = previousNoteItem()) {
            previous->beginPreview();
            previous->setPreviewEnd(viewPos());
        } else {
            // A pattern cannot begin with a continuation note.
            const LanguageUtils *utils = LanguageUtils::instance();
            text = utils ? utils->getDefaultGrapheme(m_note->language()) : QStringLiteral("la");
        }
    }
    if (text == viewLyric())
        return;
    beginPreview();
    setPreviewLyric(text);
    // Consonant lengths set for the user's own syllable stay; default ones belong to the old
    // lyric.
    if (m_note->syllable().vowel().isEmpty())
        clearPreviewConsonants();
}

SingNoteGraphicsObject *SingNoteGraphicsObject::previousNoteItem() const
{
    QGraphicsScene *itemScene = scene();
    if (!itemScene || !m_note)
        return nullptr;
    SingNoteGraphicsObject *previous = nullptr;
    const QList<QGraphicsItem *> items = itemScene->items();
    for (QGraphicsItem *item : items) {
        auto *noteItem = qobject_cast<SingNoteGraphicsObject *>(item->toGraphicsObject());
        if (!noteItem || noteItem == this || !noteItem->note())
            continue;
        const int pos = noteItem->note()->pos();
        if (pos < m_note->pos() && (!previous || pos > previous->note()->pos()))
            previous = noteItem;
    }
    return previous;
}
