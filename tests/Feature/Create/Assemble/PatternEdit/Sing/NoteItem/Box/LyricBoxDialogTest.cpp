/*
 * Drives the lyric box from its text field to the notes: how lyric units are counted against
 * notes, how the skip and continue options are shared with the manager, how the box is placed over
 * its cover, and how it answers. Loose boxes are enough for counting and clean-up, while boxes
 * opened through the manager also bring the cover and a callback whose answers the fixture
 * collects. A finished box is deleted only later, so the tests run the pending deletions
 * themselves. The last suite goes the whole way, from selected notes through typed words to one
 * undo step.
 */
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextEdit>

#include <functional>

#include "../../Lyric/LyricFixture.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"
#include "Component/LanguageUtils/Japanese/JapaneseUtils.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditBGCoverWidget.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/LRC/NoteLRCEditDialog.h"
#include "support/QtWaiters.h"

namespace {

using LanguageNS::Language;

// Finds a child of the box by object name and type. A miss is recorded under that name without
// ending the test, and null is returned.
template <typename T>
T *part(const QWidget *dialog, const char *name)
{
    T *found = dialog->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString countLine(const QWidget *dialog)
{
    return part<QLabel>(dialog, "label")->text();
}

// Units come first, notes second: countText(2, 4) gives "填充音符 2/4".
QString countText(int units, int notes)
{
    return QStringLiteral("填充音符 %1/%2").arg(units).arg(notes);
}

// Closing deletes the box later; this runs the deletion now.
void runDeferredDeletes()
{
    // A null receiver means the pending deletions of all objects are carried out, not just those
    // of one box. Without this they would wait for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Base of the suites here. It offers two ways to get a box: openBox goes through the manager and
// so has cover and callback, looseBox is only the dialog.
class LyricBoxDialogTest : public LyricFixture
{
protected:
    void TearDown() override
    {
        // The test's edits are not for keeping: hiding the studio would ask about them.
        RIRUndoStack::instance()->clear();
        CreateManager::instance()->hideCreate();
        LyricFixture::TearDown();
        // Comes last, so that boxes closed during the steps above are gone before the next test
        // starts.
        runDeferredDeletes();
    }

    // A box opened by the manager for the scene; its answers land in m_answers.
    NoteLRCEditDialog *openBox(const QString &lyric, int count, int singable)
    {
        // The callback appends to the fixture, so the size of m_answers tells how often a box has
        // answered, not only what it said.
        manager()->openLyricEditDialog(
            {lyric, count, singable}, m_scene, [this](bool accepted, const QString &text) {
                m_answers.append({accepted, text});
            });
        const QList<NoteLRCEditDialog *> open = manager()->openLyricEditDialogs();
        // The newest box is taken from the end of the list. Null means that none was opened, so
        // callers check it before use.
        return open.isEmpty() ? nullptr : open.constLast();
    }
    // A box on its own, never shown; deleted by the test.
    std::unique_ptr<NoteLRCEditDialog> looseBox(const QString &lyric, int count, int singable)
    {
        auto dialog = std::make_unique<NoteLRCEditDialog>();
        dialog->setLyric(lyric);
        dialog->setSrcNoteCount(count, singable);
        return dialog;
    }
    QWidget *studio() { return CreateManager::instance()->getMainStudioWidget(); }

    // One pair for each answer: whether it was accepted, and the text that came with it.
    QList<QPair<bool, QString>> m_answers;
};

// ---- the count line ---------------------------------------------------------------------------

struct CountCase
{
    const char *name;
    const char *text;
    int count;
    int singable;
    bool skipTenuto;
    QString line;
};

// GoogleTest finds this by the argument's type, so it has to stay in the type's namespace. Failure
// messages then show the case's name.
void PrintTo(const CountCase &countCase, std::ostream *os)
{
    *os << countCase.name;
}

class LyricBoxCountTest : public LyricBoxDialogTest, public ::testing::WithParamInterface<CountCase>
{
};

// The skip option is preselected from the manager, as a later box finds it.
TEST_P(LyricBoxCountTest, countsLyricUnitsOntoNotes)
{
    const CountCase &countCase = GetParam();
    // Set before the box is built, so the checkbox has to take its state from the manager at
    // construction, not from a later change.
    manager()->setShouldSkipTenuto(countCase.skipTenuto);
    const auto dialog
        = looseBox(QString::fromUtf8(countCase.text), countCase.count, countCase.singable);
    EXPECT_EQ(
        part<QCheckBox>(dialog.get(), "skipTenutoCheckBox")->isChecked(), countCase.skipTenuto);
    EXPECT_EQ(countLine(dialog.get()), countCase.line);
}

// "啦-哩" is three units on three notes; with skipping, the dash and its note both drop out, leaving
// 2/2. A Chinese character counts as one unit, an English word too, and a line break as none. The
// units are not cut to the number of notes, hence 4/2. The names become part of the test names, so
// they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, LyricBoxCountTest,
    ::testing::Values(CountCase {"tenutoCounts", "啦-哩", 3, 2, false, countText(3, 3)},
        CountCase {"tenutoSkipped", "啦-哩", 3, 2, true, countText(2, 2)},
        CountCase {"moreUnitsThanNotes", "一二三\n四", 2, 2, false, countText(4, 2)},
        CountCase {"englishWords", "hello world", 4, 3, false, countText(2, 4)},
        CountCase {"empty", "", 2, 0, true, countText(0, 0)}),
    [](const ::testing::TestParamInfo<CountCase> &info) { return std::string(info.param.name); });

TEST_F(LyricBoxDialogTest, countLineFollowsTypingAndTheSkipOption)
{
    const auto dialog = looseBox(QStringLiteral("啦-"), 4, 3);
    auto *edit = part<QTextEdit>(dialog.get(), "textEdit");
    // Skipping is off, so the dash counts as a unit and all four notes are the target.
    EXPECT_EQ(countLine(dialog.get()), countText(2, 4));

    // Never shown: typing goes through the editor's cursor.
    edit->moveCursor(QTextCursor::End);
    edit->insertPlainText(QStringLiteral("哩吗"));
    EXPECT_EQ(countLine(dialog.get()), countText(4, 4));
    // Checked by the manager (another box, say), not clicked: the text keeps its dash.
    manager()->setShouldSkipTenuto(true);
    // Both numbers change at once: the dash leaves the four units and the target falls from four
    // notes to the three singable ones.
    EXPECT_EQ(countLine(dialog.get()), countText(3, 3));
    EXPECT_EQ(dialog->lyric(), QStringLiteral("啦-哩吗"));
    edit->textCursor().deletePreviousChar();
    // "啦-哩" is left, which is two units without its dash.
    EXPECT_EQ(countLine(dialog.get()), countText(2, 3));
}

// ---- the dash clean-up ------------------------------------------------------------------------

TEST_F(LyricBoxDialogTest, checkingSkipTenutoCleansDashesLineByLine)
{
    // Each line shows one case: a dash between words, an empty line, leading spaces with a dash
    // inside and at the end, a lone dash, and a dash stuck to a character. Line breaks survive, so
    // the lone dash leaves an empty line.
    const auto dialog = looseBox(QStringLiteral("hello - world\n\n  la-la  -\n-\n一 -二"), 9, 9);
    // Through its text button, as the user clicks the words.
    part<QPushButton>(dialog.get(), "skipTenutoTextButton")->click();
    const QString cleaned = QStringLiteral("hello world\n\nla la\n\n一 二");
    EXPECT_TRUE(manager()->shouldSkipTenuto());
    EXPECT_EQ(dialog->lyric(), cleaned);
    // Two units each on the first, third and last line make six; the empty lines add none.
    EXPECT_EQ(countLine(dialog.get()), countText(6, 9));

    // Unchecking brings no dash back; a text typed meanwhile keeps its dashes until the next
    // check.
    auto *check = part<QCheckBox>(dialog.get(), "skipTenutoCheckBox");
    check->click();
    EXPECT_FALSE(manager()->shouldSkipTenuto());
    EXPECT_EQ(dialog->lyric(), cleaned);
    dialog->setLyric(QStringLiteral("a-b"));
    EXPECT_EQ(dialog->lyric(), QStringLiteral("a-b"));
    check->click();
    // The dash turns into a space instead of vanishing, so "a" and "b" stay two units.
    EXPECT_EQ(dialog->lyric(), QStringLiteral("a b"));
}

// ---- continue fill by the number of notes ---------------------------------------------------

TEST_F(LyricBoxDialogTest, oneNoteChecksContinueFillMoreUncheck)
{
    struct Case
    {
        bool before;
        int count;
        bool checked;
    };
    // Only the number of notes decides: one note checks the option, more uncheck it. The earlier
    // value is given both ways for one note to show that it has no say.
    const Case cases[] = {{false, 1, true}, {true, 2, false}, {true, 1, true}, {false, 5, false}};
    for (const Case &c : cases) {
        manager()->setShouldContinueFill(c.before);
        NoteLRCEditDialog *dialog = openBox(QStringLiteral("啦"), c.count, c.count);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(part<QCheckBox>(dialog, "continueFillCheckBox")->isChecked(), c.checked)
            << c.count;
        EXPECT_EQ(manager()->shouldContinueFill(), c.checked) << c.count;
        // The text button clicks the box and so the option.
        part<QPushButton>(dialog, "continueFillTextButton")->click();
        EXPECT_EQ(manager()->shouldContinueFill(), !c.checked) << c.count;
        // Drops the box without an answer, which the empty m_answers after the loop confirms, so
        // the next round starts with no box open.
        manager()->dropOpenLyricEdits();
    }
    EXPECT_TRUE(m_answers.isEmpty());
}

// ---- finishing --------------------------------------------------------------------------------

struct FinishCase
{
    const char *name;
    std::function<void(NoteLRCEditDialog *)> finish;
    bool accepted;
    bool keepsText;
};

void PrintTo(const FinishCase &finishCase, std::ostream *os)
{
    *os << finishCase.name;
}

class LyricBoxFinishTest : public LyricBoxDialogTest,
                           public ::testing::WithParamInterface<FinishCase>
{
};

TEST_P(LyricBoxFinishTest, answersOnceThenGoesWithItsCover)
{
    const FinishCase &finishCase = GetParam();
    // QPointer turns null when the box is deleted, which is how the end of the test sees it go.
    // The outer spaces, the dash and the line break show that an accepted text is passed on
    // untouched.
    QPointer<NoteLRCEditDialog> dialog = openBox(QStringLiteral(" 一-二\n三 "), 3, 2);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    ASSERT_NE(manager()->coverWidget(), nullptr);
    EXPECT_TRUE(manager()->coverWidget()->isVisibleTo(studio()));

    finishCase.finish(dialog.data());
    // Checked right after the action with no waiting: the answer has to arrive before the click or
    // close returns.
    ASSERT_EQ(m_answers.size(), 1);
    EXPECT_EQ(m_answers.at(0).first, finishCase.accepted);
    EXPECT_EQ(
        m_answers.at(0).second, finishCase.keepsText ? QStringLiteral(" 一-二\n三 ") : QString());
    EXPECT_FALSE(manager()->coverWidget()->isVisibleTo(studio()));
    EXPECT_EQ(manager()->openLyricEditCount(), 0);

    // Gone, and nothing more to say.
    ASSERT_TRUE(dialog);
    dialog->accept();
    dialog->cancel();
    runDeferredDeletes();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(m_answers.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, LyricBoxFinishTest,
    ::testing::Values(FinishCase {"okButton",
                          [](NoteLRCEditDialog *dialog) {
                              QTest::mouseClick(part<QPushButton>(dialog, "okBtn"), Qt::LeftButton);
                          },
                          true, true},
        FinishCase {"backButton",
            [](NoteLRCEditDialog *dialog) {
                QTest::mouseClick(part<QPushButton>(dialog, "cancelBtn"), Qt::LeftButton);
            },
            false, false},
        // The window manager's close is a cancel: the studio must not stay covered.
        FinishCase {"closedByTheWindowManager", [](NoteLRCEditDialog *dialog) { dialog->close(); },
            false, false}),
    [](const ::testing::TestParamInfo<FinishCase> &info) { return std::string(info.param.name); });

// Escape typed into the box's text reaches cancel through the back button's shortcut.
TEST_F(LyricBoxDialogTest, escapeInTheTextCancels)
{
    NoteLRCEditDialog *dialog = openBox(QStringLiteral("啦哩"), 2, 2);
    ASSERT_NE(dialog, nullptr);
    // Key focus and shortcuts work only in the active window, so being exposed is not enough here.
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto *edit = part<QTextEdit>(dialog, "textEdit");
    // Nothing has clicked the text: the box itself has to give it the focus on opening.
    ASSERT_TRUE(edit->hasFocus());

    QTest::keyClick(edit, Qt::Key_Escape);

    // A shortcut clicks its button as an animated click, a moment later.
    ASSERT_TRUE(qovtest::waitUntil([&] { return !m_answers.isEmpty(); }));
    ASSERT_EQ(m_answers.size(), 1);
    EXPECT_EQ(m_answers.at(0), qMakePair(false, QString()));
    EXPECT_FALSE(manager()->coverWidget()->isVisibleTo(studio()));
    EXPECT_EQ(manager()->openLyricEditCount(), 0);
}

// ---- placing, cover, title bar ----------------------------------------------------------------

TEST_F(LyricBoxDialogTest, opensAtItsSizeCentredOnTheStudioOverACover)
{
    CreateManager::instance()->constructMainStudioWidget();
    QWidget *main = studio();
    main->setGeometry(20, 30, 700, 560);
    // Built hidden: the first project load would show it.
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    // Read once the window is exposed, because the size of a window frame is not settled before
    // that.
    const QRect studioFrame = main->frameGeometry();

    NoteLRCEditDialog *dialog = openBox(QStringLiteral("啦"), 2, 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isWindow());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(dialog->size(), QSize(388, 500));
    EXPECT_EQ(dialog->minimumSize(), QSize(200, 280));
    // Escape reaches cancel through the back button.
    EXPECT_EQ(part<QPushButton>(dialog, "cancelBtn")->shortcut(), QKeySequence(Qt::Key_Escape));
    // Asserted first, since comparing centres means little for a box that does not fit on the
    // screen.
    ASSERT_TRUE(dialog->screen()->geometry().contains(dialog->frameGeometry()));
    const QPoint centre = dialog->frameGeometry().center();
    // Centres are whole pixels, so halving odd and even sizes can differ by one on each axis. The
    // Manhattan length adds both, which gives 2.
    EXPECT_LE((centre - studioFrame.center()).manhattanLength(), 2)
        << centre.x() << "," << centre.y();

    NoteLRCEditBGCoverWidget *cover = manager()->coverWidget();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->parentWidget(), main);
    EXPECT_TRUE(cover->isVisible());
    // A child's geometry is in its parent's coordinates, so it is compared with rect() and not
    // with the studio's place on the screen.
    EXPECT_EQ(cover->geometry(), main->rect());
    // It lies over everything of the studio and so takes its clicks.
    EXPECT_EQ(main->childAt(main->rect().center()), cover);

    // The cover is only hidden by the answer, not deleted, so the pointer can still be asked
    // afterwards.
    manager()->answerLyricEdit(false, QString());
    EXPECT_FALSE(cover->isVisible());
}

// offscreen has no window manager: the title bar drag goes through the kit's manual move.
TEST_F(LyricBoxDialogTest, titleBarDragMovesAndOkAccepts)
{
    NoteLRCEditDialog *dialog = openBox(QStringLiteral("啦哩"), 2, 2);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *titleBar = part<QWidget>(dialog, "frame_3");
    auto *ok = part<QPushButton>(dialog, "okBtn");

    // Pressed beside the count line; then on the count line, which leaves presses to the bar.
    const QPoint grips[] = {QPoint(60, 16), part<QLabel>(dialog, "label")->geometry().center()};
    for (const QPoint &grip : grips) {
        const QPoint before = dialog->pos();
        // Kept in screen coordinates, because positions inside the box shift as soon as the box
        // moves.
        const QPoint start = titleBar->mapToGlobal(grip);
        const QPoint offset(35, -12);
        QTest::mousePress(titleBar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(dialog, dialog->mapFromGlobal(start + offset));
        // Mapped anew for the release: the box has moved by then, and the point used for the move
        // would now lie 35 further right and 12 higher on the screen.
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, dialog->mapFromGlobal(start + offset));
        EXPECT_EQ(dialog->pos(), before + offset);
    }
    EXPECT_TRUE(m_answers.isEmpty());

    const QPoint before = dialog->pos();
    QTest::mouseClick(ok, Qt::LeftButton);
    // A press on the button must reach the button and not start a drag.
    EXPECT_EQ(dialog->pos(), before);
    ASSERT_EQ(m_answers.size(), 1);
    EXPECT_EQ(m_answers.at(0), qMakePair(true, QStringLiteral("啦哩")));
}

TEST_F(LyricBoxDialogTest, noteCountOfZeroIsLoggedAndTheBoxStillShows)
{
    // Named before the box opens, because the message is logged while it opens.
    m_expectedAssertion = QStringLiteral("m_noteCount > 0");
    NoteLRCEditDialog *dialog = openBox(QString(), 0, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(m_log.contains(QStringLiteral("m_noteCount > 0")));
    manager()->answerLyricEdit(false, QString());
}

// ---- real words through the box onto the notes ----------------------------------------------

struct WordsCase
{
    const char *name;
    QList<QPair<QString, Language>> notes;
    bool clickSkipTenuto;
    QString typed;
    QStringList after;
};

void PrintTo(const WordsCase &wordsCase, std::ostream *os)
{
    *os << wordsCase.name;
}

// Adds the pronunciation data that the word cases depend on; both helpers are shared instances, so
// what is loaded here reaches beyond one test.
class LyricBoxWordsTest : public LyricCaseFixture<LyricBoxDialogTest, WordsCase>
{
protected:
    void SetUp() override
    {
        // The English words' syllables, as the pronunciation dictionary has them.
        // The kana words, as the kana table has them (the table only grows).
        JapaneseUtils::instance()->loadRomajiHelper(QJsonObject {{QStringLiteral("さ"), "sa"},
            {QStringLiteral("く"), "ku"}, {QStringLiteral("ら"), "ra"}});
        // " - " parts the syllables: AMAZING has three and GRACE one, which is what spreads the
        // two words over four notes. If loading fails, the assertion ends SetUp before the base
        // part, and the test body is not run.
        ASSERT_TRUE(CMUDictHelper::instance()->loadDictFromRaw(
            QByteArray("AMAZING  AH0 - M EY1 - Z IH0 NG\nGRACE  G R EY1 S\n")));
        LyricBoxDialogTest::SetUp();
    }
    void TearDown() override
    {
        LyricBoxDialogTest::TearDown();
        CMUDictHelper::instance()->loadDictFromRaw({});
    }
};

TEST_P(LyricBoxWordsTest, typedWordsFillTheSelectedNotesInOneStep)
{
    const WordsCase &wordsCase = GetParam();
    QList<int> all;
    for (int i = 0; i < wordsCase.notes.size(); ++i)
        all.append(i);
    select(all);
    const QStringList before = lyrics();

    // Opened from the scene's selection, so the box gets its text and note counts from the
    // selected notes and its answer goes back to them.
    m_scene->editSelectedNoteLyricInLyricBox();
    const QList<NoteLRCEditDialog *> open = manager()->openLyricEditDialogs();
    ASSERT_EQ(open.size(), 1);
    NoteLRCEditDialog *dialog = open.constFirst();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // Clicked before the words go in, so the option is already on when they are counted and
    // filled.
    if (wordsCase.clickSkipTenuto)
        part<QCheckBox>(dialog, "skipTenutoCheckBox")->click();
    auto *edit = part<QTextEdit>(dialog, "textEdit");
    // The box opens with the notes' present lyrics; with all of them selected, the committed words
    // replace them instead of joining them.
    edit->selectAll();
    // Words arrive as the input method commits them.
    QInputMethodEvent typed;
    typed.setCommitString(wordsCase.typed);
    QApplication::sendEvent(edit, &typed);
    QTest::mouseClick(part<QPushButton>(dialog, "okBtn"), Qt::LeftButton);

    EXPECT_EQ(lyrics(), wordsCase.after);
    // However many notes are filled, it is a single step: one undo brings back every old lyric and
    // one redo every new one.
    EXPECT_EQ(undoCount(), 1);
    undo()->undo();
    EXPECT_EQ(lyrics(), before);
    undo()->redo();
    EXPECT_EQ(lyrics(), wordsCase.after);
}

const Language CHN = Language::CHN;
const Language JPN = Language::JPN;
const Language ENG = Language::ENG;

// Nine characters fill nine notes one by one. The three kana go to the singable notes, so the
// second note keeps its dash and "く" lands on the third. "amazing" takes three notes, numbered #1
// to #3 by syllable, while "grace" has one syllable and gets no number.
INSTANTIATE_TEST_SUITE_P(Cases, LyricBoxWordsTest,
    ::testing::Values(WordsCase {"jasmineFlower",
                          {{"啦", CHN}, {"啦", CHN}, {"啦", CHN}, {"啦", CHN}, {"啦", CHN},
                              {"啦", CHN}, {"啦", CHN}, {"啦", CHN}, {"啦", CHN}},
                          false, QStringLiteral("好一朵美丽的茉莉花"),
                          {"好", "一", "朵", "美", "丽", "的", "茉", "莉", "花"}},
        WordsCase {"sakuraSkipsTheTenuto", {{"ra", JPN}, {"-", JPN}, {"ra", JPN}, {"ra", JPN}},
            true, QStringLiteral("さくら"), {"さ", "-", "く", "ら"}},
        WordsCase {"amazingGrace", {{"la", ENG}, {"la", ENG}, {"la", ENG}, {"la", ENG}}, false,
            QStringLiteral("amazing grace"), {"amazing#1", "amazing#2", "amazing#3", "grace"}}),
    [](const ::testing::TestParamInfo<WordsCase> &info) { return std::string(info.param.name); });

} // namespace
