/*
 * Runs the in-place editing of a note's lyric and phonemes from the note item's side. Opening goes
 * through triggerLyricEdit, which makes the widget if needed and lets it register this item as the
 * note's active editor and the note as the scene's editing note. Those two pieces of shared state
 * decide whether an editor counts as open, and finishing or cancelling checks the note's half of
 * them. The finished text comes back as the widget's editFinished signal, and commitOnNote closes
 * the edit before the note item applies the text. The two derived editors differ in start text,
 * position, widget and commit call.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"

#include <QCache>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QPropertyAnimation>
#include <QTextEdit>

#include "Base/Core/Assert/QOVAssert.h"
#include "Base/Core/Log/QOVLog.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditGraphemeWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditSyllableWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Scene/SingPatternEditGraphicsScene.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

// Above everything else the note carries.
constexpr double kEditorZ = 2147483647.0;
// Entries go in at cost 1, so this is the number of texts each width cache holds before it evicts.
constexpr int kWidthCacheSize = 1000;
// Negative in the note item's coordinates, which puts the phoneme editor above the note's origin.
constexpr double kSyllableItemY = -20;
// The lyric editor's half height: it sits centred on the block.
constexpr double kGraphemeHalfHeight = 9;

// Duration of one shake; the offsets below are spread over it by progress, not by milliseconds.
constexpr int kShakeMs = 1000;
// Pairs of animation progress and sideways offset. The swing grows to 15 each way and then fades,
// and the last pair brings the item back to 0.
const std::pair<double, int> kShakeKeys[] = {{0.1, 10}, {0.2, -10}, {0.3, 15}, {0.4, -15},
    {0.5, 10}, {0.6, -10}, {0.7, 5}, {0.8, -5}, {0.9, 3}, {1.0, 0}};

} // namespace

// The note is both parent item and data source, so this editor lives no longer than its note item.
NoteLRCEditBaseProxyItem::NoteLRCEditBaseProxyItem(SingNoteGraphicsObject *note)
    : QGraphicsObject(note)
    , m_note(note)
{
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    setZValue(kEditorZ);
    hide();
    if (m_note) {
        connect(m_note, &SingNoteGraphicsObject::activeLRCEditItemChanged, this,
            &NoteLRCEditBaseProxyItem::noteActiveItemChanged);
    }
    // isEditingActive depends on the scene's editing note and on the note's active editor, so a
    // change of either one has to announce it.
    connect(this, &NoteLRCEditBaseProxyItem::editingNoteChanged, this,
        &NoteLRCEditBaseProxyItem::isEditingActiveChanged);
    connect(this, &NoteLRCEditBaseProxyItem::noteActiveItemChanged, this,
        &NoteLRCEditBaseProxyItem::isEditingActiveChanged);
    // With a parent already on a scene, the scene change happens inside the base constructor,
    // where the itemChange override is not reached yet. Without this call such an item would miss
    // the scene's signal.
    followScene();
}

NoteLRCEditBaseProxyItem::~NoteLRCEditBaseProxyItem() = default;

QRectF NoteLRCEditBaseProxyItem::boundingRect() const
{
    if (m_proxy)
        return m_proxy->boundingRect();
    // Only the size is taken: the rectangle must start at this item's own origin, while noteArea
    // is in the note item's coordinates.
    return QRectF(QPointF(0, 0), noteArea().size());
}

void NoteLRCEditBaseProxyItem::paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *)
{ }

// Ends the edit first and applies the text second. With the active editor already reset, a finish
// or cancel that arrives during the commit finds this item closed and does nothing. After the
// commit only locals and the by-value arguments are used, because this item is a child of the note
// and may have gone with it.
void NoteLRCEditBaseProxyItem::commitOnNote(
    FinishMode mode, bool syllable, const std::function<void(SingNoteGraphicsObject *)> &commit)
{
    SingNoteGraphicsObject *item = note();
    if (!item)
        return;
    // The commit may take the note off the scene; the scene is asked before.
    SingPatternEditGraphicsScene *editScene = scene();
    // The commit can delete the note item; the guard then turns null and the Tab move is skipped
    // instead of starting from a dead pointer.
    const QPointer<SingNoteGraphicsObject> guarded(item);
    item->resetActiveLRCEditItem();
    commit(item);
    if (mode == FinishMode::MoveToNewNoteByTab && guarded && editScene)
        editScene->moveLRCEditToNext(item, syllable);
}

QVariant NoteLRCEditBaseProxyItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The note may be made before it is put on a scene, or move to another one.
    if (change == ItemSceneHasChanged)
        followScene();
    return QGraphicsObject::itemChange(change, value);
}

// Keeps exactly one connection, to the scene the item is on now. Calling it again on the same
// scene changes nothing while the connection lives. On leaving a scene the old connection is
// dropped and none is made, so a former scene cannot trigger this editor's signals.
void NoteLRCEditBaseProxyItem::followScene()
{
    SingPatternEditGraphicsScene *editScene = scene();
    if (editScene == m_followedScene && (editScene == nullptr || m_sceneConnection))
        return;
    disconnect(m_sceneConnection);
    m_sceneConnection = {};
    m_followedScene = editScene;
    if (editScene) {
        m_sceneConnection = connect(editScene, &SingPatternEditGraphicsScene::lyricEditingNoteChanged,
            this, &NoteLRCEditBaseProxyItem::editingNoteChanged);
    }
}

SingPatternEditGraphicsScene *NoteLRCEditBaseProxyItem::scene() const
{
    // The base call is qualified because this method hides it; unqualified, it would call itself.
    // A scene of another type gives null.
    return qobject_cast<SingPatternEditGraphicsScene *>(QGraphicsItem::scene());
}

SingPatternEditState *NoteLRCEditBaseProxyItem::state() const
{
    return m_note ? m_note->state() : nullptr;
}

bool NoteLRCEditBaseProxyItem::hasNoteEditing() const
{
    const SingPatternEditGraphicsScene *editScene = scene();
    return editScene && editScene->hasNoteLRCEditing();
}

bool NoteLRCEditBaseProxyItem::isNoteEditing() const
{
    const SingPatternEditGraphicsScene *editScene = scene();
    return editScene && m_note && editScene->lyricEditingNote() == m_note;
}

bool NoteLRCEditBaseProxyItem::isEditingActive() const
{
    // isNoteEditing has checked m_note for null, so it must stay the first operand.
    return isNoteEditing() && m_note->activeLRCEditItem() == this;
}

// One click is enough only while an edit is already running somewhere. With no edit open the
// answer is false; with another note being edited it is true; on the edited note it is true for
// the editor that is not open and false for the one that is.
bool NoteLRCEditBaseProxyItem::canSingleClickEnterEdit() const
{
    if (!hasNoteEditing())
        return false;
    if (isNoteEditing())
        return m_note->activeLRCEditItem() != this;
    return true;
}

void NoteLRCEditBaseProxyItem::retainEditWidget()
{
    if (m_proxy)
        return;
    // A virtual call, so the widget cannot be made in this class's constructor. The widget has to
    // be parentless for the proxy to embed it, and the proxy takes ownership of it.
    m_editWidget = constructEditWidget();
    m_proxy = new QGraphicsProxyWidget(this);
    m_proxy->setWidget(m_editWidget);
    m_proxy->setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
}

void NoteLRCEditBaseProxyItem::triggerLyricEdit()
{
    retainEditWidget();
    if (!m_editWidget) {
        A_ASSERT(m_editWidget);
        return;
    }
    // Entering finishes the edit open elsewhere, and that commit may remove this item, so the
    // members are read again only if it survived.
    const QPointer<NoteLRCEditBaseProxyItem> self(this);
    m_editWidget->enterEdit();
    // A refused entry (an invalid phoneme edit open elsewhere) leaves this editor closed.
    if (self && m_note && m_note->activeLRCEditItem() == this)
        show();
}

void NoteLRCEditBaseProxyItem::cancelEdit()
{
    if (m_editWidget && m_note && m_note->activeLRCEditItem() == this)
        m_editWidget->cancelEdit();
}

// False means this editor was not the open one and nothing was committed.
bool NoteLRCEditBaseProxyItem::finishEdit(FinishMode mode)
{
    if (!m_editWidget || !m_note || m_note->activeLRCEditItem() != this)
        return false;
    return m_editWidget->commitEdit(mode);
}

QString NoteLRCEditBaseProxyItem::editText() const
{
    const QTextEdit *edit = m_editWidget ? m_editWidget->textEdit() : nullptr;
    return edit ? edit->toPlainText() : entityText();
}

// Before the editor widget exists the text is dropped. Afterwards it goes through the field's
// textChanged signal, just as typing does.
void NoteLRCEditBaseProxyItem::setEditText(const QString &text)
{
    if (QTextEdit *edit = m_editWidget ? m_editWidget->textEdit() : nullptr)
        edit->setPlainText(text);
}

const QFont &NoteLRCEditBaseProxyItem::font()
{
    // Built once and never changed, which the cached widths rely on: they are keyed by text alone
    // and would go stale with another font.
    static const QFont editorFont = [] {
        QFont configured;
        configured.setPixelSize(11);
        configured.setWeight(QFont::Weight(400));
        return configured;
    }();
    return editorFont;
}

int NoteLRCEditBaseProxyItem::fontWidth(const QString &text)
{
    static QCache<QString, int> widths(kWidthCacheSize);
    if (const int *cached = widths.object(text))
        return *cached;
    const int width = QFontMetrics(font()).horizontalAdvance(text);
    // The cache owns the allocated int and may evict entries on insert, so the local copy is
    // returned.
    widths.insert(text, new int(width), 1);
    return width;
}

// ---- lyric ---------------------------------------------------------------------------------

NoteLRCEditGraphemeProxyItem::NoteLRCEditGraphemeProxyItem(SingNoteGraphicsObject *note)
    : NoteLRCEditBaseProxyItem(note)
{ }

QString NoteLRCEditGraphemeProxyItem::entityText() const
{
    return note() ? note()->viewLyric() : QString();
}

void NoteLRCEditGraphemeProxyItem::syncPos()
{
    if (!note())
        return;
    const QRectF rect = note()->noteRect();
    // For a block with top 0 and height 24 this gives 0 + 12 - 9 = 3.
    setPos(0, rect.top() + rect.height() * 0.5 - kGraphemeHalfHeight);
}

QRectF NoteLRCEditGraphemeProxyItem::noteArea() const
{
    return note() ? note()->noteRect() : QRectF();
}

NoteLRCEditBaseWidget *NoteLRCEditGraphemeProxyItem::constructEditWidget()
{
    auto *widget = new NoteLRCEditGraphemeWidget(this);
    connect(widget, &NoteLRCEditGraphemeWidget::editFinished, this,
        &NoteLRCEditGraphemeProxyItem::onEditWidgetEditFinished);
    return widget;
}

void NoteLRCEditGraphemeProxyItem::onEditWidgetEditFinished(
    SingPatternEditEnums::LRCEditFinishMode mode, const QString &text, bool isFromLyricBox)
{
    // The lyric is the user's text: its length only.
    QOV_LOG_DEBUG << "lyric edit finished, mode:" << int(mode) << "length:" << text.size()
                  << "isFromLyricBox:" << isFromLyricBox;
    // The commit runs before commitOnNote returns, so the lambda can hold the text by reference.
    commitOnNote(mode, false,
        [&text, isFromLyricBox](SingNoteGraphicsObject *item) {
            item->commitGraphemeEdit(text, isFromLyricBox);
        });
}

// ---- syllable ------------------------------------------------------------------------------

NoteLRCEditSyllableProxyItem::NoteLRCEditSyllableProxyItem(SingNoteGraphicsObject *note)
    : NoteLRCEditBaseProxyItem(note)
{
    // Each animation step writes offsetX, whose signal moves the item through syncPos; without
    // this connection the shake would change the number only.
    connect(this, &NoteLRCEditSyllableProxyItem::offsetXChanged, this,
        &NoteLRCEditSyllableProxyItem::syncPos);
    syncPos();
}

QString NoteLRCEditSyllableProxyItem::entityText() const
{
    return entityTextOf(note());
}

QString NoteLRCEditSyllableProxyItem::entityTextOf(const SingNoteGraphicsObject *note)
{
    const std::shared_ptr<SingNote> singNote = note ? note->note() : nullptr;
    if (!singNote)
        return {};
    if (singNote->isTenutoNote())
        return QStringLiteral("-");
    const Syllable &own = singNote->syllable();
    // Any one part is enough: a syllable with a single head consonant and no vowel still counts as
    // the note's own and hides the default one.
    const bool hasOwn = !own.vowel().isEmpty() || own.headConsonantCount() > 0
        || own.tailConsonantCount() > 0;
    return (hasOwn ? own : singNote->defaultSyllable()).toString();
}

void NoteLRCEditSyllableProxyItem::syncPos()
{
    setPos(m_offsetX, kSyllableItemY);
}

QRectF NoteLRCEditSyllableProxyItem::noteArea() const
{
    return note() ? note()->syllableMouseRect() : QRectF();
}

void NoteLRCEditSyllableProxyItem::setOffsetX(int offsetX)
{
    // Steps that round to the same whole offset cause no signal and no move.
    if (offsetX == m_offsetX)
        return;
    m_offsetX = offsetX;
    emit offsetXChanged();
}

NoteLRCEditBaseWidget *NoteLRCEditSyllableProxyItem::constructEditWidget()
{
    auto *widget = new NoteLRCEditSyllableWidget(this);
    connect(widget, &NoteLRCEditSyllableWidget::askShakeAnimation, this,
        &NoteLRCEditSyllableProxyItem::startShakeAnimation);
    connect(widget, &NoteLRCEditSyllableWidget::editFinished, this,
        &NoteLRCEditSyllableProxyItem::onEditWidgetEditFinished);
    return widget;
}

NoteLRCEditSyllableWidget *NoteLRCEditSyllableProxyItem::syllableWidget() const
{
    // The cast holds because the base class takes its widget only from constructEditWidget, which
    // makes this type here. Null until the editor is first made.
    return static_cast<NoteLRCEditSyllableWidget *>(editWidget());
}

bool NoteLRCEditSyllableProxyItem::isEditingContentValid() const
{
    const NoteLRCEditSyllableWidget *widget = syllableWidget();
    return !widget || widget->isEditingContentValid();
}

void NoteLRCEditSyllableProxyItem::hintUserForInvalidSyllableIfNeeded()
{
    if (NoteLRCEditSyllableWidget *widget = syllableWidget())
        widget->hintUserForInvalidSyllableIfNeeded();
}

LanguageNS::Language NoteLRCEditSyllableProxyItem::language() const
{
    const std::shared_ptr<SingNote> singNote = note() ? note()->note() : nullptr;
    return singNote ? singNote->language() : LanguageNS::Language();
}

// Has its own cache beside fontWidth's, since one key stands for two widths: the raw text there,
// the formatted text here. A hit also skips the formatting.
int NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(const QString &syllable)
{
    static QCache<QString, int> widths(kWidthCacheSize);
    if (const int *cached = widths.object(syllable))
        return *cached;
    const int width = QFontMetrics(font()).horizontalAdvance(
        SingPatternEditUtils::formatSyllableStrToViewStr(syllable));
    widths.insert(syllable, new int(width), 1);
    return width;
}

void NoteLRCEditSyllableProxyItem::startShakeAnimation()
{
    // A running shake is not restarted.
    if (m_shakeAnimation)
        return;
    auto *animation = new QPropertyAnimation(this, QByteArrayLiteral("offsetX"), this);
    animation->setDuration(kShakeMs);
    animation->setStartValue(0);
    for (const auto &[step, value] : kShakeKeys)
        animation->setKeyValueAt(step, value);
    animation->setEndValue(0);
    animation->setLoopCount(1);
    // The curve is applied to the progress before the offsets are looked up, so the pair at 0.3 is
    // not reached at 300 ms.
    animation->setEasingCurve(QEasingCurve::OutElastic);
    m_shakeAnimation = animation;
    // The animation deletes itself when it stops. The guarded pointer then becomes null, which is
    // what lets the next shake start.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NoteLRCEditSyllableProxyItem::onEditWidgetEditFinished(
    SingPatternEditEnums::LRCEditFinishMode mode, const QString &text)
{
    // Phonemes are the user's text too: the length only.
    QOV_LOG_DEBUG << "syllable edit finished, mode:" << int(mode) << "length:" << text.size();
    // True tells the scene on a Tab move that the phoneme editor was the one left, where the lyric
    // editor passes false.
    commitOnNote(mode, true,
        [&text](SingNoteGraphicsObject *item) { item->commitSyllableEdit(text); });
}
