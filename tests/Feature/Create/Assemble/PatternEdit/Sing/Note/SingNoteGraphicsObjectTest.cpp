/*
 * Checks how a sing note item answers tryModifyNoteLyric. A new lyric goes into the item's
 * preview, which the view getters then show, while the note itself keeps its data. A dash is a
 * tenuto: it also lengthens the preview of the note before it in the same scene, or turns into a
 * default lyric when there is no such note. Items are built either alone on a note or through a
 * scene that supplies the neighbours, since the dash case depends on them.
 */
#include <QGraphicsScene>
#include <QString>

#include <gtest/gtest.h>

#include "NoteItemFixture.h"
#include "support/LogCapture.h"

namespace {

using LanguageNS::Language;

TEST(SingNoteGraphicsObjectTest, freshItemShowsTheNote)
{
    // With no preview the view getters read the note: it starts at 480 and lasts 240, so the view
    // ends at 720.
    const auto note = makeSingNote(480, Language::CHN, "la");
    SingNoteGraphicsObject item(note);

    EXPECT_EQ(item.note(), note);
    EXPECT_FALSE(item.isPreview());
    EXPECT_EQ(item.viewLyric(), "la");
    EXPECT_EQ(item.viewPos(), 480);
    EXPECT_EQ(item.viewEnd(), 720);
}

TEST(SingNoteGraphicsObjectTest, newLyricBecomesThePreviewAndLeavesTheNote)
{
    NoteItemScene scene;
    SingNoteGraphicsObject *item = scene.add(0, Language::CHN, "la");

    item->tryModifyNoteLyric("ma");

    EXPECT_TRUE(item->isPreview());
    EXPECT_EQ(item->previewLyric(), "ma");
    EXPECT_EQ(item->viewLyric(), "ma");
    EXPECT_EQ(item->previewPos(), 0);
    EXPECT_EQ(item->previewDur(), 240);
    // No syllable of the user's own: the consonants belonged to the old lyric.
    EXPECT_TRUE(item->previewHeadConsonants().isEmpty());
    EXPECT_TRUE(item->previewTailConsonants().isEmpty());
    // The edit stops at the preview, so the note still holds "la" and its head consonant 30.
    EXPECT_EQ(item->note()->lyric(), "la");
    EXPECT_EQ(item->note()->headConsonants(), QList<int>({30}));
}

TEST(SingNoteGraphicsObjectTest, userSyllableKeepsThePreviewConsonants)
{
    NoteItemScene scene;
    SingNoteGraphicsObject *item = scene.add(0, Language::CHN, "la");
    Syllable own;
    own.setHeadConsonants({"l"});
    own.setVowel("a");
    // Set on the item's own note before the edit, because the note's syllable decides whether its
    // consonants are carried into the preview.
    item->note()->setSyllable(own);

    item->tryModifyNoteLyric("ma");

    EXPECT_EQ(item->previewLyric(), "ma");
    EXPECT_EQ(item->previewHeadConsonants(), QList<int>({30}));
    EXPECT_EQ(item->previewTailConsonants(), QList<int>({20}));
}

TEST(SingNoteGraphicsObjectTest, sameLyricStartsNoPreview)
{
    NoteItemScene scene;
    SingNoteGraphicsObject *item = scene.add(0, Language::CHN, "la");

    item->tryModifyNoteLyric("la");
    EXPECT_FALSE(item->isPreview());

    // Compared with the preview once there is one.
    item->tryModifyNoteLyric("ma");
    item->tryModifyNoteLyric("ma");
    EXPECT_EQ(item->previewLyric(), "ma");
    // "la" is the note's own lyric but differs from the preview "ma", so it counts as a change.
    // The preview stays and now says "la" instead of being dropped.
    item->tryModifyNoteLyric("la");
    EXPECT_EQ(item->previewLyric(), "la");
    EXPECT_TRUE(item->isPreview());
}

TEST(SingNoteGraphicsObjectTest, tenutoStretchesTheNoteThatStartsLastBeforeIt)
{
    NoteItemScene scene;
    SingNoteGraphicsObject *first = scene.add(0, Language::CHN, "la");
    SingNoteGraphicsObject *later = scene.add(1440, Language::CHN, "la");
    // Added after the note at 1440, so neither the order of adding nor the last item added gives
    // the right neighbour; only the start position does.
    SingNoteGraphicsObject *previous = scene.add(480, Language::CHN, "la");
    SingNoteGraphicsObject *item = scene.add(960, Language::CHN, "la");
    NoteItemScene otherScene;
    // At 720 this one starts closer to 960 than the note at 480, but it belongs to another scene
    // and must not be picked.
    SingNoteGraphicsObject *elsewhere = otherScene.add(720, Language::CHN, "la");

    item->tryModifyNoteLyric("-");

    EXPECT_EQ(item->previewLyric(), "-");
    ASSERT_TRUE(previous->isPreview());
    EXPECT_EQ(previous->previewPos(), 480);
    // The preview grows from 720 to the start of the tenuto at 960, so it lasts 480 while the note
    // keeps 240.
    EXPECT_EQ(previous->previewEnd(), 960);
    EXPECT_EQ(previous->previewLyric(), "la");
    EXPECT_EQ(previous->note()->dur(), 240);
    EXPECT_FALSE(first->isPreview());
    EXPECT_FALSE(later->isPreview());
    EXPECT_FALSE(elsewhere->isPreview());
}

TEST(SingNoteGraphicsObjectTest, tenutoStretchesThePreviousPreviewEvenWhenUnchanged)
{
    NoteItemScene scene;
    SingNoteGraphicsObject *previous = scene.add(0, Language::CHN, "la");
    SingNoteGraphicsObject *item = scene.add(720, Language::CHN, "-");

    // The lyric already is a dash, so this item gets no preview, yet the note before it is still
    // stretched from 240 to 720.
    item->tryModifyNoteLyric("-");

    EXPECT_FALSE(item->isPreview());
    EXPECT_EQ(previous->previewEnd(), 720);
}

TEST(SingNoteGraphicsObjectTest, firstNoteCannotContinueAndGetsTheDefaultLyric)
{
    // The default lyric follows the item's language, and INVALID falls back to "la". Each item
    // starts as "x", which equals none of the defaults, so the new lyric always shows up in the
    // preview.
    const struct
    {
        Language language;
        QString lyric;
    } cases[] = {{Language::CHN, QStringLiteral("啦")}, {Language::JPN, QStringLiteral("ra")},
        {Language::ENG, QStringLiteral("da")}, {Language::INVALID, QStringLiteral("la")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.language));
        NoteItemScene scene;
        SingNoteGraphicsObject *item = scene.add(480, c.language, "x");
        // A later note is no predecessor: the item at 480 still counts as first, and this one
        // stays untouched.
        SingNoteGraphicsObject *after = scene.add(960, c.language, "x");

        item->tryModifyNoteLyric("-");

        EXPECT_EQ(item->previewLyric(), c.lyric);
        EXPECT_FALSE(after->isPreview());
    }
}

TEST(SingNoteGraphicsObjectTest, itemOutsideAnySceneIsTheFirst)
{
    // Without a scene there are no neighbours to search, so the dash becomes the English default,
    // as for a first note.
    SingNoteGraphicsObject item(makeSingNote(480, Language::ENG, "x"));

    item.tryModifyNoteLyric("-");

    EXPECT_EQ(item.previewLyric(), "da");
}

// An item without a note breaks the piano roll's promise: said in the log, nothing changed.
TEST(SingNoteGraphicsObjectTest, itemWithoutNoteChangesNothing)
{
    SingNoteGraphicsObject item(nullptr);
    // An ordinary lyric and a dash are both tried, each with a fresh capture, so each call must
    // log one warning of its own.
    for (const QString &lyric : {QStringLiteral("la"), QStringLiteral("-")}) {
        LogCapture log;

        item.tryModifyNoteLyric(lyric);

        EXPECT_EQ(log.count(QtWarningMsg), 1);
        EXPECT_FALSE(item.isPreview());
    }
}

} // namespace
