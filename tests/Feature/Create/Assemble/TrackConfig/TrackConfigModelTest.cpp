/*
 * Drives the track configuration model through selections, state signals and notifications, and
 * reads the outcome off the panel's child widgets, which are found by object name. The fixture's
 * tracks are addressed by index: s stands at 0, a at 1 and the empty track e at 3, while t is a
 * further sing track. Where a test must tell a reload from no reload, it compares the seed list's
 * sync count before and after the step. The last test stands apart from the fixture and builds a
 * model on a widget without a layout.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QStackedWidget>

#include "Component/NotificationCenter/NotificationCenter.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"
#include "TrackConfigFixture.h"
#include "support/LogCapture.h"

namespace trackconfig_test {
namespace {

class TrackConfigModelTest : public TrackConfigFixture
{
protected:
    VoiceSeedListWidget *seeds() const { return part<VoiceSeedListWidget>("voiceSeedsWid"); }
    // Posts with a null sender. The tests read the panel straight after the call, so they rely on
    // the observers having run by the time it returns.
    static void post(const QString &name, const QVariant &payload)
    {
        NotificationCenter::instance()->post(name, payload, nullptr);
    }
    // The editor frame's style sheet, which carries the track colour.
    QString frameStyle() const { return part<QWidget>("rwMainWid")->styleSheet(); }
};

TEST_F(TrackConfigModelTest, ThePanelShowsTheHighestSelectedTrack)
{
    // The fixture's last index is 3, so this adds tracks 4 and 5 and makes index 5 selectable.
    growTo(6);
    select({2, 5});
    EXPECT_EQ(model->trackIndex(), 5);
    EXPECT_EQ(panel->track(), Project::instance()->getTrackAt(5));
    EXPECT_EQ(model->targetTrack(), Project::instance()->getTrackAt(5));
    EXPECT_EQ(part<QStackedWidget>("mainStack")->currentWidget(), part<QWidget>("mainPage"));

    state->clearSelectedTracks();
    EXPECT_EQ(model->trackIndex(), -1);
    EXPECT_EQ(panel->track(), nullptr);
    EXPECT_EQ(part<QStackedWidget>("mainStack")->currentWidget(), part<QWidget>("invalidPage"));
    EXPECT_EQ(part<QLabel>("invalidLabel")->text(), "当前没有轨道被选中");
}

TEST_F(TrackConfigModelTest, EachKindOfTrackHasItsPage)
{
    struct Case
    {
        int index;
        QWidget *page;
        bool recordSettings;
    };
    // The pages are looked up before any selection is made, so the pointer comparison below shows
    // that the panel switches between existing pages.
    const Case cases[] = {
        {0, part<QWidget>("makeSingerPage"), false},
        {1, part<QWidget>("audioTrackPage"), true},
        {3, part<QWidget>("emptyTrackPage"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        select({c.index});
        EXPECT_EQ(part<QStackedWidget>("funcModsStackedWidget")->currentWidget(), c.page);
        // isVisible is true only when the ancestors are shown as well, which is why SetUp shows
        // the container.
        EXPECT_EQ(part<QWidget>("recordingSettingWid")->isVisible(), c.recordSettings);
        EXPECT_EQ(panel->mixerItem()->track(), Project::instance()->getTrackAt(c.index));
    }
}

// A hidden panel is left alone; opening it shows the last selected track at once.
TEST_F(TrackConfigModelTest, AHiddenPanelCatchesUpWhenShown)
{
    select({0});
    ASSERT_EQ(panel->track(), s);
    container->hide();

    select({1});
    EXPECT_EQ(panel->track(), s);

    container->show();
    model->handleShowPanel();
    EXPECT_EQ(panel->track(), a);
}

// After a replacement the panel shows whatever track stands at the remembered index.
TEST_F(TrackConfigModelTest, ThePanelFollowsTheTrackAtItsIndexAcrossRemovals)
{
    select({3});
    ASSERT_EQ(panel->track(), e);
    // The track leaves the project before the signal goes out. Three tracks remain, at 0 to 2, so
    // a lookup at the remembered index 3 finds nothing and the panel falls back to its invalid
    // page.
    Project::instance()->deleteTrack(3);
    emit state->trackRemoved(e, 3, false);
    EXPECT_EQ(panel->track(), nullptr);
    EXPECT_EQ(part<QStackedWidget>("mainStack")->currentWidget(), part<QWidget>("invalidPage"));
}

TEST_F(TrackConfigModelTest, SelectingTheSameTrackAgainDoesNotReloadItsPage)
{
    select({0});
    const int syncs = seeds()->syncCount();
    // A repeated index still gives 0 as the highest selection, so neither this nor showing the
    // panel again may count as a change of track.
    select({0, 0});
    model->handleShowPanel();
    EXPECT_EQ(seeds()->syncCount(), syncs);
}

// Voice-mix notifications reach the panel only for the track at the shown index.
TEST_F(TrackConfigModelTest, RouterChangesOfAnotherSingTrackLeaveTheSeedListAlone)
{
    select({0});
    const int syncs = seeds()->syncCount();

    post("SingerRouterChangedNotification", QVariant::fromValue(t));
    EXPECT_EQ(seeds()->syncCount(), syncs);

    // The notification carries only the track, so the new router id has to be on its singer before
    // the post.
    s->singer().setRouterId(77);
    post("SingerRouterChangedNotification", QVariant::fromValue(s));
    EXPECT_EQ(seeds()->syncCount(), syncs + 1);
    EXPECT_EQ(seeds()->routerId(), 77);
}

TEST_F(TrackConfigModelTest, ASeedCodeAboveTwoToTheThirtyFirstArrivesWhole)
{
    // The sum is 1099511627781. Cut to 32 bits it would arrive as 5, so both the stored code and
    // the log text would show the loss.
    const qint64 code = (qint64(1) << 40) + 5;
    LogCapture log;
    post("SeedThumbnailChangedNotification", QVariant(code));
    EXPECT_EQ(seeds()->lastUpdatedSeedCode(), code);
    EXPECT_EQ(log.messages().filter(QStringLiteral("update seed image: 1099511627781")).size(), 1);
}

TEST_F(TrackConfigModelTest, ASeedListChangeReloadsTheShownSingTracksSeedsCleared)
{
    select({0});
    // Fills the mix first; with an empty list the check for cleared seeds would hold without any
    // reload.
    seeds()->handleRecipeSeedsAdded({11, 12});
    const int syncs = seeds()->syncCount();

    post("SingerSeedListChangedNotification", QVariant(0));

    EXPECT_EQ(seeds()->syncCount(), syncs + 1);
    EXPECT_TRUE(seeds()->inMixSeeds().isEmpty());
}

// A sing track's page: the seed list offers selection only while the mix has no seed, and
// the spacer stands below the seed list only while its rows are folded away (it starts
// with its rows shown).
TEST_F(TrackConfigModelTest, TheSeedListFoldMovesTheSpacer)
{
    select({0});
    QLayout *layout = part<QWidget>("makeSingerPage")->layout();
    EXPECT_TRUE(seeds()->getCanSelectMod());
    // isFold is true while the rows are shown. The signal below reads the same way: true for rows
    // shown, false for rows folded away.
    EXPECT_TRUE(seeds()->isFold());
    // indexOf gives -1 for an item outside the layout, so a negative result means that the spacer
    // is not in the page.
    EXPECT_LT(layout->indexOf(panel->pageSpacer()), 0);

    emit seeds()->voiceSeedsWidFold(true);
    EXPECT_LT(layout->indexOf(panel->pageSpacer()), 0);
    EXPECT_EQ(seeds()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    // Sent twice so that a second fold in a row cannot insert the spacer again; the count at the
    // end must be 1.
    emit seeds()->voiceSeedsWidFold(false);
    emit seeds()->voiceSeedsWidFold(false);
    EXPECT_GE(layout->indexOf(panel->pageSpacer()), 0);
    EXPECT_EQ(seeds()->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    int spacers = 0;
    for (int i = 0; i < layout->count(); ++i)
        spacers += layout->itemAt(i) == panel->pageSpacer() ? 1 : 0;
    EXPECT_EQ(spacers, 1);
}

TEST_F(TrackConfigModelTest, ATrackColourChangeRecoloursTheShownSingTracksEditor)
{
    select({0});
    s->setColor(QColor("#123456"));
    emit state->trackColorChanged(s);
    EXPECT_EQ(frameStyle(),
        "#rwMainWid{background-color: rgb(18, 52, 86);border: 1px solid rgb(18, 52, 86);}");

    // This colour would read rgb(101, 67, 33), so the unchanged style sheet shows that the signal
    // for t was ignored.
    t->setColor(QColor("#654321"));
    emit state->trackColorChanged(t);
    EXPECT_EQ(frameStyle(),
        "#rwMainWid{background-color: rgb(18, 52, 86);border: 1px solid rgb(18, 52, 86);}");
}

TEST(TrackConfigModelWithoutContainer, HasNoPanelAndSaysSo)
{
    LogCapture log;
    QWidget bare;
    // The model belongs to the bare widget, which has no layout to take a panel, so the calls
    // below run with a null panel.
    auto *model = new RIRTrackConfigModel(&bare);
    EXPECT_EQ(model->panel(), nullptr);
    model->parseTrackInfo(false);
    EXPECT_TRUE(log.contains("create failed."));
    EXPECT_TRUE(log.contains("tcPanel is null."));
    EXPECT_TRUE(model->reloadModule());
    EXPECT_EQ(model->targetTrack(), nullptr);
}

} // namespace
} // namespace trackconfig_test
