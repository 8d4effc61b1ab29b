/*
 * Checks the lyric box: the text and counts it opens with, how its answer is spread over the
 * notes, and what happens when notes, scene or context disappear while it is open. The scene
 * collects the selected notes and asks the manager to open a box; the test then plays the user
 * through answerLyricEdit, which runs the callback given at opening. Skip-tenuto shapes both the
 * opening text and the fill, whereas continue-fill only decides whether surplus text runs past the
 * selection. Two case tables cover text and fill, and the remaining tests cover shortcut,
 * lifetime, logging and signals.
 */
#include <QSignalSpy>

#include "LyricFixture.h"

namespace {

using LanguageNS::Language;

// ---- the text the box opens with --------------------------------------------------------------

struct BoxTextCase
{
    const char *name;
    // The test body does not read this field, so the notes have to be in the pattern before the
    // body starts.
    QList<QPair<QString, Language>> notes;
    QList<int> selected;
    // Drops "-" from the text only; the two counts below do not depend on it.
    bool skipTenuto;
    QString text;
    // Counts the selected notes, "-" included.
    int count;
    // Counts the selected notes whose lyric is not "-".
    int singable;
};

void PrintTo(const BoxTextCase &boxCase, std::ostream *os)
{
    *os << boxCase.name;
}

class LyricBoxTextTest : public LyricCaseFixture<LyricFixture, BoxTextCase>
{
};

TEST_P(LyricBoxTextTest, opensWithTheSelectedLyricsAndCounts)
{
    const BoxTextCase &boxCase = GetParam();
    manager()->setShouldSkipTenuto(boxCase.skipTenuto);
    select(boxCase.selected);

    // Goes through the editor state's signal, so the connection from state to scene is covered as
    // well as the box.
    emit m_state->editLyricForSelectedNotesAsked();

    ASSERT_EQ(manager()->openLyricEditCount(), 1);
    const LRCEditDialogBootstrapInfo info = manager()->lastBootstrapInfo();
    EXPECT_EQ(info.lyric, boxCase.text);
    EXPECT_EQ(info.noteCount, boxCase.count);
    EXPECT_EQ(info.nonTenutoNoteCount, boxCase.singable);

    // Cancelling changes nothing and leaves no step.
    const QStringList before = lyrics();
    // The result tells that an open box took the answer, not that the user accepted it, so it is
    // true for a cancel too.
    EXPECT_TRUE(manager()->answerLyricEdit(false, QStringLiteral("一二三")));
    EXPECT_EQ(lyrics(), before);
    EXPECT_EQ(undoCount(), 0);
}

const Language CHN = Language::CHN;
const Language ENG = Language::ENG;

// Indices 0 and 2 without 1 are not adjacent, hence "hello\nagain", while 0 and 1 give "hello
// world". With only "-" notes selected and skipping on, the text is empty and the counts are 2 and
// 0, yet the box still opens.
INSTANTIATE_TEST_SUITE_P(Cases, LyricBoxTextTest,
    ::testing::Values(BoxTextCase {"chineseWithTenuto", {{"啦", CHN}, {"-", CHN}, {"哩", CHN}},
                          {0, 1, 2}, false, "啦-哩", 3, 2},
        BoxTextCase {"chineseTenutoSkipped", {{"啦", CHN}, {"-", CHN}, {"哩", CHN}}, {0, 1, 2},
            true, "啦哩", 3, 2},
        // A blank before every English lyric keeps the words apart when "-" is dropped.
        BoxTextCase {"latinWithTenuto", {{"la", ENG}, {"-", ENG}, {"li", ENG}}, {0, 1, 2}, false,
            "la- li", 3, 2},
        BoxTextCase {"latinTenutoSkipped", {{"la", ENG}, {"-", ENG}, {"li", ENG}}, {0, 1, 2}, true,
            "la li", 3, 2},
        BoxTextCase {"adjacentEnglishWordsGetABlank",
            {{"hello", ENG}, {"world", ENG}, {"again", ENG}}, {0, 1}, false, "hello world", 2, 2},
        BoxTextCase {"notesApartGetALineBreak", {{"hello", ENG}, {"world", ENG}, {"again", ENG}},
            {0, 2}, false, "hello\nagain", 2, 2},
        BoxTextCase {"onlyTenutoNotesSkipped", {{"啦", CHN}, {"-", CHN}, {"-", CHN}}, {1, 2}, true,
            "", 2, 0}),
    [](const ::testing::TestParamInfo<BoxTextCase> &info) { return std::string(info.param.name); });

// ---- filling what the box gives back ----------------------------------------------------------

struct FillCase
{
    const char *name;
    QList<int> selected;
    // With skipping on, "-" notes keep their lyric and use up no grapheme, inside the selection
    // and after it.
    bool skipTenuto;
    // Off: graphemes beyond the selected notes are dropped. On: they go to the notes after the
    // selection.
    bool continueFill;
    QString answer;
    QStringList after; // the lyrics of 啦 - 哩 吗 - 你 - after the fill
};

void PrintTo(const FillCase &fillCase, std::ostream *os)
{
    *os << fillCase.name;
}

class LyricBoxFillTest : public LyricFixture, public ::testing::WithParamInterface<FillCase>
{
};

TEST_P(LyricBoxFillTest, acceptedTextIsOneUndoStep)
{
    const FillCase &fillCase = GetParam();
    manager()->setShouldSkipTenuto(fillCase.skipTenuto);
    select(fillCase.selected);
    // The state before the fill is kept to prove that a single undo restores every lyric, however
    // many notes were filled.
    const QStringList before = lyrics();
    const int steps = undoCount();

    m_scene->editSelectedNoteLyricInLyricBox();
    // The box sets continue-fill by its note count when it opens; the user changes it there.
    manager()->setShouldContinueFill(fillCase.continueFill);
    ASSERT_TRUE(manager()->answerLyricEdit(true, fillCase.answer));

    EXPECT_EQ(lyrics(), fillCase.after);
    EXPECT_EQ(undoCount(), steps + 1);
    undo()->undo();
    EXPECT_EQ(lyrics(), before);
}

// In skipAndContinuePassOverTenutoAfter, 一 and 二 go to indices 2 and 3, the "-" at 4 is passed, 三
// goes to 5, the "-" at 6 is passed too and 四 has no note left. In skipKeepsTenutoTargets, 一 and 二
// take indices 0 and 2, and 三 is dropped because continue-fill is off.
INSTANTIATE_TEST_SUITE_P(Cases, LyricBoxFillTest,
    ::testing::Values(FillCase {"surplusDropped", {2, 3}, false, false, "一二三",
                          {"啦", "-", "一", "二", "-", "你", "-"}},
        FillCase {"continuesOverTheNotesAfter", {2, 3}, false, true, "一二三",
            {"啦", "-", "一", "二", "三", "你", "-"}},
        FillCase {"fewerGraphemesLeaveTheRest", {0, 2, 3}, false, true, "一",
            {"一", "-", "哩", "吗", "-", "你", "-"}},
        FillCase {"skipKeepsTenutoTargets", {0, 1, 2}, true, false, "一二三",
            {"一", "-", "二", "吗", "-", "你", "-"}},
        FillCase {"skipAndContinuePassOverTenutoAfter", {2, 3}, true, true, "一二三四",
            {"啦", "-", "一", "二", "-", "三", "-"}},
        FillCase {"tenutoTargetsFilledWithoutSkip", {0, 1, 2}, false, false, "一二三",
            {"一", "二", "三", "吗", "-", "你", "-"}}),
    [](const ::testing::TestParamInfo<FillCase> &info) { return std::string(info.param.name); });

// ---- the box's way in and out -----------------------------------------------------------------

using LyricBoxTest = LyricFixture;

TEST_F(LyricBoxTest, controlEOpensTheBoxOnlyWithASelection)
{
    // Nothing is selected yet, so the shortcut must not open an empty box.
    QTest::keyClick(m_view.get(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(manager()->openLyricEditCount(), 0);

    select({2, 3});
    QTest::keyClick(m_view.get(), Qt::Key_E, Qt::ControlModifier);
    ASSERT_EQ(manager()->openLyricEditCount(), 1);
    EXPECT_EQ(manager()->lastBootstrapInfo().lyric, QStringLiteral("哩吗"));
    EXPECT_EQ(manager()->lastBootstrapInfo().noteCount, 2);

    ASSERT_TRUE(manager()->answerLyricEdit(true, QStringLiteral("一二")));
    EXPECT_EQ(lyrics().mid(2, 2), (QStringList {"一", "二"}));
    EXPECT_EQ(undoCount(), 1);
}

TEST_F(LyricBoxTest, notesDeletedWhileTheBoxIsOpenAreLeftOut)
{
    select({2, 3, 5});
    m_scene->editSelectedNoteLyricInLyricBox();
    SingNoteGraphicsObject *gone = item(3);
    // Only the graphics item goes; the note stays in the pattern, which is why 吗 still shows at
    // index 3. The fill has to leave out the deleted item and give 二 to the next target, index 5.
    m_scene->removeNoteItem(gone);
    delete gone;

    ASSERT_TRUE(manager()->answerLyricEdit(true, QStringLiteral("一二")));
    EXPECT_EQ(lyrics(), (QStringList {"啦", "-", "一", "吗", "-", "二", "-"}));
}

TEST_F(LyricBoxTest, aBoxWhoseSceneIsGoneNeverCallsBack)
{
    select({2});
    m_scene->editSelectedNoteLyricInLyricBox();
    // The scene goes away together with the view, so the raw pointer is cleared right after it.
    // The box stays open in the manager: the answer is still taken, but the callback bound to the
    // scene must not run.
    m_view.reset();
    m_scene = nullptr;

    EXPECT_TRUE(manager()->answerLyricEdit(true, QStringLiteral("一")));
    EXPECT_EQ(lyrics().at(2), QStringLiteral("哩"));
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(LyricBoxTest, logLinesCarryCountsNotLyrics)
{
    manager()->setShouldContinueFill(true);
    select({0, 1, 2});
    // Drops the lines written during set-up and selection, so that the checks below see only the
    // box and the in-place edit.
    m_log.clear();
    m_scene->editSelectedNoteLyricInLyricBox();
    ASSERT_TRUE(manager()->answerLyricEdit(true, QStringLiteral("鑫淼")));
    item(5)->enterGraphemeEdit();
    item(5)->activeLRCEditItem()->setEditText(QStringLiteral("垚"));
    item(5)->finishActiveLRCEditNormally();
    ASSERT_EQ(lyrics().at(5), QStringLiteral("垚"));

    EXPECT_TRUE(m_log.contains(QStringLiteral("select word:")));
    // Three selected notes, two of them not "-".
    EXPECT_TRUE(m_log.contains(QStringLiteral("count: 3 2")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("lyric: length 2")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("lyric: length 1")));
    // 鑫, 淼 and 垚 come only from the answers and 啦 and 哩 only from the pattern, so a match would
    // show which side leaked into the log.
    for (const QString &line : m_log.messages()) {
        for (const char *lyric : {"啦", "哩", "鑫", "淼", "垚"})
            EXPECT_FALSE(line.contains(QString::fromUtf8(lyric))) << line.toStdString();
    }
}

// ---- the manager -----------------------------------------------------------------------------

TEST_F(LyricBoxTest, optionsSignalOnlyChanges)
{
    QSignalSpy skipSpy(manager(), &RIRNoteLRCEditManager::shouldSkipTenutoChanged);
    QSignalSpy continueSpy(manager(), &RIRNoteLRCEditManager::shouldContinueFillChanged);
    // Both options start as false, so these calls change nothing and must not signal.
    manager()->setShouldSkipTenuto(false);
    manager()->setShouldContinueFill(false);
    EXPECT_EQ(skipSpy.count() + continueSpy.count(), 0);

    manager()->setShouldSkipTenuto(true);
    manager()->setShouldContinueFill(true);
    EXPECT_TRUE(manager()->shouldSkipTenuto());
    EXPECT_TRUE(manager()->shouldContinueFill());
    EXPECT_EQ(skipSpy.count(), 1);
    EXPECT_EQ(continueSpy.count(), 1);
}

TEST_F(LyricBoxTest, eachBoxAnswersOnceInOrderAndNotAfterItsContext)
{
    QStringList answers;
    auto context = std::make_unique<QObject>();
    manager()->openLyricEditDialog({QStringLiteral("a"), 1, 1}, context.get(),
        [&](bool accepted, const QString &text) { answers.append(accepted ? text : "-"); });
    manager()->openLyricEditDialog({QStringLiteral("b"), 2, 1}, m_scene,
        [&](bool accepted, const QString &text) { answers.append(accepted ? text : "-"); });
    // The bootstrap info is that of the box opened last, although answers go to the oldest open
    // box first.
    EXPECT_EQ(manager()->lastBootstrapInfo().lyric, QStringLiteral("b"));
    EXPECT_EQ(manager()->openLyricEditCount(), 2);

    // "first" goes to box a, whose context is gone: the box is used up and true is returned, but
    // no callback runs. "second" goes to box b, which is cancelled and appends "-". "third" finds
    // no open box and returns false. Answering the newest box first would have put "first" into
    // the list.
    context.reset();
    EXPECT_TRUE(manager()->answerLyricEdit(true, QStringLiteral("first")));
    EXPECT_TRUE(manager()->answerLyricEdit(false, QStringLiteral("second")));
    EXPECT_FALSE(manager()->answerLyricEdit(true, QStringLiteral("third")));
    EXPECT_EQ(answers, QStringList {"-"});
}

} // namespace
