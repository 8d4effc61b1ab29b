/*
 * Sends edit requests to the recipe editor through the signals and slots of its parts, and checks
 * the track's mix, the undo stack and the seed area afterwards. The expected mix is written as one
 * line of text, so a test compares router, state, id, name, avatar and seeds in one go. Paste
 * requests read the application clipboard, which a helper fills first and TearDown empties. The
 * later tests cover a refused paste, a rename made with key events, and an editor that was given
 * no track.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include <functional>

#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeEditorFixture.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/RecipeSeedWidget.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace {

using recipe_test::kOtherRouter;
using recipe_test::kRouter;

class RecipeWidgetRequestTest : public recipe_test::RecipeEditorFixture
{
protected:
    // The clipboard belongs to the application and outlives the fixture, so seeds left on it would
    // still be there for the next test.
    void TearDown() override
    {
        QApplication::clipboard()->clear();
        RecipeEditorFixture::TearDown();
    }

    // Puts one payload on the clipboard under the given format. The weights of a payload are whole
    // percents: {6, 10, 90, false} arrives in the mix as 6:0.1/0.9. The clipboard takes ownership
    // of the mime data, so nothing here deletes it.
    static void clipboardWith(const char *format, const RecipeSeedListPayload &payload)
    {
        auto *data = new QMimeData;
        data->setData(QString::fromLatin1(format), RecipeSeedMimeData::writeSeedList(payload));
        QApplication::clipboard()->setMimeData(data);
    }

    // The codes the seed area shows, in order.
    QList<long long> shownCodes() const
    {
        QList<long long> codes;
        for (const RecipeSeedWidget *widget : area->seedWidgets())
            codes.append(widget->getSeedCode());
        return codes;
    }
    // Keeps the order of the mix, so comparing it with shownCodes checks the order of the seeds as
    // well as which ones are there.
    QList<long long> mixCodes() const { return s->singer().getComposition().keys(); }

    // Adds the mixinfo in quotes after the mix text. The requests in the table are expected to
    // empty it, which is why their texts end in ''.
    QString mixTextWithInfo() const
    {
        return mixText() + QStringLiteral(" '%1'").arg(s->singer().mixinfo());
    }
};

} // namespace

// Every request of the editor's parts is one undo step whose commands change the mix of the
// track; undo gives the mix back as it was and redo repeats the step. After each of them the
// panel has reloaded the editor: the seed area shows the mix's seeds.
TEST_F(RecipeWidgetRequestTest, EachRequestIsOneUndoStepOnTheTracksMix)
{
    const QList<SingerCompositionInfo> two {seed(1, 0.2, 0.3), seed(2, 0.5, 0.5)};
    const QList<SingerCompositionInfo> four {
        seed(1, 0.1, 0.1), seed(2, 0.2, 0.2), seed(3, 0.3, 0.3), seed(4, 0.4, 0.4)};
    // One request with the mix it starts from and the text it must lead to. The request is a
    // function, so that it runs after the loop has set the mix and not while the table is built.
    struct Case
    {
        const char *name;
        SingerMixInfo before;
        QString mixinfo;
        std::function<void()> request;
        QString after;
    };
    // The texts read router, state, id, name, avatar, then code:timbre/style, with L for a seed
    // whose last argument is true. An edit turns Saved into Changed and Unmixed into Unsaved,
    // while Unsaved and Changed stay as they are.
    const Case cases[] = {
        {"weights", recipe(two, SingerState::Saved), "srv",
            [this] { emit area->recipeSeedCompChanged({seed(1, 0.2, 0.3)}, {seed(1, 0.6, 0.7)}); },
            "r5 Changed id-1 '' h-1 [1:0.6/0.7 2:0.5/0.5] ''"},
        {"link", recipe(two), "",
            [this] {
                // Old and new seed have the same weights and differ only in the last argument, so
                // the L in the expected text is the whole change.
                emit area->recipeSeedCompChanged({seed(2, 0.5, 0.5)}, {seed(2, 0.5, 0.5, true)});
            },
            "r5 Unsaved id-1 '' h-1 [1:0.2/0.3 2:0.5/0.5L] ''"},
        {"add", recipe(two, SingerState::Unmixed), "srv",
            [this] {
                // The number beside the seed is its position. Position 2 of a two-seed mix is one
                // past the end, so seed 5 is appended.
                emit area->recipeSeedAdd({{2, seed(5, 0.2, 0.2, true)}}, false, -1, -1);
            },
            "r5 Unsaved id-1 '' h-1 [1:0.2/0.3 2:0.5/0.5 5:0.2/0.2L] ''"},
        {"delete", recipe(two, SingerState::Changed), "",
            [this] {
                // Position 0 names the first seed; seed 2 stays with its own weights.
                emit area->recipeSeedDelete({{0, seed(1, 0.2, 0.3)}});
            },
            "r5 Changed id-1 '' h-1 [2:0.5/0.5] ''"},
        {"move 0 before 3", recipe(four), "",
            [this] {
                // The insert position counts in the list after the removal: 1 2 3 4 without its
                // first seed is 2 3 4, and inserting 1 at position 2 gives 2 3 1 4.
                emit area->recipeSeedAddAndDelete(
                    {{2, seed(1, 0.1, 0.1)}}, {{0, seed(1, 0.1, 0.1)}}, false, -1, -1);
            },
            "r5 Unsaved id-1 '' h-1 [2:0.2/0.2 3:0.3/0.3 1:0.1/0.1 4:0.4/0.4] ''"},
        {"router on an empty mix", recipe({}, SingerState::Unmixed, -1), "",
            [this] { editor->handleVoiceSeedsDblClk(3, kRouter); },
            "r5 Unsaved id-1 '' h-1 [3:0.2/0.2L] ''"},
        {"paste of seeds", recipe(two), "",
            [this] {
                // Seed 2 is already in the mix and takes the pasted weights in its place, 0.5/0.5
                // becoming 0.4/0.4. Seed 6 is new and goes to the end.
                clipboardWith(RecipeSeedMimeData::kSelectedSeedsFormat,
                    {{{2, 40, 40, true}, {6, 10, 90, false}}, kRouter});
                area->pasteSeeds();
            },
            "r5 Unsaved id-1 '' h-1 [1:0.2/0.3 2:0.4/0.4 6:0.1/0.9] ''"},
        {"timbre paste", recipe(two, SingerState::Saved), "srv",
            [this] {
                // A timbre paste replaces the first weight and leaves the second. Seed 1 becomes
                // 0.7/0.3, seed 2 is not in the payload and drops to 0/0.5, and seed 6 joins with
                // 0.3/0.
                clipboardWith(RecipeSeedMimeData::kLeftTimbreFormat,
                    {{{1, 70, 0, true}, {6, 30, 0, false}}, kRouter});
                editor->leftWidget()->pasteRecipe();
            },
            "r5 Changed id-1 '' h-1 [1:0.7/0.3 2:0/0.5 6:0.3/0] ''"},
        {"style paste", recipe(two), "",
            [this] {
                // The same rule for the second weight: seed 1 is not in the payload and drops to
                // 0.2/0, seed 2 becomes 0.5/0.8.
                clipboardWith(RecipeSeedMimeData::kLeftStyleFormat, {{{2, 0, 80, false}}, kRouter});
                editor->leftWidget()->pasteRecipe();
            },
            "r5 Unsaved id-1 '' h-1 [1:0.2/0 2:0.5/0.8] ''"},
        {"mix paste", recipe(two), "",
            [this] {
                // This format replaces the whole mix and its router, so a payload from another
                // router is accepted: r5 becomes r9 and seeds 1 and 2 are gone.
                clipboardWith(
                    RecipeSeedMimeData::kLeftVoiceMixFormat, {{{7, 50, 60, true}}, kOtherRouter});
                editor->leftWidget()->pasteRecipe();
            },
            "r9 Unsaved id-1 '' h-1 [7:0.5/0.6] ''"},
        {"name", recipe(two, SingerState::Saved), "srv",
            [this] { emit editor->nameWidget()->textEdited(QStringLiteral("Lark")); },
            "r5 Changed id-1 'Lark' h-1 [1:0.2/0.3 2:0.5/0.5] ''"},
        {"avatar", recipe(two, SingerState::Unmixed), "srv",
            [this] { emit editor->leftWidget()->avatarSelected(7); },
            "r5 Unsaved id-1 '' h7 [1:0.2/0.3 2:0.5/0.5] ''"},
    };
    // The stack is a shared instance that keeps growing from case to case, so a step is measured
    // against the index read just before the request.
    RIRUndoStack *stack = RIRUndoStack::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMix(c.before);
        // Set before the snapshot is taken, so undo has to bring back this text together with the
        // mix.
        s->singer().setMixinfo(c.mixinfo);
        const QString before = mixTextWithInfo();
        const int steps = stack->index();

        c.request();
        EXPECT_EQ(stack->index(), steps + 1);
        EXPECT_EQ(mixTextWithInfo(), c.after);
        EXPECT_EQ(shownCodes(), mixCodes());

        stack->undo();
        EXPECT_EQ(mixTextWithInfo(), before);
        EXPECT_EQ(shownCodes(), mixCodes());
        stack->redo();
        EXPECT_EQ(mixTextWithInfo(), c.after);
        EXPECT_EQ(shownCodes(), mixCodes());
        // The reload that ends every step leaves nothing selected.
        EXPECT_TRUE(area->selectedSeeds().isEmpty());
    }
}

// Seeds and timbres can only be pasted within one router. A refused paste must leave the mix and
// the undo index alone and show one toast, so two pastes give two texts.
TEST_F(RecipeWidgetRequestTest, SeedsOfAnotherRouterAreNotPastedAndTheToastSaysSo)
{
    // The page collects the toasts, so it has to be there and active before the first paste.
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    setMix(recipe({seed(1), seed(2)}));
    const QString before = mixText();
    const int steps = RIRUndoStack::instance()->index();
    for (const char *format :
        {RecipeSeedMimeData::kSelectedSeedsFormat, RecipeSeedMimeData::kLeftTimbreFormat}) {
        SCOPED_TRACE(format);
        clipboardWith(format, {{{7, 50, 50, false}}, kOtherRouter});
        // The format decides which part does the paste. qstrcmp compares the characters, where ==
        // would compare two pointers.
        if (qstrcmp(format, RecipeSeedMimeData::kSelectedSeedsFormat) == 0)
            area->pasteSeeds();
        else
            editor->leftWidget()->pasteRecipe();
    }
    EXPECT_EQ(RIRUndoStack::instance()->index(), steps);
    EXPECT_EQ(mixText(), before);
    EXPECT_EQ(page.texts(),
        QStringList(
            {QStringLiteral("不可粘贴不同路的种子"), QStringLiteral("不可粘贴不同路的种子")}));
}

// The name field commits on Return: one step, which one undo takes back.
TEST_F(RecipeWidgetRequestTest, ARenameTypedInTheNameFieldIsOneUndoStep)
{
    setMix(recipe({seed(1), seed(2)}, SingerState::Saved));
    // The name is set directly on the singer, past the undo stack, and the signal makes the editor
    // pick it up. The wait below makes sure that typing starts from a label that already shows
    // Finch.
    s->singer().setName(QStringLiteral("Finch"));
    emit state->trackSingerChanged(s, false);
    RecipeClickToEditWidget *name = editor->nameWidget();
    ASSERT_TRUE(qovtest::waitUntil([name] { return name->getLabelText() == "Finch"; }));
    const int steps = RIRUndoStack::instance()->index();

    QWidget *label = name->findChild<QWidget *>(QStringLiteral("textLabel"));
    ASSERT_NE(label, nullptr);
    // A double click on the label opens the field; without it the keys below would have no edit to
    // go into.
    QTest::mouseDClick(label, Qt::LeftButton);
    auto *lineEdit = name->findChild<QLineEdit *>(QStringLiteral("lineEdit"));
    ASSERT_NE(lineEdit, nullptr);
    ASSERT_TRUE(name->isEditing());
    // With the old name selected, the typed text replaces it instead of being added to it.
    lineEdit->selectAll();
    QTest::keyClicks(lineEdit, QStringLiteral("Heron"));
    QTest::keyClick(lineEdit, Qt::Key_Return);

    EXPECT_EQ(RIRUndoStack::instance()->index(), steps + 1);
    EXPECT_EQ(s->singer().name(), QStringLiteral("Heron"));
    EXPECT_EQ(s->singer().state(), SingerState::Changed);
    EXPECT_EQ(name->getLabelText(), QStringLiteral("Heron"));

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(s->singer().name(), QStringLiteral("Finch"));
    // The rename had turned Saved into Changed, so the single undo has to give back the state as
    // well as the name.
    EXPECT_EQ(s->singer().state(), SingerState::Saved);
    EXPECT_EQ(name->getLabelText(), QStringLiteral("Finch"));
}

// This editor is separate from the fixture's and is never given a track. Its requests must leave
// the shared undo stack alone, and its save slots must return without opening a dialog.
TEST_F(RecipeWidgetRequestTest, WithoutATrackRequestsAndSavesDoNothing)
{
    RecipeWidget lone;
    const int steps = RIRUndoStack::instance()->index();
    emit lone.seedsContent()->recipeSeedDelete({{0, seed(1)}});
    emit lone.nameWidget()->textEdited(QStringLiteral("x"));
    emit lone.leftWidget()->avatarSelected(3);
    lone.onSaveClicked();
    lone.onSaveAsClicked();
    lone.syncInfoState();
    EXPECT_EQ(RIRUndoStack::instance()->index(), steps);
    EXPECT_EQ(lone.saveDialog(), nullptr);
    EXPECT_EQ(lone.saveAsDialog(), nullptr);
}
