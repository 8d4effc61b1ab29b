/*
 * Drives the phoneme editor of a note through real key events and direct calls, and checks its
 * colouring, validity, commit and size. Most tests open the editor on a note by index, change the
 * text in its field, then read the result back from the editor, the note's item, the manager and
 * the pattern. Those must agree: a text the editor rejects also makes the manager report an
 * illegal syllable, which keeps the edit open. Leaving by Escape or cancelling is the way out that
 * does not commit, and a valid Return gives one undo step.
 */
#include "EditorFixture.h"

#include <QFontMetrics>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "Feature/Create/Assemble/PatternEdit/Sing/SingPatternEditUtils/SingPatternEditUtils.h"

namespace {

class PhonemeEditorTest : public EditorFixture
{
protected:
    // The field's runs as text and colour ("" where no colour is set), in order.
    static QList<std::pair<QString, QString>> runs(const QTextEdit *field)
    {
        // A fragment is a stretch of text with one character format, so neighbours of the same
        // colour come back as one run. An empty document has a block but no fragments and gives an
        // empty list, which is what the empty case expects.
        QList<std::pair<QString, QString>> result;
        for (QTextBlock block = field->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const QBrush brush = fragment.charFormat().foreground();
                // QColor::name() writes lower-case hex; upper case makes it comparable with the
                // constants below. The no-brush check comes first, because an unset brush still
                // reports a colour and blanks would look as if they were coloured.
                result.append({fragment.text(),
                    brush.style() == Qt::NoBrush ? QString() : brush.color().name().toUpper()});
            }
        }
        return result;
    }
};

using Runs = QList<std::pair<QString, QString>>;

// One row of the colouring test: what is typed, the runs it must leave in the field, and whether
// the whole text counts as valid.
struct ColourCase
{
    // Becomes the suffix of the generated test name, so it must be unique among the cases and hold
    // only letters, digits and underscores.
    const char *name;
    QString typed;
    Runs expected;
    bool valid;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ColourCase. Without it a failure would print the row as raw bytes.
void PrintTo(const ColourCase &colourCase, std::ostream *os)
{
    *os << colourCase.name;
}

class PhonemeColourTest : public PhonemeEditorTest,
                          public ::testing::WithParamInterface<ColourCase>
{
};

// In the cases below white marks an accepted phoneme, amber the vowels when there are two of them,
// and red a token that is not a known phoneme.
const QString kWhite = QStringLiteral("#FFFFFF");
const QString kAmber = QStringLiteral("#FCBD31");
const QString kRed = QStringLiteral("#EB5757");

// Typed text stays exactly what was typed (blanks, markup and all); only the colours change.
TEST_P(PhonemeColourTest, typedPhonemesAreColouredAndChecked)
{
    const ColourCase &colourCase = GetParam();
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(2);
    QTextEdit *field = editor->textEdit();

    // Typed key by key over the selected start text: each key re-colours the field.
    field->selectAll();
    // Clears the start text. In the empty case keyClicks() then sends nothing, so the checks see
    // the state this Delete leaves.
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, colourCase.typed);

    EXPECT_EQ(field->toPlainText(), colourCase.typed);
    EXPECT_EQ(runs(field), colourCase.expected);
    EXPECT_EQ(editor->isSyllableEditingContentValid(), colourCase.valid);
    // The same verdict is read at three levels, the editor, the note's proxy item and the manager,
    // so a level that fails to pass it on shows up here.
    EXPECT_EQ(item(2)->syllableEdit()->isEditingContentValid(), colourCase.valid);
    EXPECT_EQ(manager()->isSyllableLegal(), colourCase.valid);
    // Colouring on each key must leave the cursor after the last typed character; if it jumped,
    // the following keys would land in the wrong place.
    EXPECT_EQ(field->textCursor().position(), colourCase.typed.size());
}

// Blanks separate tokens and stay uncoloured: "a  i" gives three runs, with both blanks in the
// middle one. One bad token makes the whole text invalid while its neighbours keep their own
// colour, as "l" stays white beside "xx". The markup cases are split at the blank like other text,
// so "<img src=x>" gives two red tokens.
INSTANTIATE_TEST_SUITE_P(Cases, PhonemeColourTest,
    ::testing::Values(ColourCase {"knownPhonemes", QStringLiteral("l i"),
                          {{"l", kWhite}, {" ", ""}, {"i", kWhite}}, true},
        ColourCase {"twoVowelsAmber", QStringLiteral("a  i"),
            {{"a", kAmber}, {"  ", ""}, {"i", kAmber}}, false},
        ColourCase {"unknownRed", QStringLiteral("l xx"), {{"l", kWhite}, {" ", ""}, {"xx", kRed}},
            false},
        ColourCase {"markupStaysText", QStringLiteral("<b>&amp; a"),
            {{"<b>&amp;", kRed}, {" ", ""}, {"a", kWhite}}, false},
        ColourCase {"storedImageStaysText", QStringLiteral("<img src=x>"),
            {{"<img", kRed}, {" ", ""}, {"src=x>", kRed}}, false},
        ColourCase {"emptyIsValid", QString(), {}, true}),
    [](const ::testing::TestParamInfo<ColourCase> &info) { return std::string(info.param.name); });

TEST_F(PhonemeEditorTest, runsAreEscapedInTheRichText)
{
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(2);
    // The blank sits in a span with white-space: pre, since rich text would otherwise collapse
    // several blanks into one. The "<" is escaped to "&lt;", or the field would read it as the
    // start of a tag.
    EXPECT_EQ(editor->styledEditTextProvider(QStringLiteral("a <")),
        QStringLiteral("<font color=\"#FFFFFF\">a</font><span style='white-space: pre;'> </span>"
                       "<font color=\"#EB5757\">&lt;</font>"));
    EXPECT_EQ(editor->styledEditTextProvider(QString()), QString());
}

TEST_F(PhonemeEditorTest, startTextAndPlaceholder)
{
    // A note without phonemes of its own: the editor starts from its lyric's default ones.
    pattern()->getNoteAt(5)->setLyric(QStringLiteral("ni"));
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(5);
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("n i"));
    EXPECT_EQ(editor->textEdit()->placeholderText(), QStringLiteral("n i"));
    EXPECT_TRUE(editor->isSyllableEditingContentValid());
    // Input methods are off both as a widget attribute and in the answer to the input method
    // query, so phonemes arrive as plain key presses.
    EXPECT_FALSE(editor->textEdit()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(query(Qt::ImEnabled).toBool());
    // Leaves the first editor before the next one is opened.
    type(Qt::Key_Escape);

    // A "-" note's editor starts from "-", which blocks nothing.
    editor = openPhonemeEditor(1);
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("-"));
    EXPECT_TRUE(editor->isSyllableEditingContentValid());
    EXPECT_TRUE(manager()->isSyllableLegal());
}

// Validity is asked of items whose editor widget does not exist yet. The null widget must count as
// valid, and a request for a hint must create no animation.
TEST_F(PhonemeEditorTest, unopenedEditorNeverBlocks)
{
    NoteLRCEditSyllableProxyItem *phonemeItem = item(2)->syllableEdit();
    EXPECT_EQ(phonemeItem->editWidget(), nullptr);
    EXPECT_TRUE(phonemeItem->isEditingContentValid());
    EXPECT_TRUE(phonemeItem->checkSyllableValid());
    phonemeItem->hintUserForInvalidSyllableIfNeeded();
    EXPECT_EQ(phonemeItem->shakeAnimation(), nullptr);
}

// An invalid text is never committed: every attempt shakes, the edit stays open and blocks
// playback and other editors; Escape leaves with the phonemes the note had.
TEST_F(PhonemeEditorTest, invalidPhonemesShakeAndStayOpen)
{
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(2);
    NoteLRCEditSyllableProxyItem *phonemeItem = item(2)->syllableEdit();
    QSignalSpy shakes(editor, &NoteLRCEditSyllableWidget::askShakeAnimation);
    QSignalSpy finished(editor, &NoteLRCEditSyllableWidget::editFinished);
    // Setting the text by code runs the same check as typing, which the assertion on the manager
    // confirms before the rest relies on it.
    editor->textEdit()->setPlainText(QStringLiteral("l xx"));
    ASSERT_FALSE(manager()->isSyllableLegal());

    type(Qt::Key_Return);
    type(Qt::Key_Tab);
    EXPECT_EQ(shakes.count(), 2);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(editingIndex(), 2);
    // The animation is destroyed when it ends, so it is held in a QPointer, which turns null at
    // that moment. The wait further down depends on this; a raw pointer would dangle.
    QPointer<QPropertyAnimation> shake = phonemeItem->shakeAnimation();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->duration(), 1000);
    EXPECT_TRUE(qovtest::waitUntil([&] { return phonemeItem->offsetX() != 0; }));
    // The item rests at x 0, so during the shake its x equals the offset alone.
    EXPECT_EQ(phonemeItem->pos().x(), phonemeItem->offsetX());

    // Another editor is refused while this one is invalid.
    item(5)->enterGraphemeEdit();
    EXPECT_EQ(editingIndex(), 2);
    EXPECT_FALSE(item(5)->graphemeEdit()->isVisible());

    // Focus loss shakes and schedules nothing.
    phonemeItem->proxy()->clearFocus();
    // Two shakes came from Return and Tab, and losing the focus adds the third.
    EXPECT_EQ(shakes.count(), 3);
    // A shake asked while one runs does not restart it.
    EXPECT_EQ(phonemeItem->shakeAnimation(), shake.data());
    EXPECT_TRUE(qovtest::waitUntil([&] { return shake.isNull(); }, 3000));
    EXPECT_EQ(phonemeItem->offsetX(), 0);
    EXPECT_EQ(phonemeItem->pos(), QPointF(0, -20));
    // Checked again after the shake has run out, so that an edit closed late by the focus loss
    // would be caught.
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(editingIndex(), 2);

    // With the earlier animation gone, a new request starts a new one.
    phonemeItem->hintUserForInvalidSyllableIfNeeded();
    EXPECT_NE(phonemeItem->shakeAnimation(), nullptr);

    // Cancelling ends the edit despite the invalid text: one finished signal, no undo step, and
    // the note's own phonemes still empty.
    editor->cancelEdit();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(pattern()->getNoteAt(2)->syllable().toString(), QString());
    EXPECT_TRUE(manager()->isSyllableLegal());
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(PhonemeEditorTest, validPhonemesCommitAsOneStep)
{
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(2);
    editor->textEdit()->setPlainText(QStringLiteral("m a"));
    type(Qt::Key_Return);
    EXPECT_EQ(pattern()->getNoteAt(2)->syllable().toString(), QStringLiteral("m a"));
    EXPECT_EQ(editingIndex(), -1);
    EXPECT_EQ(undoCount(), 1);
}

// The text is not touched here; only the note's language changes, and the open editor has to judge
// the same text anew.
TEST_F(PhonemeEditorTest, languageChangeRecolours)
{
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(2);
    editor->textEdit()->setPlainText(QStringLiteral("l a"));
    ASSERT_TRUE(editor->isSyllableEditingContentValid());

    // English has no "l".
    const std::shared_ptr<SingNote> singNote = pattern()->getNoteAt(2);
    // The language is set before the signal is emitted, so a listener reading the note already
    // finds the new one.
    singNote->setLanguage(LanguageNS::Language::ENG);
    emit m_state->noteLanguageChanged(singNote);

    EXPECT_FALSE(editor->isSyllableEditingContentValid());
    // value(0) gives an empty pair when there are no runs, so a missing run fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(runs(editor->textEdit()).value(0), std::make_pair(QStringLiteral("l"), kRed));
    EXPECT_EQ(editor->textEdit()->toPlainText(), QStringLiteral("l a"));
}

// The field is as wide as the longer of its text and its placeholder, plus 20.
TEST_F(PhonemeEditorTest, fieldFollowsTheLongerText)
{
    // A lyric with default phonemes, so that the placeholder has a width of its own.
    pattern()->getNoteAt(5)->setLyric(QStringLiteral("ni"));
    NoteLRCEditSyllableWidget *editor = openPhonemeEditor(5);
    QTextEdit *field = editor->textEdit();
    const QFontMetrics metrics(field->font());
    EXPECT_EQ(field->font().pixelSize(), 11);
    ASSERT_EQ(field->placeholderText(), QStringLiteral("n i"));
    const int placeholder = metrics.horizontalAdvance(field->placeholderText());
    // Makes sure that "a" is really narrower than the placeholder; otherwise that row would not
    // show the placeholder deciding the width.
    ASSERT_GT(placeholder, metrics.horizontalAdvance(QStringLiteral("a")));
    for (const QString &text : {QString(), QStringLiteral("a"), QStringLiteral("zh w a ng ng ng")}) {
        field->setPlainText(text);
        // For the empty text and for "a" the placeholder "n i" wins; for the long text its own
        // advance does. The editor takes the same width as its field.
        const int expected = qMax(metrics.horizontalAdvance(text), placeholder) + 20;
        EXPECT_EQ(field->width(), expected) << text.toStdString();
        EXPECT_EQ(editor->width(), expected) << text.toStdString();
    }
}

TEST_F(PhonemeEditorTest, sharedFontAndWidths)
{
    const QFont &font = NoteLRCEditBaseProxyItem::font();
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_EQ(font.weight(), QFont::Weight(400));
    const QFontMetrics metrics(font);
    for (const QString &text : {QStringLiteral("啦"), QStringLiteral("Amazing"), QStringLiteral("l i")}) {
        // Asked twice on purpose: a repeated request for the same text must give the same width as
        // the first.
        EXPECT_EQ(NoteLRCEditBaseProxyItem::fontWidth(text), metrics.horizontalAdvance(text));
        EXPECT_EQ(NoteLRCEditBaseProxyItem::fontWidth(text), metrics.horizontalAdvance(text));
        // The phoneme width is measured on the formatted view string, not on the raw text passed
        // in.
        EXPECT_EQ(NoteLRCEditSyllableProxyItem::formattedSyllableTextWidth(text),
            metrics.horizontalAdvance(SingPatternEditUtils::formatSyllableStrToViewStr(text)));
    }
}

} // namespace
