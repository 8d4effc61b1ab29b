/*
 * Edits the phonemes of one note in place, colouring them as they are typed and refusing to commit
 * a text that is not valid for the note's language. A change of the raw text, or of the note's
 * language during an edit, recolours the field and then recomputes m_contentValid. Both commit
 * paths consult that flag before going to the base class, and a refused commit asks for a shake
 * animation instead. Colouring replaces the field's document, so it runs with signals blocked and
 * puts the cursor back.
 */
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditSyllableWidget.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Core/QString/QStringHelper.h"
#include "Component/LanguageUtils/LanguageUtils.h"
#include "Component/Project/SingNote.h"
#include "Component/Project/Syllable.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBaseProxyItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditTextEdit.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/SingNoteGraphicsObject.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditState/SingPatternEditState.h"

namespace {

constexpr int kFieldHeight = 18;
constexpr int kFieldMinimumWidth = 16;
// Room around the text inside the field.
constexpr int kTextPadding = 20;

const char *const kTextEditStyle = "#textEdit{\n"
                                   "border: 1px solid #FFFFFF;\n"
                                   "background-color: rgb(0, 0, 0);\n"
                                   "color: rgb(255, 255, 255);\n"
                                   "selection-color: black;\n"
                                   "selection-background-color: white;\n"
                                   "font-size: 11px;\n"
                                   "padding-left: 2px;\n"
                                   "}";

// HTML folds runs of white space into one blank; "pre" keeps them, so the styled text has the same
// length as the typed one and cursor positions still fit.
const QString kSpaceRun = QStringLiteral("<span style='white-space: pre;'>%1</span>");
const QString kVowelRun = QStringLiteral("<font color=\"#FCBD31\">%1</font>");
const QString kUnknownRun = QStringLiteral("<font color=\"#EB5757\">%1</font>");
const QString kPhoneRun = QStringLiteral("<font color=\"#FFFFFF\">%1</font>");

// Null when the widget has no note item, or when the item holds no note; callers have to check.
std::shared_ptr<SingNote> singNoteOf(const NoteLRCEditBaseWidget *widget)
{
    const SingNoteGraphicsObject *item = widget->note();
    return item ? item->note() : nullptr;
}

// Maximal runs of white space and of other characters, in order.
QStringList splitRuns(const QString &text)
{
    // "a  b" gives "a", "  ", "b". Joining the runs restores the text exactly, which the colouring
    // relies on.
    QStringList runs;
    QString run;
    bool runIsSpace = false;
    for (const QChar c : text) {
        // A run is closed when the kind of character flips. The empty test keeps the first
        // character from closing a run that has not begun.
        if (!run.isEmpty() && c.isSpace() != runIsSpace) {
            runs.append(run);
            run.clear();
        }
        runIsSpace = c.isSpace();
        run.append(c);
    }
    // The last run has no following flip to close it, and an empty text yields no runs at all.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

} // namespace

NoteLRCEditSyllableWidget::NoteLRCEditSyllableWidget(NoteLRCEditSyllableProxyItem *parentItem)
    : NoteLRCEditBaseWidget(parentItem)
{
    setObjectName(QStringLiteral("NoteLRCEditSyllableWidget"));
    resize(184, 18);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("#NoteLRCEditSyllableWidget {\nbackground: transparent;\n}"));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    m_horizontalLayout = new QHBoxLayout(this);
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
    m_horizontalLayout->setSpacing(0);

    m_textEdit = new NoteLRCEditTextEdit(this);
    m_textEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_textEdit->setMinimumSize(kFieldMinimumWidth, kFieldHeight);
    m_textEdit->setMaximumHeight(kFieldHeight);
    m_textEdit->setStyleSheet(QString::fromLatin1(kTextEditStyle));
    m_horizontalLayout->addWidget(m_textEdit);

    initTextEdit(m_textEdit);
    // Repeated on the field because it is the one with the keyboard focus: QTextEdit turns input
    // methods on for itself, and the parent's setting does not reach it.
    m_textEdit->setAttribute(Qt::WA_InputMethodEnabled, false);

    if (SingPatternEditState *editState = state()) {
        connect(editState, &SingPatternEditState::noteLanguageChanged, this,
            [this](const std::shared_ptr<SingNote> &changed) {
                // The signal covers any note, so changes to others are dropped, as are changes
                // while no edit is active. The same text can be valid in one language and not in
                // another, hence both the colours and the flag are redone.
                const NoteLRCEditBaseProxyItem *item = this->parentItem();
                if (!changed || changed != singNoteOf(this) || !item || !item->isEditingActive())
                    return;
                polishEditingContent();
                updateSyllableEditingContentValid();
            });
    }
}

QTextEdit *NoteLRCEditSyllableWidget::textEdit() const
{
    return m_textEdit;
}

void NoteLRCEditSyllableWidget::initTextEditText(const QString &text)
{
    NoteLRCEditBaseWidget::initTextEditText(text);
    if (m_textEdit) {
        const std::shared_ptr<SingNote> singNote = singNoteOf(this);
        // Shown while the field is empty, and also measured by updateEditWidth(), so the field is
        // wide enough to read it.
        m_textEdit->setPlaceholderText(singNote ? singNote->defaultSyllable().toString() : QString());
    }
    updateSyllableEditingContentValid();
}

void NoteLRCEditSyllableWidget::onRawInputTextChanged()
{
    polishEditingContent();
    updateSyllableEditingContentValid();
}

// Judges the raw input during an active edit and the item's own text otherwise. Empty text counts
// as valid, and so does any text when there is no note to check it against.
void NoteLRCEditSyllableWidget::updateSyllableEditingContentValid()
{
    const NoteLRCEditBaseProxyItem *item = parentItem();
    const QString text = item && item->isEditingActive()
        ? rawInputText()
        : (item ? item->entityText() : QString());
    const std::shared_ptr<SingNote> singNote = singNoteOf(this);
    bool valid = true;
    if (!text.isEmpty() && singNote) {
        // A "-" note's editor starts from "-": its own text, not a syllable to reject.
        if (singNote->isTenutoNote() && text.trimmed() == QLatin1String("-")) {
            valid = true;
        } else {
            const LanguageNS::Language noteLanguage = singNote->language();
            valid = Syllable::fromString(noteLanguage, text).isValidFor(noteLanguage);
        }
    }
    // Signals changes only, so typing more characters into an already invalid text does not notify
    // again.
    if (valid == m_contentValid)
        return;
    m_contentValid = valid;
    emit isSyllableEditingContentValidChanged();
}

QString NoteLRCEditSyllableWidget::styledEditTextProvider(QString text) const
{
    if (text.isEmpty())
        return {};
    const LanguageUtils *utils = LanguageUtils::instance();
    const LanguageNS::Language noteLanguage = language();
    const QStringList runs = splitRuns(text);
    // Vowels are highlighted only when there are at least two: among three phones with two vowels,
    // both vowels turn yellow, while a single vowel stays white like the consonants. Without
    // LanguageUtils the count is 0 and each phone gets the unknown colour.
    const auto vowelCount = std::count_if(runs.cbegin(), runs.cend(), [&](const QString &run) {
        return utils && utils->isVowel(noteLanguage, run);
    });
    QString result;
    for (const QString &run : runs) {
        // Escaped before it goes into the markup, or a typed "<" or "&" would be read as HTML and
        // disappear from the field.
        const QString escaped = run.toHtmlEscaped();
        if (QStringHelper::isSpaceString(run))
            result += kSpaceRun.arg(escaped);
        else if (utils && utils->isSupportedPhone(noteLanguage, run))
            result += (vowelCount >= 2 && utils->isVowel(noteLanguage, run) ? kVowelRun : kPhoneRun)
                          .arg(escaped);
        else
            result += kUnknownRun.arg(escaped);
    }
    return result;
}

void NoteLRCEditSyllableWidget::polishEditingContent()
{
    if (!m_textEdit)
        return;
    const QString raw = rawInputText();
    const QString styled = styledEditTextProvider(raw);
    // Styled text carries tags unless it is empty, so this returns just for an empty field.
    if (styled == raw)
        return;
    // setHtml() emits textChanged, which would lead back into this method through the raw text
    // handling.
    const QSignalBlocker blocker(m_textEdit);
    const int position = m_textEdit->textCursor().position();
    m_textEdit->setHtml(styled);
    QTextCursor cursor = m_textEdit->textCursor();
    // setHtml() puts the cursor at the start, so the old position is restored. characterCount()
    // includes the closing paragraph mark: "ab" counts 3, and 2 is the last valid position.
    cursor.setPosition(qMin(position, m_textEdit->document()->characterCount() - 1));
    m_textEdit->setTextCursor(cursor);
}

// A hidden editor counts as valid whatever the flag says, so a leftover invalid text does not
// block others.
bool NoteLRCEditSyllableWidget::isEditingContentValid() const
{
    return !isVisible() || m_contentValid;
}

void NoteLRCEditSyllableWidget::hintUserForInvalidSyllableIfNeeded()
{
    if (!m_contentValid)
        emit askShakeAnimation();
}

// The refusal happens before the base is called, so the edit stays open with its text and the user
// can correct it.
bool NoteLRCEditSyllableWidget::commitEdit(FinishMode mode)
{
    if (!m_contentValid) {
        emit askShakeAnimation();
        return false;
    }
    return NoteLRCEditBaseWidget::commitEdit(mode);
}

bool NoteLRCEditSyllableWidget::commitEditLater(FinishMode mode)
{
    // Tested when the commit is requested, so an invalid text is not even scheduled and the shake
    // comes at once.
    if (!m_contentValid) {
        emit askShakeAnimation();
        return false;
    }
    return NoteLRCEditBaseWidget::commitEditLater(mode);
}

void NoteLRCEditSyllableWidget::updateEditWidth()
{
    if (!m_textEdit)
        return;
    m_textEdit->ensurePolished();
    const QFontMetrics metrics(m_textEdit->font());
    // The wider of text and placeholder decides: 10px of text beside a 24px placeholder gives
    // max(30, 44) = 44px, so emptying the field does not shrink it below its hint.
    const int width = qMax(metrics.horizontalAdvance(m_textEdit->toPlainText()) + kTextPadding,
        metrics.horizontalAdvance(m_textEdit->placeholderText()) + kTextPadding);
    if (m_textEdit->width() != width)
        m_textEdit->resize(width, m_textEdit->sizeHint().height());
}

void NoteLRCEditSyllableWidget::updateWidth()
{
    // Does nothing while hidden; the field is sized first because the widget then copies its size.
    if (!isVisible() || !m_textEdit)
        return;
    updateEditWidth();
    resize(m_textEdit->size());
}

void NoteLRCEditSyllableWidget::emitEditFinished(FinishMode mode, const QString &text)
{
    emit editFinished(mode, text);
}

void NoteLRCEditSyllableWidget::mouseReleaseEvent(QMouseEvent *event)
{
    QOV_LOG_DEBUG << "phoneme editor: mouse release passed on";
    // An ignored mouse event travels on to the parent widget instead of ending here.
    if (event)
        event->ignore();
}
