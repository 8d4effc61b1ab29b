/*
 * Checks the manager's registry of notes whose phonemes may not fit their language, its answer to
 * whether all syllables are legal, and the options it stores. Notes enter the registry by direct
 * registration, by signals of the followed editor state, by the project-loaded signal or by the
 * scan in the constructor. They leave when deleted, when the project is unloaded, or when
 * isSyllableLegal looks again and finds them legal or out of the project. That query therefore
 * changes the registry, and the order of the checks matters. The manager outlives a single test,
 * so the fixture empties and detaches it.
 */
#include <QFile>
#include <QSignalSpy>

#include <functional>

#include "Base/Core/UserDefaults/UserDefaults.h"
#include "Component/Project/PatternInfo.h"
#include "Component/Project/SingPatternInfo.h"
#include "Feature/Create/CreateManager.h"
#include "Feature/Create/ProjectIO/RIRProjectIO.h"
#include "Feature/Create/UndoStack/NoteCommands.h"
#include "LyricFixture.h"

namespace {

using LanguageNS::Language;

// Parses phonemes separated by blanks, such as "m a", under the given language. That language need
// not be the note's own, which is how the tests build illegal notes.
Syllable phonemes(Language language, const char *text)
{
    return Syllable::fromString(language, QString::fromUtf8(text));
}

// la ma ni - (Chinese); the registry starts and ends empty.
class LyricEditManagerTest : public LyricFixture
{
protected:
    // Gives the tests their indices: 0 to 2 are sung notes and 3 is the tenuto note.
    QList<NoteLyric> noteLyrics() const override
    {
        return {{QStringLiteral("la")}, {QStringLiteral("ma")}, {QStringLiteral("ni")},
            {QStringLiteral("-")}};
    }

    void SetUp() override
    {
        LyricFixture::SetUp();
        // Runs after the base set-up so that anything registered while the notes were built is
        // dropped as well.
        manager()->clearMaybleIllegalSyllableCheckNotes();
    }
    void TearDown() override
    {
        manager()->clearMaybleIllegalSyllableCheckNotes();
        // Detached before the base tear-down, while the followed state still exists; the manager
        // would otherwise keep following a state that ends with the test.
        manager()->followSingPatternEditState(nullptr);
        LyricFixture::TearDown();
    }

    std::shared_ptr<SingNote> note(int index) { return pattern()->getNoteAt(index); }
    // "aa" is an English vowel, unknown to Chinese.
    std::shared_ptr<SingNote> makeIllegal(int index)
    {
        // Only the syllable changes and the note stays Chinese, which makes the pair illegal.
        // Registering the note is left to the caller.
        note(index)->setSyllable(phonemes(Language::ENG, "aa"));
        return note(index);
    }
    // Returns an empty pattern that belongs to no track; the caller has to append it before its
    // notes count as part of the project.
    std::shared_ptr<SingPattern> newPattern(int posTick)
    {
        return std::make_shared<SingPattern>(
            std::make_shared<SingPatternInfo>(QStringLiteral("q"), posTick, 1920, 0, 1920, true,
                QList<std::shared_ptr<SingNoteInfo>> {}, ParametersInfo()));
    }
    static SVSTestSupport::NoteSpec chineseNote(int pos)
    {
        // Each note is 480 long, so notes made at 0 and 480 touch without overlapping.
        SVSTestSupport::NoteSpec spec = SVSTestSupport::span(pos, 480);
        // Lyric and language are both set here, because the illegal cases depend on the note being
        // Chinese when English phonemes are put in.
        spec.lyric = QStringLiteral("la");
        spec.language = Language::CHN;
        return spec;
    }
};

// ---- isSyllableLegal ------------------------------------------------------------------------

// A registered, illegal note on a second track, away from the piano roll.
struct LegalCase
{
    const char *name;
    // Gets the track, the pattern and the note, so that a case can alter the note or delete
    // whatever holds it.
    std::function<void(const std::shared_ptr<SingTrack> &, const std::shared_ptr<SingPattern> &,
        const std::shared_ptr<SingNote> &)>
        change;
    // The expected result after the change: true keeps the note registered and makes the manager
    // answer "not legal".
    bool stillIllegal;
};

// Without this a failure would print the bytes of the struct, std::function included.
void PrintTo(const LegalCase &legalCase, std::ostream *os)
{
    *os << legalCase.name;
}

class LyricEditManagerLegalTest : public LyricEditManagerTest,
                                  public ::testing::WithParamInterface<LegalCase>
{
};

TEST_F(LyricEditManagerTest, emptyRegistryIsLegal)
{
    EXPECT_TRUE(manager()->isSyllableLegal());
}

TEST_P(LyricEditManagerLegalTest, registeredNoteLeavesOnceNoLongerIllegal)
{
    const std::shared_ptr<SingTrack> otherTrack = scene().addSingTrack();
    const std::shared_ptr<SingPattern> otherPattern = newPattern(0);
    otherTrack->appendPattern(otherPattern);
    // This handle keeps the note alive to the end of the test, so after a pattern or track
    // deletion the note must leave because it is no longer in the project, not because it was
    // destroyed.
    const auto illegal = scene().addNote(otherPattern, chineseNote(0));
    illegal->setSyllable(phonemes(Language::ENG, "aa"));
    manager()->registerMaybeIllegalSyllableNote(illegal);
    // The change comes after the registration and no signal is sent for it, so the manager has to
    // look at the note's current state when asked.
    GetParam().change(otherTrack, otherPattern, illegal);

    // This call also does the pruning, so it has to come before the membership check.
    EXPECT_EQ(manager()->isSyllableLegal(), !GetParam().stillIllegal);
    EXPECT_EQ(manager()->containsMaybeIllegalSyllableNote(illegal), GetParam().stillIllegal);
    // The answer holds on asking again.
    EXPECT_EQ(manager()->isSyllableLegal(), !GetParam().stillIllegal);
}

INSTANTIATE_TEST_SUITE_P(Cases, LyricEditManagerLegalTest,
    ::testing::Values(
        LegalCase {"unchanged", [](const auto &, const auto &, const auto &) {}, true},
        LegalCase {"madeLegal",
            [](const auto &, const auto &, const auto &note) {
                note->setSyllable(phonemes(Language::CHN, "m a"));
            },
            false},
        LegalCase {"cleared",
            [](const auto &, const auto &, const auto &note) { note->setSyllable(Syllable()); },
            false},
        // The stored phonemes are English ones: an English note sings them.
        LegalCase {"languageNowFits",
            [](const auto &, const auto &, const auto &note) { note->setLanguage(Language::ENG); },
            false},
        LegalCase {"consonantOnlyStaysIllegal",
            [](const auto &, const auto &, const auto &note) {
                // A syllable with the head consonant "l" and no vowel. It is not empty, so unlike
                // the cleared case it stays illegal.
                Syllable consonants;
                consonants.setHeadConsonants({QStringLiteral("l")});
                note->setSyllable(consonants);
            },
            true},
        LegalCase {"patternDeleted",
            [](const auto &track, const auto &pattern, const auto &) {
                // ASSERT macros need a function returning void, which this lambda is; a failure
                // leaves only the lambda, and the test body goes on.
                ASSERT_TRUE(track->deletePattern(pattern));
            },
            false},
        LegalCase {"trackDeleted",
            [](const auto &track, const auto &, const auto &) {
                // The note is still in its pattern and the pattern in its track; only the project
                // has let go of the track, so the check has to reach up to the project.
                ASSERT_NE(Project::instance()->deleteTrack(track), nullptr);
            },
            false}),
    [](const ::testing::TestParamInfo<LegalCase> &info) { return std::string(info.param.name); });

// The walk goes on after the first illegal note, whatever order the set keeps.
TEST_F(LyricEditManagerTest, everyRegisteredNoteIsCheckedAfterAnIllegalOne)
{
    // Two repaired notes beside one illegal note: a walk that stopped at the illegal one would
    // leave a repaired note behind unless both happened to come first.
    const auto stays = makeIllegal(0);
    const auto fixedA = makeIllegal(1);
    const auto fixedB = makeIllegal(2);
    for (const auto &registered : {stays, fixedA, fixedB})
        manager()->registerMaybeIllegalSyllableNote(registered);
    fixedA->setSyllable(phonemes(Language::CHN, "m a"));
    fixedB->setSyllable(Syllable());

    EXPECT_FALSE(manager()->isSyllableLegal());
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(stays));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(fixedA));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(fixedB));
}

// An open phoneme editor with an invalid text blocks, and that answer leaves the registry
// as it is; a closed one never blocks.
TEST_F(LyricEditManagerTest, invalidOpenPhonemeEditorBlocksWithoutPruning)
{
    const auto fixedNote = makeIllegal(1);
    manager()->registerMaybeIllegalSyllableNote(fixedNote);
    // Now legal but still registered, the note acts as a probe: it disappears as soon as a pruning
    // pass runs.
    fixedNote->setSyllable(Syllable());

    item(0)->enterSyllableEdit();
    NoteLRCEditSyllableProxyItem *editor = item(0)->syllableEdit();
    struct TextCase
    {
        const char *text;
        bool valid;
    };
    // "aa" is unknown to Chinese and "l" has no vowel, so both are invalid; an empty text counts
    // as valid.
    const TextCase texts[] = {
        {"l a", true}, {"", true}, {"aa", false}, {"l", false}, {"l a i", false}, {"d a", false}};
    for (const TextCase &text : texts) {
        editor->setEditText(QString::fromUtf8(text.text));
        EXPECT_EQ(editor->isEditingContentValid(), text.valid) << text.text;
        // The manager is asked only for invalid texts. Asking during a valid one would let the
        // walk run and prune fixedNote, and the membership checks for the later texts would fail.
        if (!text.valid) {
            EXPECT_FALSE(manager()->isSyllableLegal()) << text.text;
            EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(fixedNote)) << text.text;
        }
    }

    // The editor is cancelled while holding an invalid text. Once closed it reports valid content,
    // so the next query reaches the registry and prunes the probe.
    editor->setEditText(QStringLiteral("aa"));
    editor->cancelEdit();
    EXPECT_TRUE(editor->isEditingContentValid());
    EXPECT_TRUE(manager()->isSyllableLegal());
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(fixedNote));
}

// A tenuto note's phoneme editor opens on "-", which is no invalid text.
TEST_F(LyricEditManagerTest, tenutoNotePhonemeEditorStartsValid)
{
    item(3)->enterSyllableEdit();
    ASSERT_EQ(item(3)->syllableEdit()->editText(), QStringLiteral("-"));
    EXPECT_TRUE(manager()->isSyllableLegal());
    item(3)->syllableEdit()->cancelEdit();
}

TEST_F(LyricEditManagerTest, lyricEditingWhileAnInPlaceEditorIsOpen)
{
    EXPECT_FALSE(manager()->isLyricEditing());
    item(1)->enterGraphemeEdit();
    EXPECT_TRUE(manager()->isLyricEditing());
    // Opening this editor closes the one on item 1, so the state stays true across the change and
    // a single cancel is enough to end it.
    item(2)->enterSyllableEdit();
    EXPECT_TRUE(manager()->isLyricEditing());
    item(2)->syllableEdit()->cancelEdit();
    EXPECT_FALSE(manager()->isLyricEditing());
}

// ---- what the editor and the project IO tell it --------------------------------------------

TEST_F(LyricEditManagerTest, editorChangesRegisterAndDeletionsRemove)
{
    // Until this call the manager does not listen to this test's state; the tear-down undoes it.
    manager()->followSingPatternEditState(m_state.get());
    // "l a" is Chinese; English has no "l".
    note(0)->setSyllable(phonemes(Language::CHN, "l a"));
    // Pushing runs the command at once, so the language is already English when the next line
    // checks the registry.
    RIRUndoStack::instance()->push(
        new NoteLanguageCommand(m_state.get(), note(0), item(0), Language::CHN, Language::ENG));
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(note(0)));

    // A lyric change to legal phonemes registers nothing.
    emit m_state->noteLRCChanged(note(1));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(note(1)));
    makeIllegal(1);
    emit m_state->noteLRCChanged(note(1));
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(note(1)));

    // English phonemes on a Chinese note: it is illegal from the start and has to be registered by
    // being added, without a later change.
    auto added = std::make_shared<SingNote>(std::make_shared<SingNoteInfo>(4000, 480, 60,
        QStringLiteral("la"), phonemes(Language::ENG, "aa"), Language::CHN, QList<int> {},
        QList<int> {}, nullptr, 0));
    m_state->addNoteInCurrPattern(added);
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(added));

    // Held by pointer because index 0 means another note after the deletion.
    const std::shared_ptr<SingNote> deleted = note(0);
    m_state->deleteNoteInCurrPattern(deleted);
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(deleted));
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(added));
}

// Built once the studio exists, a manager follows the piano roll's editor at once.
TEST_F(LyricEditManagerTest, managerBuiltWithAStudioFollowsTheLiveEditor)
{
    CreateManager *create = CreateManager::instance();
    // The studio belongs to a shared instance and may already exist from an earlier test, so it is
    // built only when missing.
    if (!create->getMainStudioWidget()) {
        create->constructMainStudioWidget();
        create->hideCreate();
        // Building the studio can take the activation away from the test's view, so it is given
        // back.
        m_view->activateWindow();
    }
    RIRNoteLRCEditManager fresh;
    // The note becomes illegal only after the manager was built. Its constructor scan cannot have
    // found it, so the registration has to come through the signal of the live editor.
    makeIllegal(2);
    emit m_state->noteLRCChanged(note(2));
    EXPECT_TRUE(fresh.containsMaybeIllegalSyllableNote(note(2)));
}

TEST_F(LyricEditManagerTest, loadRegistersIllegalNotesOfEverySingTrackAndUnloadEmpties)
{
    // One illegal note on each of two tracks, so a scan limited to the track in the editor would
    // miss the second.
    const auto first = makeIllegal(2);
    const std::shared_ptr<SingTrack> second = scene().addSingTrack();
    const std::shared_ptr<SingPattern> otherPattern = newPattern(0);
    second->appendPattern(otherPattern);
    const auto legalThere = scene().addNote(otherPattern, chineseNote(0));
    legalThere->setSyllable(phonemes(Language::CHN, "m a"));
    const auto illegalThere = scene().addNote(otherPattern, chineseNote(480));
    illegalThere->setSyllable(phonemes(Language::ENG, "d aa"));

    // The signal is sent by hand and no file is read; the manager scans whatever the project holds
    // at that moment.
    emit RIRProjectIO::instance()->projectLoaded();
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(first));
    EXPECT_TRUE(manager()->containsMaybeIllegalSyllableNote(illegalThere));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(legalThere));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(note(0)));
    EXPECT_FALSE(manager()->isSyllableLegal());

    // Both notes are still illegal and still in the project, so they can only be gone because the
    // registry was emptied, not because they were pruned.
    emit RIRProjectIO::instance()->projectUnloaded();
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(first));
    EXPECT_FALSE(manager()->containsMaybeIllegalSyllableNote(illegalThere));
    EXPECT_TRUE(manager()->isSyllableLegal());
}

// ---- a manager made anew, as after a restart ------------------------------------------------

TEST_F(LyricEditManagerTest, builtManagerScansTheOpenProject)
{
    // Made illegal before the manager is built and without any signal, so only the scan in the
    // constructor can find it.
    const auto illegal = makeIllegal(1);
    RIRNoteLRCEditManager fresh;
    EXPECT_TRUE(fresh.containsMaybeIllegalSyllableNote(illegal));
    EXPECT_FALSE(fresh.containsMaybeIllegalSyllableNote(note(0)));
}

TEST_F(LyricEditManagerTest, skipTenutoIsWrittenOnlyWhenChangedAndSurvivesARestart)
{
    const QString path = RIRNoteLRCEditManager::getConfigPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral("/UserDefaults/note_lyric_edit")));
    // Reads the stored value directly instead of asking a manager, which could answer from memory.
    auto readBack = [&path] {
        return UserDefaults::getBool(
            path, QStringLiteral("NoteLRCEditDialog"), QStringLiteral("ShouldSkipTenuto"));
    };

    // Needs a config location without a stored file: the option has to start as false, and the
    // file must still be missing after the unchanged set below.
    auto first = std::make_unique<RIRNoteLRCEditManager>();
    EXPECT_FALSE(first->shouldSkipTenuto());
    EXPECT_FALSE(first->shouldContinueFill());
    QSignalSpy skipChanged(first.get(), &RIRNoteLRCEditManager::shouldSkipTenutoChanged);
    QSignalSpy fillChanged(first.get(), &RIRNoteLRCEditManager::shouldContinueFillChanged);

    first->setShouldSkipTenuto(false);
    EXPECT_EQ(skipChanged.count(), 0);
    EXPECT_FALSE(QFile::exists(path));

    // The slot sees the new value; the file has it once the call returns.
    bool seen = false;
    // The slot runs inside the setter, so it sees true only if the member is assigned before the
    // signal is sent.
    QObject::connect(first.get(), &RIRNoteLRCEditManager::shouldSkipTenutoChanged, first.get(),
        [&] { seen = first->shouldSkipTenuto(); });
    first->setShouldSkipTenuto(true);
    EXPECT_EQ(skipChanged.count(), 1);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(readBack());

    first->setShouldContinueFill(true);
    // The second call repeats the value and must not signal, which keeps the count at 1.
    first->setShouldContinueFill(true);
    EXPECT_EQ(fillChanged.count(), 1);
    // Destroyed before the next manager is built, so the new one can know the option only from the
    // file.
    first.reset();

    RIRNoteLRCEditManager restarted;
    EXPECT_TRUE(restarted.shouldSkipTenuto());
    // Continue-fill was true in the first manager but is not stored, so each new manager starts
    // with false.
    EXPECT_FALSE(restarted.shouldContinueFill());
    restarted.setShouldSkipTenuto(false);
    EXPECT_FALSE(readBack());
    // readBack alone would also give false for a missing entry; this proves that false was written
    // and the key was not removed.
    EXPECT_TRUE(UserDefaults::exist(
        path, QStringLiteral("NoteLRCEditDialog"), QStringLiteral("ShouldSkipTenuto")));
}

} // namespace
