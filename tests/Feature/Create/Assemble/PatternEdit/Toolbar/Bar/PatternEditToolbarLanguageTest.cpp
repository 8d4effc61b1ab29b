/*
 * Exercises how the toolbar shows and changes languages. The label reflects the languages handed
 * to setLangBtn, or the track's default when that list is empty. A choice made for the track is
 * written to the track through the undo stack, while a choice made for notes is only passed on as
 * a signal of the editor state.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Bar/ToolbarFixture.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/NoteLang/ToolBarNoteLangWidget.h"

namespace {

using Lang = LanguageNS::Language;
using ToolbarLanguageTest = ToolbarTestFixture;

} // namespace

TEST_F(ToolbarLanguageTest, LabelShowsNoteLanguagesElseTheTrackDefault)
{
    ToolBarNoteLangWidget *wid = ui().noteLangWid;
    // A bar that was never given a track starts with CHN as its default, so an empty list yields
    // 中.
    PatternEditToolbar fresh;
    EXPECT_EQ(fresh.defaultNoteLanguage(), Lang::CHN);
    fresh.setLangBtn({});
    EXPECT_EQ(fresh.form().noteLangWid->langLabel(), QStringLiteral("中"));

    m_bar->setDefaultNoteLanguage(Lang::JPN);
    m_bar->setLangBtn({Lang::ENG});
    EXPECT_EQ(wid->langLabel(), QStringLiteral("英"));
    EXPECT_TRUE(wid->isNoteLang());
    // Two languages have no common label, so the text becomes "..." while the list keeps both in
    // order.
    m_bar->setLangBtn({Lang::CHN, Lang::ENG});
    EXPECT_EQ(wid->langLabel(), QStringLiteral("..."));
    EXPECT_EQ(wid->currLangsList(), QList<Lang>({Lang::CHN, Lang::ENG}));

    // Selected notes keep the label while the track default changes underneath.
    m_bar->setDefaultNoteLanguage(Lang::CHN);
    EXPECT_EQ(wid->langLabel(), QStringLiteral("..."));
    m_bar->setLangBtn({});
    EXPECT_EQ(wid->langLabel(), QStringLiteral("中"));
    EXPECT_FALSE(wid->isNoteLang());
    EXPECT_EQ(wid->currLangsList(), QList<Lang>({Lang::CHN}));
}

TEST_F(ToolbarLanguageTest, TrackDefaultComesFromTheShownSingTrack)
{
    track()->setDefaultLanguage(Lang::ENG);
    const auto [trackIndex, patternIndex] = Project::instance()->getIndexForPattern(pattern());
    m_bar->setTrackAndPatternID(trackIndex, patternIndex, TrackTypeNS::Sing);
    EXPECT_EQ(m_bar->defaultNoteLanguage(), Lang::ENG);
}

TEST_F(ToolbarLanguageTest, TrackLanguageChoiceIsOneUndoStepEvenWhenUnchanged)
{
    track()->setDefaultLanguage(Lang::CHN);
    // The second JPN changes nothing in the track, yet it must still add a step, giving a count of
    // 2.
    for (const Lang lang : {Lang::JPN, Lang::JPN}) {
        m_bar->handleLangBtnsClicked(lang, false);
        EXPECT_EQ(track()->defaultLanguage(), lang);
    }
    EXPECT_EQ(RIRUndoStack::instance()->count(), 2);
    // INVALID pushes no step, so exactly two undos lead back to CHN.
    m_bar->handleLangBtnsClicked(Lang::INVALID, false);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 2);
    RIRUndoStack::instance()->undo();
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(track()->defaultLanguage(), Lang::CHN);
}

TEST_F(ToolbarLanguageTest, NoteLanguageChoiceGoesToTheEditor)
{
    QSignalSpy asked(m_state.get(), &SingPatternEditState::changeNoteLangAsked);
    m_bar->handleLangBtnsClicked(Lang::ENG, true);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0).at(0).value<Lang>(), Lang::ENG);
    EXPECT_EQ(RIRUndoStack::instance()->count(), 0);
}

TEST_F(ToolbarLanguageTest, NoSingerRouteDisablesNothing)
{
    m_bar->setLangBtn({});
    // One language is disabled beforehand, so the empty list below can only result from the
    // update.
    ui().noteLangWid->setDisabledLangsList({Lang::JPN});
    track()->singer().setRouterId(-1);
    m_bar->updateUnSupportLanguages();
    EXPECT_TRUE(ui().noteLangWid->disabledLangsList().isEmpty());
}
