/*
 * Checks what the toolbar shows and how its model reacts to the current pattern, renames,
 * recolours, arrangement selections, note languages, singer routing, the grid, the splitter and
 * folding. Many tests change a project object first and then emit the matching signal or post the
 * notification by hand, since the model reads the object when it is told of a change. Audio tracks
 * and an arrangement view are added only for the selection test. The last tests take the toolbar
 * away, or never let one be built, and expect the model to do nothing.
 */
#include <gtest/gtest.h>

#include <QJsonObject>
#include <QPointer>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Component/Project/AudioPatternInfo.h"
#include "Component/Project/AudioTrackInfo.h"
#include "Component/Project/EmptyTrackInfo.h"
#include "Component/Project/Pattern/AudioPattern.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Component/Project/Singer/SingerSeed.h"
#include "Component/Project/SingTrackInfo.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolMaxControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/PatternToolSpbControl.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Model/ToolbarModelFixture.h"
#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternGraphicsObjectFactory.h"
#include "Feature/Create/Assemble/Track/Scene/TrackGraphicsScene.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackView.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

namespace {

using Lang = LanguageNS::Language;

// Its three notes, one Chinese and two English, allow a selection in one language, {1, 2}, and a
// mixed one, {0, 1, 2}.
class ToolbarModelTest : public ToolbarModelFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        SVSTestSupport::NoteSpec chn = SVSTestSupport::span(0, 480);
        chn.language = Lang::CHN;
        SVSTestSupport::NoteSpec eng = SVSTestSupport::span(480, 480);
        eng.language = Lang::ENG;
        SVSTestSupport::NoteSpec eng2 = SVSTestSupport::span(960, 480);
        eng2.language = Lang::ENG;
        return {chn, eng, eng2};
    }
    // These tests change the shared Project, for example its piano cells, and that object outlives
    // a single test.
    bool restoresProjectValues() const override { return true; }
    // The note items exist once the roll has shown the notes.
    bool shown() const override { return true; }
    // The arrangement view was given a raw pointer to the track state, so it has to go while that
    // state still exists.
    void releaseBeforeEditor() override { m_arrangement.reset(); }

    // Replaces the selection: indexes follow the order of notes(), and an empty list leaves
    // nothing selected.
    void selectNotes(const QList<int> &indexes)
    {
        pianoScene()->clearSelection();
        for (int i : indexes)
            item(i)->setSelected(true);
    }

    // Builds a track with one pattern covering 0 to 1920, the range selectTracks() selects. The
    // colour set on the track is the one the tests compare, not the one passed to the track info.
    static std::shared_ptr<AudioTrack> audioTrack(const QColor &colour, const QString &patternName)
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#B17EF3"));
        track->setColor(colour);
        auto info = std::make_shared<AudioPatternInfo>("/none.wav", 0, 1920, 0.0f);
        info->name = patternName;
        info->clipDur = 1920;
        track->appendPattern(std::make_shared<AudioPattern>(info));
        return track;
    }

    // Tracks 1 and 3 audio, 2 sing, each audio pattern with its item in an arrangement view.
    void addArrangement()
    {
        // The order of the addTrack() calls fixes the indexes the test relies on: the scene's own
        // sing track is 0, so these become 1, 2 and 3.
        Project *project = Project::instance();
        m_audio1 = audioTrack(QColor(10, 200, 30), QStringLiteral("drums"));
        project->addTrack(m_audio1);
        project->addTrack(std::make_shared<SingTrack>(
            std::make_shared<SingTrackInfo>("#B17EF3", SingerMixInfo())));
        m_audio3 = audioTrack(QColor(200, 10, 30), QStringLiteral("bass"));
        project->addTrack(m_audio3);
        m_arrangement = std::make_unique<TrackView>(m_trackState.get());
        TrackGraphicsScene *scene = m_arrangement->trackScene();
        // Items are added by hand and only for the audio tracks, so a selection over tracks 1 to 3
        // finds two segments, not three.
        for (const auto &track : {m_audio1, m_audio3}) {
            scene->addPatternItem(PatternGraphicsObjectFactory::create(scene->scaleCalcX(),
                scene->scaleCalcY(), m_trackState.get(), track, track->getPatternAt(0)));
        }
    }

    // Both ends are included: (3, 3) selects one track. The ranges are set first and the signal is
    // sent last, so a listener reads the finished selection.
    void selectTracks(int first, int last)
    {
        m_trackState->setVerticalSelection({first, last});
        m_trackState->setHorizontalSelectionRange(0, 1920);
        emit m_trackState->patternSelectionChanged();
    }

    std::unique_ptr<TrackView> m_arrangement;
    std::shared_ptr<AudioTrack> m_audio1;
    std::shared_ptr<AudioTrack> m_audio3;
};

TEST_F(ToolbarModelTest, BlankLookBeforeAnyPattern)
{
    // No pattern has been announced yet; SetUp() only builds the model. The same look has to
    // return when the current pattern is reset, which a later test compares through blankColor().
    EXPECT_EQ(colourSheet(), sheetOf(QColor(0x2F, 0x34, 0x40, 128)));
    EXPECT_TRUE(title().isEmpty());
    EXPECT_FALSE(bar()->patternTitleCanEdit());
    EXPECT_EQ(bar()->trackType(), TrackTypeNS::Empty);
    EXPECT_EQ(langLabel(), QStringLiteral("中"));
    // The menu centre is a singleton that has to know the toolbar just built, not one from an
    // earlier model.
    EXPECT_EQ(SystemMenuCenter::instance()->pianoToolBar(), bar());
    EXPECT_EQ(m_container->layout()->indexOf(bar()), 0);
}

TEST_F(ToolbarModelTest, FollowsTheCurrentPatternOncePerPair)
{
    pattern()->setName(QStringLiteral("Verse"));
    showScenePattern();
    // Track index first, then the pattern's index in that track; the model reports its own two
    // indexes in the same order.
    const std::pair<int, int> pair = Project::instance()->getIndexForPattern(pattern());
    EXPECT_EQ(std::make_pair(m_model->trackIndex(), m_model->patternIndex()), pair);
    EXPECT_EQ(title(), QStringLiteral("Verse"));
    EXPECT_EQ(colourSheet(), sheetOf(track()->color()));
    EXPECT_TRUE(bar()->patternTitleCanEdit());
    EXPECT_EQ(bar()->trackType(), TrackTypeNS::Sing);

    // Changed behind the model's back: the same pair again does not refresh.
    pattern()->setName(QStringLiteral("Chorus"));
    // A title still reading "Verse" shows that a repeated pair is dropped before the pattern is
    // read again.
    m_model->onTrackCurrentPatternIndexChanged(pair);
    EXPECT_EQ(title(), QStringLiteral("Verse"));

    // Resetting also makes the model forget the pair, so announcing the same pattern again counts
    // as a change and brings up "Chorus".
    m_trackState->resetCurrentPattern();
    EXPECT_TRUE(title().isEmpty());
    EXPECT_EQ(colourSheet(), sheetOf(RIRPatternToolbarModel::blankColor()));
    EXPECT_FALSE(bar()->patternTitleCanEdit());
    showScenePattern();
    EXPECT_EQ(title(), QStringLiteral("Chorus"));
}

TEST_F(ToolbarModelTest, RenamesAndRecoloursOfOtherTracksOrPatternsChangeNothing)
{
    pattern()->setName(QStringLiteral("Verse"));
    showScenePattern();
    // Placed in the current track, so the signal below matches by track and differs only in the
    // pattern; the model has to compare both.
    const auto other = scene().addPattern(20000, 1920);
    other->setName(QStringLiteral("Other"));
    auto otherTrack = scene().addSingTrack();
    otherTrack->setColor(Qt::red);
    emit m_trackState->trackColorChanged(otherTrack);
    emit m_trackState->trackNameChanged(otherTrack);
    emit m_trackState->patternNameChanged(track(), other);
    EXPECT_EQ(title(), QStringLiteral("Verse"));
    EXPECT_EQ(colourSheet(), sheetOf(track()->color()));

    // The current ones do.
    pattern()->setName(QStringLiteral("Bridge"));
    emit m_trackState->patternNameChanged(track(), pattern());
    EXPECT_EQ(title(), QStringLiteral("Bridge"));
    track()->setColor(QColor(1, 2, 3));
    emit m_trackState->trackColorChanged(track());
    EXPECT_EQ(colourSheet(), sheetOf(QColor(1, 2, 3)));
    // An unnamed pattern shows the default name derived from its place.
    pattern()->setName(QString());
    // The name was cleared without a signal, so the track's rename signal is what makes the model
    // read the title again.
    emit m_trackState->trackNameChanged(track());
    EXPECT_EQ(title(), pattern()->name());
    // Keeps the comparison above from passing with two empty strings.
    EXPECT_FALSE(title().isEmpty());
}

TEST_F(ToolbarModelTest, AudioSelectionShowsSegmentsInTheLeastTracksColourThenNarrows)
{
    addArrangement();
    // A sing pattern current: arrangement selections never change the title.
    pattern()->setName(QStringLiteral("Verse"));
    showScenePattern();
    // Covers two audio segments, enough for the segments title, yet a current sing pattern keeps
    // its own.
    selectTracks(1, 3);
    EXPECT_EQ(title(), QStringLiteral("Verse"));

    // Track 3, pattern 0: the current pattern is now audio, which lets arrangement selections take
    // over the title.
    m_trackState->setCurrentPatternIdx({3, 0});
    EXPECT_EQ(title(), QStringLiteral("bass"));
    EXPECT_EQ(bar()->trackType(), TrackTypeNS::Audio);
    EXPECT_TRUE(bar()->patternTitleCanEdit());
    selectTracks(1, 3);
    EXPECT_EQ(title(), QStringLiteral("2个片段"));
    // The colour is that of track 1, the lowest selected, although track 3 is current. The title
    // cannot be edited because it stands for several patterns.
    EXPECT_EQ(colourSheet(), sheetOf(QColor(10, 200, 30)));
    EXPECT_FALSE(bar()->patternTitleCanEdit());
    // Renames of the current track or pattern leave the segments title.
    m_audio3->getPatternAt(0)->setName(QStringLiteral("bass 2"));
    emit m_trackState->patternNameChanged(m_audio3, m_audio3->getPatternAt(0));
    emit m_trackState->trackNameChanged(m_audio3);
    EXPECT_EQ(title(), QStringLiteral("2个片段"));

    // Narrowed below two: the current pattern again.
    selectTracks(3, 3);
    EXPECT_EQ(title(), QStringLiteral("bass 2"));
    EXPECT_EQ(colourSheet(), sheetOf(QColor(200, 10, 30)));
    EXPECT_TRUE(bar()->patternTitleCanEdit());
}

TEST_F(ToolbarModelTest, ALanguageLabelForTheSelectedNotes)
{
    showScenePattern();
    // The track's default language is what the label shows when no note is selected, as the last
    // case of the table confirms.
    track()->setDefaultLanguage(Lang::JPN);
    emit m_trackState->trackDefaultLanguageChanged(track());
    EXPECT_EQ(langLabel(), QStringLiteral("日"));

    // The cases share one toolbar: one language gives its own label, mixed languages give dots,
    // and clearing the selection has to bring the default back.
    const struct
    {
        QList<int> notes;
        const char *label;
    } cases[] = {
        {{1, 2}, "英"},
        {{0, 1, 2}, "..."},
        {{}, "日"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        selectNotes(c.notes);
        EXPECT_EQ(langLabel(), QString::fromUtf8(c.label));
    }

    // A language change of an unselected note is not looked at.
    selectNotes({1});
    pattern()->getNoteAt(0)->setLanguage(Lang::JPN);
    emit m_state->noteLanguageChanged(pattern()->getNoteAt(0));
    EXPECT_EQ(langLabel(), QStringLiteral("英"));
    pattern()->getNoteAt(1)->setLanguage(Lang::CHN);
    emit m_state->noteLanguageChanged(pattern()->getNoteAt(1));
    EXPECT_EQ(langLabel(), QStringLiteral("中"));
}

TEST_F(ToolbarModelTest, RouterChangeForTheCurrentTrackOnlyUpdatesLanguages)
{
    showScenePattern();
    // The check after the first notification means something only if the list starts out empty.
    ASSERT_TRUE(ui().noteLangWid->disabledLangsList().isEmpty());
    // The singer's seed cannot sing Japanese.
    SingerSeed::singerSeeds.remove(101);
    SingerSeed::singerSeeds.insert(101,
        std::make_shared<SingerSeed>(101, QStringLiteral("seed 101"), QList<QString>(),
            QSet<Lang>({Lang::JPN}), true, true));
    // Set without a signal; the toolbar learns of it only through the router notification, which
    // the last check relies on.
    track()->setDefaultLanguage(Lang::ENG);

    // The notification carries the track it is about. Any sing track other than the current one
    // has to be ignored.
    const auto other = scene().addSingTrack();
    NotificationCenter::instance()->post(
        QStringLiteral("SingerRouterChangedNotification"), QVariant::fromValue(other));
    EXPECT_TRUE(ui().noteLangWid->disabledLangsList().isEmpty());

    // The checks follow at once, so the model has to handle the notification within this call.
    NotificationCenter::instance()->post(
        QStringLiteral("SingerRouterChangedNotification"), QVariant::fromValue(track()));
    EXPECT_EQ(ui().noteLangWid->disabledLangsList(), QList<Lang>({Lang::JPN}));
    EXPECT_EQ(bar()->defaultNoteLanguage(), Lang::ENG);
}

TEST_F(ToolbarModelTest, GridLabelFollowsTheProject)
{
    // Reaches the label without a reload, as the check right after it shows.
    Project::instance()->setPianoCells(12);
    EXPECT_EQ(ui().spbWidget->getSegmentPerBeatValue(), QStringLiteral("12"));
    // A cell count this large is shown as a word instead of digits.
    Project::instance()->setPianoCells(2147483646);
    EXPECT_TRUE(m_model->reloadModule());
    EXPECT_EQ(ui().spbWidget->getSegmentPerBeatValue(), QStringLiteral("标准"));
}

TEST_F(ToolbarModelTest, SplitterStatesReachTheToolbar)
{
    // The cases run in order on one toolbar, each starting from what the previous one left. A
    // missing key counts as false: an empty object means visible and not maximised, and {"isMax",
    // false} ends the maximised look of the case before.
    const struct
    {
        const char *name;
        QJsonObject state;
        bool visible;
        bool maximised;
    } cases[] = {
        {"at the bottom", {{"isMin", true}}, false, false},
        {"dragged up", {}, true, false},
        {"at the top", {{"isMax", true}, {"isMin", false}}, true, true},
        {"away from the top", {{"isMax", false}}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_model->handleDragPanelPosition(c.state);
        EXPECT_EQ(bar()->pianoVisible(), c.visible);
        EXPECT_EQ(bar()->isMaximized(), c.maximised);
        EXPECT_EQ(ui().maximumWidget->isMaxWidChecked(), c.maximised);
    }
    // The last case left the toolbar not maximised, so this call has a change to make.
    m_model->handleMaxmizePanel();
    EXPECT_TRUE(bar()->isMaximized());
    EXPECT_TRUE(ui().maximumWidget->isMaxWidChecked());
}

TEST_F(ToolbarModelTest, ShiftTabFoldsAtMostOncePer300Ms)
{
    QSignalSpy changed(bar(), &PatternEditToolbar::pianoVisibleChanged);
    // Two calls in a row: the first folds, the second falls inside the 300 ms and is dropped. Had
    // it counted, the piano would be visible again and the signal count would be 2.
    m_model->handleTabKey();
    m_model->handleTabKey();
    EXPECT_FALSE(bar()->pianoVisible());
    EXPECT_EQ(changed.count(), 1);
    // Just over the 300 ms limit, so the next call is accepted.
    QTest::qWait(320);
    m_model->handleTabKey();
    EXPECT_TRUE(bar()->pianoVisible());
    // The fold control reports isFold() as true while the piano is visible, so read it by this
    // value and not by its name.
    EXPECT_TRUE(ui().foldWidget->isFold());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ToolbarModelTest, ExpandAskedFromTheArrangementUnfolds)
{
    bar()->collapsePiano();
    // Without a folded start, the check after the signal would pass even if nothing listened.
    ASSERT_FALSE(bar()->pianoVisible());
    emit m_trackState->patternEditExpandAsked();
    EXPECT_TRUE(bar()->pianoVisible());
}

TEST_F(ToolbarModelTest, ATrackOfNoKindLeavesTheToolbarAsItWas)
{
    pattern()->setName(QStringLiteral("Verse"));
    showScenePattern();
    // An index with no track warns and changes nothing.
    m_model->onTrackCurrentPatternIndexChanged({42, 0});
    EXPECT_EQ(title(), QStringLiteral("Verse"));
    EXPECT_TRUE(m_log.contains(QStringLiteral("err: nullptr. Failed to get TRACKPTR.")));
    // An empty track has nothing to show.
    const auto empty = Project::instance()->addTrack(
        std::make_shared<EmptyTrack>(std::make_shared<EmptyTrackInfo>("#B17EF3")));
    // The index is looked up because the new track's place depends on what the project already
    // holds. The track exists but has no pattern, so the previous look stays.
    m_model->onTrackCurrentPatternIndexChanged({Project::instance()->getTrackIndex(empty), 0});
    EXPECT_EQ(title(), QStringLiteral("Verse"));
    EXPECT_EQ(colourSheet(), sheetOf(track()->color()));
    EXPECT_TRUE(bar()->patternTitleCanEdit());
}

TEST_F(ToolbarModelTest, ADeletedToolbarLeavesTheModelInert)
{
    QPointer<PatternEditToolbar> toolbar = bar();
    // Deletes the toolbar while the model lives on. From here on bar() is null, so ui(), which
    // goes through it, must not be called.
    delete toolbar.data();
    EXPECT_EQ(m_model->pianoToolBar(), nullptr);
    EXPECT_EQ(SystemMenuCenter::instance()->pianoToolBar(), nullptr);
    // Goes through the track state, so the model is told of a current pattern with no toolbar left
    // to show it.
    showScenePattern();
    m_model->switchPatternEditTool(PianoTools::PTM_Pitch, 2);
    m_model->handleTabKey();
    EXPECT_TRUE(m_model->reloadModule());
    // The request for pitch mode was dropped and did not reach the edit state.
    EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
}

// Built on the piano-roll fixture directly, because ToolbarModelFixture would already have made a
// container and a toolbar.
class ToolbarModelInertTest : public PianoRollTestFixture
{ };

TEST_F(ToolbarModelInertTest, NoContainerOrNoLayoutBuildsNoToolbar)
{
    // Declared outside the loop, so it outlives the model that is given its address.
    QWidget bare;
    // The cast gives both entries the type QWidget *; a plain nullptr would leave the list without
    // a common type.
    for (QWidget *container : {static_cast<QWidget *>(nullptr), &bare}) {
        SCOPED_TRACE(container ? "no layout" : "no container");
        // A new model per pass, destroyed at its end, so the two cases do not share connections.
        RIRPatternToolbarModel model(container);
        model.connectEditorStates();
        EXPECT_EQ(model.pianoToolBar(), nullptr);
        m_trackState->setCurrentPatternIdx(Project::instance()->getIndexForPattern(pattern()));
        // Called directly as well, since the pattern is already current in the second pass; both
        // passes thus hand the model an index.
        model.onTrackCurrentPatternIndexChanged({0, 0});
        // The index stays at -1: with no toolbar, the model does not even record the pair.
        EXPECT_EQ(model.trackIndex(), -1);
        // From here the remaining entry points are called one after another. Getting through them
        // without a crash is part of the test, and the mode check below shows that neither this
        // call nor enterPitchMode() changed the state.
        model.switchPatternEditTool(PianoTools::PTM_Pitch, 2);
        model.handleTabKey();
        model.handleMaxmizePanel();
        model.handleDragPanelPosition({{"isMin", true}});
        model.onFetchParamsRequest();
        model.enterPitchMode();
        NotificationCenter::instance()->post(
            QStringLiteral("SingerRouterChangedNotification"), QVariant::fromValue(track()));
        EXPECT_TRUE(model.reloadModule());
        EXPECT_EQ(m_state->toolMode(), PianoTools::PTM_Mouse);
        // Searches the widget itself, so a toolbar created but not reported by pianoToolBar()
        // would be found too.
        EXPECT_TRUE(bare.findChildren<PatternEditToolbar *>().isEmpty());
    }
}

} // namespace
