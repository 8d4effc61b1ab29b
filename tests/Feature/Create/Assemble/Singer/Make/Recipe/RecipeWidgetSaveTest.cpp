/*
 * Checks what saving in the recipe editor does to the track's mix, to the mix library, to the undo
 * stack and to the buttons. A test sets a mix, triggers a save, fills and accepts the dialog if
 * one opens, and then reads the stored entry and the mix back. The library and the notification
 * centre are shared objects, so counts are often taken before a save and compared after it. The
 * looks of the buttons arrive late and are waited for.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeEditorFixture.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeLeftWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "support/QtWaiters.h"
#include "support/ToastPage.h"

namespace {

using recipe_test::kOtherRouter;
using recipe_test::kUnmixableSeed;

// Kept as UTF-8 bytes, so it goes through QString::fromUtf8 where it is compared with a toast.
const char *const kFullToast = "最多保存20个声线混合";

class RecipeWidgetSaveTest : public recipe_test::RecipeEditorFixture
{
protected:
    // The base SetUp has to run first, because the buttons and the label are looked up in the
    // editor it provides.
    void SetUp() override
    {
        RecipeEditorFixture::SetUp();
        NotificationCenter::instance()->addObserver(&m_observer,
            QStringLiteral("TrackConfigSingerMixCreatedNotification"),
            [this](const Notification &n) {
                // Checked inside the callback, so a save in any test of this class also fails on a
                // wrong payload.
                EXPECT_EQ(n.payload, QVariant(0));
                ++created;
            });
        saveBtn = part<QPushButton>(editor, "saveBtn");
        saveAsBtn = part<QPushButton>(editor, "saveAsBtn");
        changedMark = part<QLabel>(editor, "changedLabel");
    }

    void TearDown() override
    {
        // The callback holds this, so it must be gone before the fixture is; a later notification
        // would otherwise reach a destroyed object.
        NotificationCenter::instance()->removeObserver(&m_observer);
        RecipeEditorFixture::TearDown();
    }

    // The look the state sync gives, once its timer has run.
    struct Look
    {
        // The order of these four fields matters: look() and the expected values in the tests fill
        // them by position.
        bool mark;
        bool saveAsShown;
        bool saveAsEnabled;
        bool saveEnabled;
        bool operator==(const Look &o) const
        {
            return mark == o.mark && saveAsShown == o.saveAsShown
                && saveAsEnabled == o.saveAsEnabled && saveEnabled == o.saveEnabled;
        }
    };
    Look look() const
    {
        // isHidden reads the widget's own flag, while isVisible would also be false whenever a
        // parent window is not shown.
        return {!changedMark->isHidden(), !saveAsBtn->isHidden(), saveAsBtn->isEnabled(),
            saveBtn->isEnabled()};
    }
    // Takes a fresh look on each poll and compares the four values together, so a look that is
    // only partly applied does not pass.
    bool settlesTo(const Look &expected) const
    {
        return qovtest::waitUntil([&] { return look() == expected; });
    }

    // Saves one-seed mixes until the library holds count entries, and does nothing if it already
    // does. The loop ends only because each save adds an entry.
    static void fillLibraryTo(int count)
    {
        while (MixSingerLibrary::library()->singerCount() < count)
            saveToLibrary(recipe({seed(1)}));
    }

    // Accepts the dialog with these values; the editor deletes it later.
    static void accept(MakeSingerSaveDialog *dialog, const QString &name, int avatar,
        LanguageNS::Language language, const QStringList &tags = {})
    {
        // A failed ASSERT leaves this helper only, not the test that called it. Tests that go on
        // to use the dialog themselves therefore check it first.
        ASSERT_NE(dialog, nullptr);
        dialog->setSingerName(name);
        dialog->loadAvatar(avatar);
        dialog->setLanguageBtn(language);
        // Adds to the tags the dialog already shows: with "bright" prefilled, passing "calm" ends
        // in both.
        dialog->setSingerTags(tags);
        // The QPointer turns null when the dialog is destroyed. Waiting for that keeps the old
        // dialog from being taken for a new one in the next case; the plain pointer must not be
        // used after this.
        QPointer<MakeSingerSaveDialog> watched(dialog);
        dialog->accept();
        EXPECT_TRUE(qovtest::waitUntil([&watched] { return watched.isNull(); }));
    }

    bool fileWritten() const { return QFile::exists(MixSingerLibrary::localFilePath()); }

    // Serves only as the key under which the callback is added and removed.
    QObject m_observer;
    // Starts at 0 in each test, since GoogleTest builds a new fixture object for each one.
    int created = 0;
    // The three parts are found in the editor by SetUp and are not owned here.
    QPushButton *saveBtn = nullptr;
    QPushButton *saveAsBtn = nullptr;
    QLabel *changedMark = nullptr;
};

} // namespace

TEST_F(RecipeWidgetSaveTest, TheButtonsFollowTheMixState)
{
    struct Case
    {
        SingerState state;
        Look look;
    };
    // The values are mark, Save As shown, Save As enabled, Save enabled. An Unsaved mix can only
    // be saved, a Saved one can only be saved as something else, and a Changed one offers both and
    // shows the mark.
    for (const Case &c : {Case {SingerState::Unmixed, {false, false, false, false}},
             Case {SingerState::Unsaved, {false, false, false, true}},
             Case {SingerState::Saved, {false, true, true, false}},
             Case {SingerState::Changed, {true, true, true, true}}}) {
        SCOPED_TRACE(getSingerStateStr(c.state).toStdString());
        setMix(recipe({seed(1), seed(2)}, c.state));
        EXPECT_TRUE(settlesTo(c.look));
        // Editing does not depend on the state as long as the mix has seeds that can be mixed.
        EXPECT_TRUE(editor->leftWidget()->getIsEnabled());
        EXPECT_TRUE(editor->nameWidget()->isEditEnabled());
    }
}

TEST_F(RecipeWidgetSaveTest, AMixWithoutSeedsShowsTheBlankLook)
{
    setMix(recipe({}, SingerState::Unmixed, -1));
    EXPECT_TRUE(settlesTo({false, false, false, false}));
    RecipeLeftWidget *left = editor->leftWidget();
    // Without seeds the left column is off, yet avatar and name stay usable, so they can be chosen
    // before the first seed.
    EXPECT_FALSE(left->getIsEnabled());
    EXPECT_TRUE(left->isBlankMix());
    EXPECT_TRUE(left->isButAvatarEnabled());
    EXPECT_TRUE(editor->nameWidget()->isEditEnabled());
}

TEST_F(RecipeWidgetSaveTest, AMixWithASeedThatCannotMixCannotBeEdited)
{
    // One seed that cannot mix is enough, even beside a good one. An Unsaved mix would normally
    // enable Save; here it stays disabled, and unlike the blank mix the avatar and the name are
    // locked too.
    setMix(recipe({seed(7), seed(kUnmixableSeed)}, SingerState::Unsaved, kOtherRouter));
    RecipeLeftWidget *left = editor->leftWidget();
    EXPECT_FALSE(left->getIsEnabled());
    EXPECT_FALSE(left->isBlankMix());
    EXPECT_FALSE(left->isButAvatarEnabled());
    EXPECT_FALSE(editor->nameWidget()->isEditEnabled());
    EXPECT_TRUE(saveAsBtn->isHidden());
    EXPECT_FALSE(saveBtn->isEnabled());
}

TEST_F(RecipeWidgetSaveTest, SaveOverAChangedEntryWritesItInPlaceAndUndoMakesItChangedAgain)
{
    // saveToLibrary hands back the mix with its library id. The renamed entry and the changed copy
    // below carry that id, which is how the save finds what to overwrite.
    SingerMixInfo entry = saveToLibrary(recipe({seed(1), seed(2)}), {"soft", "warm"});
    entry.name = QStringLiteral("Lark");
    MixSingerLibrary::library()->saveSinger(LanguageNS::Language::CHN, {"soft", "warm"}, entry);
    SingerMixInfo changed = entry;
    changed.state = SingerState::Changed;
    changed.composition = {seed(1, 0.9, 0.1), seed(2)};
    // Differs from the CHN the entry was stored with, so the stored language below shows that an
    // overwrite takes the language of the track, while the tags stay as they were.
    s->setDefaultLanguage(LanguageNS::Language::JPN);
    setMix(changed);
    const int entries = MixSingerLibrary::library()->singerCount();

    ASSERT_TRUE(settlesTo({true, true, true, true}));
    saveBtn->click();

    // An overwrite asks nothing and adds nothing: no dialog opens and the library keeps its count.
    EXPECT_EQ(editor->saveDialog(), nullptr);
    EXPECT_EQ(MixSingerLibrary::library()->singerCount(), entries);
    const std::shared_ptr<MixSinger> stored = MixSingerLibrary::library()->getSinger(entry.id);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->language(), LanguageNS::Language::JPN);
    EXPECT_EQ(stored->labels(), QList<QString>({"soft", "warm"}));
    EXPECT_EQ(stored->info().composition.at(0).timbre, 0.9);
    EXPECT_EQ(stored->info().state, SingerState::Saved);
    EXPECT_EQ(s->singer().state(), SingerState::Saved);
    EXPECT_EQ(s->singer().id(), entry.id);
    EXPECT_TRUE(fileWritten());
    EXPECT_EQ(created, 1);
    EXPECT_TRUE(settlesTo({false, true, true, false}));

    RIRUndoStack::instance()->undo();
    EXPECT_EQ(s->singer().state(), SingerState::Changed);
    // The mix stays linked to its entry here. Undoing a save that made a new entry sets the id to
    // -1 instead.
    EXPECT_EQ(s->singer().id(), entry.id);
    EXPECT_EQ(s->singer().name(), QStringLiteral("Lark"));
}

TEST_F(RecipeWidgetSaveTest, SaveOfAChangedMixWhoseEntryIsGoneAsksForANewEntry)
{
    SingerMixInfo entry = saveToLibrary(recipe({seed(1), seed(2)}));
    // The mix keeps an id whose entry no longer exists, so there is nothing to overwrite and the
    // save has to ask through the dialog.
    MixSingerLibrary::library()->deleteSinger(entry.id);
    entry.state = SingerState::Changed;
    setMix(entry);

    editor->onSaveClicked();
    accept(editor->saveDialog(), QStringLiteral("Finch"), 4, LanguageNS::Language::CHN);

    EXPECT_EQ(MixSingerLibrary::library()->singerCount(), 1);
    // The id of the deleted entry is not handed out again.
    EXPECT_GT(s->singer().id(), entry.id);
    EXPECT_NE(MixSingerLibrary::library()->getSinger(s->singer().id()), nullptr);
    EXPECT_EQ(s->singer().state(), SingerState::Saved);
}

// The dialog's name and avatar go into the mix before it is stored: undo keeps them and
// gives back the state the mix had, unlinked from any entry (id -1), so a later save asks
// for a new entry again.
TEST_F(RecipeWidgetSaveTest, AcceptingStoresANewEntryAndUndoKeepsTheDialogsNameUnlinked)
{
    struct Case
    {
        const char *name;
        SingerState state;
        bool saveAs;
    };
    for (const Case &c : {Case {"save of an unsaved mix", SingerState::Unsaved, false},
             Case {"save as of a saved mix", SingerState::Saved, true},
             Case {"save as of a changed mix", SingerState::Changed, true}}) {
        SCOPED_TRACE(c.name);
        SingerMixInfo mix = recipe({seed(1, 0.3, 0.4), seed(2)}, c.state);
        mix.name = QStringLiteral("Heron");
        mix.head = 2;
        // Save As needs a mix that is in the library, so these cases store it first. The state is
        // set again afterwards because the Changed case needs a stored entry and a Changed mix at
        // once.
        if (c.state != SingerState::Unsaved) {
            mix = saveToLibrary(mix, {"bright"});
            mix.state = c.state;
        }
        setMix(mix);
        const QString before = mixText();
        const int entries = MixSingerLibrary::library()->singerCount();
        // A new entry gets the id after the last one: with ids 1 and 2 in the library 3 is
        // expected, and in an empty library 1.
        const qint64 nextId = MixSingerLibrary::library()->getAllSingerId().isEmpty()
            ? 1
            : MixSingerLibrary::library()->getAllSingerId().last() + 1;
        const int createdBefore = created;

        if (c.saveAs) {
            editor->onSaveAsClicked();
            ASSERT_NE(editor->saveAsDialog(), nullptr);
            // Save As opens with what is known of the entry: its tags, name and avatar.
            EXPECT_EQ(editor->saveAsDialog()->getSingerTags(), QStringList({"bright"}));
            EXPECT_EQ(editor->saveAsDialog()->getSingerName(), QStringLiteral("Heron"));
            EXPECT_EQ(editor->saveAsDialog()->getAvatarId(), 2);
            accept(editor->saveAsDialog(), QStringLiteral("Wren"), 11, LanguageNS::Language::JPN,
                {"calm"});
        } else {
            editor->onSaveClicked();
            ASSERT_NE(editor->saveDialog(), nullptr);
            // An unsaved mix has no entry to take tags from.
            EXPECT_TRUE(editor->saveDialog()->getSingerTags().isEmpty());
            accept(editor->saveDialog(), QStringLiteral("Wren"), 11, LanguageNS::Language::JPN,
                {"calm"});
        }

        EXPECT_EQ(MixSingerLibrary::library()->singerCount(), entries + 1);
        const std::shared_ptr<MixSinger> stored = MixSingerLibrary::library()->getSinger(nextId);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->info().name, QStringLiteral("Wren"));
        EXPECT_EQ(stored->info().head, 11);
        EXPECT_EQ(stored->language(), LanguageNS::Language::JPN);
        // Save as starts from the saved mix's tags.
        EXPECT_EQ(stored->labels(),
            c.saveAs ? QList<QString>({"bright", "calm"}) : QList<QString>({"calm"}));
        EXPECT_EQ(mixText(),
            QStringLiteral("r5 Saved id%1 'Wren' h11 [1:0.3/0.4 2:0.5/0.5]").arg(nextId));
        EXPECT_EQ(editor->nameWidget()->getLabelText(), QStringLiteral("Wren"));
        EXPECT_EQ(created, createdBefore + 1);
        EXPECT_TRUE(fileWritten());

        RIRUndoStack::instance()->undo();
        // For the Saved case this reads "r5 Saved id-1 'Wren' h11 ...": the old state is back, but
        // with the new name and no entry.
        EXPECT_EQ(mixText(),
            QStringLiteral("r5 %1 id-1 'Wren' h11 [1:0.3/0.4 2:0.5/0.5]")
                .arg(getSingerStateStr(c.state)));
        // The mix was called Heron with avatar 2 before the save, so undo does not lead back to
        // that text.
        EXPECT_NE(mixText(), before);
        RIRUndoStack::instance()->redo();
        // Redo links the mix to the same id again instead of taking a further one.
        EXPECT_EQ(s->singer().id(), nextId);
        EXPECT_EQ(s->singer().state(), SingerState::Saved);
    }
}

TEST_F(RecipeWidgetSaveTest, ALibraryWithNoIdLeftStoresNothingButTheMixTakesTheDialogsName)
{
    bool read = false;
    // The index is the largest value of a signed 64-bit integer, so there is no next id to give.
    // The library made from this text replaces the shared one before the save.
    MixSingerLibrary::setLibrary(MixSingerLibrary::fromContent(
        R"({"version": 1, "id": "7", "singer_index": 9223372036854775807, "singers": []})", read));
    ASSERT_TRUE(read);
    SingerMixInfo mix = recipe({seed(1), seed(2)});
    mix.name = QStringLiteral("Heron");
    mix.head = 2;
    setMix(mix);
    const int steps = RIRUndoStack::instance()->index();

    editor->onSaveClicked();
    accept(editor->saveDialog(), QStringLiteral("Wren"), 11, LanguageNS::Language::CHN);

    EXPECT_EQ(MixSingerLibrary::library()->singerCount(), 0);
    EXPECT_EQ(RIRUndoStack::instance()->index(), steps) << "nothing stored, no undo step";
    // The dialog's name and avatar are in the mix although storing failed, while state and id show
    // that it is still not in the library.
    EXPECT_EQ(mixText(), QStringLiteral("r5 Unsaved id-1 'Wren' h11 [1:0.5/0.5 2:0.5/0.5]"));
    EXPECT_EQ(editor->nameWidget()->getLabelText(), QStringLiteral("Wren"));
    // The notification is expected once even though no entry was stored and no file was written.
    EXPECT_EQ(created, 1);
    EXPECT_FALSE(fileWritten());
}

// At 20 entries a save that would add one more is refused with a toast before any dialog opens.
// Overwriting an entry does not raise the count, so it still goes through.
TEST_F(RecipeWidgetSaveTest, AFullLibraryRefusesEverySaveButTheOverwriteOfAChangedEntry)
{
    ToastPage page;
    ASSERT_TRUE(page.isActive());
    fillLibraryTo(20);
    // The same entry serves the Saved and the Changed cases, so the changed copy has an existing
    // id to overwrite.
    SingerMixInfo entry = MixSingerLibrary::library()->getAllSinger().first()->info();
    struct Case
    {
        const char *name;
        SingerMixInfo mix;
        bool saveAs;
        bool toast;
    };
    SingerMixInfo saved = entry;
    SingerMixInfo changed = entry;
    changed.state = SingerState::Changed;
    const Case cases[] = {
        {"save of an unsaved mix", recipe({seed(1)}), false, true},
        {"save as of a saved mix", saved, true, true},
        {"save as of a changed mix", changed, true, true},
        {"save over a changed entry", changed, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMix(c.mix);
        // Read anew for each case, since the page keeps the toasts of the earlier ones.
        const int toasts = page.texts().size();
        if (c.saveAs)
            editor->onSaveAsClicked();
        else
            editor->onSaveClicked();
        EXPECT_EQ(editor->saveDialog(), nullptr);
        EXPECT_EQ(editor->saveAsDialog(), nullptr);
        EXPECT_EQ(page.texts().size(), toasts + (c.toast ? 1 : 0));
        if (c.toast) {
            EXPECT_EQ(page.texts().last(), QString::fromUtf8(kFullToast));
        }
        EXPECT_EQ(MixSingerLibrary::library()->singerCount(), 20);
    }
    // Holds because the overwrite is the last row of the table; the refused saves before it leave
    // no Saved state behind for a changed mix.
    EXPECT_EQ(s->singer().state(), SingerState::Saved);
}

// 19 is one below the limit, so the dialog still opens.
TEST_F(RecipeWidgetSaveTest, With19SavedMixesSaveAsOpensOneDialogAndCancelChangesNothing)
{
    fillLibraryTo(19);
    setMix(MixSingerLibrary::library()->getAllSinger().first()->info());
    const QString before = mixText();
    const int steps = RIRUndoStack::instance()->index();

    ASSERT_TRUE(settlesTo({false, true, true, false}));
    saveAsBtn->click();
    // Held in a QPointer because the editor destroys the dialog after the reject, and the wait
    // below watches for that.
    QPointer<MakeSingerSaveDialog> dialog = editor->saveAsDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isModal());
    // Asking again while the dialog is open must give the same dialog, not a second one.
    editor->onSaveAsClicked();
    EXPECT_EQ(editor->saveAsDialog(), dialog);

    dialog->reject();
    EXPECT_TRUE(qovtest::waitUntil([&dialog] { return dialog.isNull(); }));
    EXPECT_EQ(editor->saveAsDialog(), nullptr);
    EXPECT_EQ(mixText(), before);
    EXPECT_EQ(RIRUndoStack::instance()->index(), steps);
    EXPECT_EQ(MixSingerLibrary::library()->singerCount(), 19);
    EXPECT_EQ(created, 0);
}

TEST_F(RecipeWidgetSaveTest, TheSaveDialogOffersTheRoutersLanguagesWithTheTracksSelected)
{
    // The dialog should open with the track's language selected, so the track gets one that can be
    // told apart from CHN.
    s->setDefaultLanguage(LanguageNS::Language::JPN);
    setMix(recipe({seed(1)}));
    editor->onSaveClicked();
    MakeSingerSaveDialog *dialog = editor->saveDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->languageButtons().size(), 2);
    EXPECT_EQ(dialog->getSelectedLanguage(), LanguageNS::Language::JPN);
    // The mix has no avatar (head -1), and the dialog shows number 0 for that.
    EXPECT_EQ(dialog->getAvatarId(), 0);
    dialog->reject();
}
