/*
 * Drives the voice seed list through router changes, recipe notifications, clicks, folding, drags
 * and scrolling, and checks what its rows, chooser and overlay bar show afterwards. Apart from the
 * drag test, each test registers seeds and routers first, then calls showList(), and only then
 * syncSingerMixInfo(), which turns the chosen router's seed codes into rows. Seeds, routers and
 * favourites live in registries outside the widget, so a test can change them behind the list's
 * back and see when it takes the change over.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedFoldControl.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedMimeData.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedToolButton.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedVScrollBar.h"
#include "VoiceSeedListFixture.h"
#include "support/LogCapture.h"
#include "support/ModalWatchdog.h"
#include "support/PointerEvents.h"
#include "support/QtWaiters.h"

namespace voiceseed_test {
namespace {

class VoiceSeedListWidgetTest : public VoiceSeedListFixture
{
protected:
    VoiceSeedToolButton *chooser() const
    {
        return list->findChild<VoiceSeedToolButton *>(QStringLiteral("modSelectBtn"));
    }

    // Presses the chooser; while the menu runs, hands it to inspect (which may trigger an
    // entry) and closes it. The menu's entries as they were.
    QStringList pressChooser(const std::function<void(QMenu *)> &inspect = {})
    {
        QStringList entries;
        bool opened = false;
        // Queued before the press because the press does not return while the menu runs: the
        // menu's own event loop has to fire this timer.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            opened = true;
            // Read before inspect runs, so the "*" marks the entry that was checked when the menu
            // opened, even if inspect then triggers another one.
            for (QAction *action : menu->actions())
                entries << action->text() + (action->isChecked() ? "*" : "");
            EXPECT_TRUE(chooser()->getBtnChecked());
            if (inspect)
                inspect(menu);
            // Ends the menu's loop, which lets the blocked sendMouse() below return.
            menu->close();
        });
        ModalWatchdog watchdog;
        qovtest::sendMouse(
            chooser(), QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton);
        // If the press opened no menu, no loop has run the timer yet. It must fire here, while the
        // locals it captured by reference still exist.
        QCoreApplication::processEvents();
        EXPECT_FALSE(watchdog.fired());
        // Keeps "no popup appeared" apart from a menu that opened without entries, which gives an
        // empty list.
        if (!opened)
            return {QStringLiteral("<no menu>")};
        return entries;
    }
};

// Rows stand in the router's order; unknown codes, hidden or unmixable seeds get none.
TEST_F(VoiceSeedListWidgetTest, ListsTheRoutersShownMixableSeedsInItsOrder)
{
    seed(1, "One", {"a", "b", "c"});
    seed(2, "Two");
    seed(3, "Three", {"x"});
    // The last two arguments are shown and mixable; a seed needs both to get a row.
    seed(4, "Shown, not mixable", {}, true, false);
    seed(6, "Hidden", {}, false, true);
    // Of 3, 4, 99, 1, 6, 2 the list drops 4 (not mixable), 99 (never registered) and 6 (hidden),
    // which leaves 3, 1, 2.
    router(5, "Studio", {3, 4, 99, 1, 6, 2});
    showList();

    list->syncSingerMixInfo(5, false);

    EXPECT_EQ(rowCodes(), (QList<qint64> {3, 1, 2}));
    EXPECT_EQ(chooser()->getTextLabel(), "Studio");
    EXPECT_EQ(list->routerId(), 5);
    VoiceSeedListItemWidget *one = list->itemOf(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->getRouterId(), 5);
    EXPECT_EQ(one->findChild<QLabel *>("seedNameLabel")->text(), "One");
    EXPECT_EQ(one->findChild<QLabel *>("seedTagLabel")->text(), "#a #b #c");
    EXPECT_EQ(list->itemOf(3)->findChild<QLabel *>("seedTagLabel")->text(), "#x");
    EXPECT_EQ(list->itemOf(2)->findChild<QLabel *>("seedTagLabel")->text(), "");
    EXPECT_EQ(one->getSeedImg().pixelColor(0, 0), QColor(Qt::red));
}

TEST_F(VoiceSeedListWidgetTest, AnUnknownRouterListsNothingAndNamesNone)
{
    seed(1, "One");
    router(5, "Studio", {1});
    showList();
    // Fills the list first, so the emptiness checked below comes from clearing rows and not from
    // never having had them.
    list->syncSingerMixInfo(5, false);

    list->syncSingerMixInfo(42, false);

    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_EQ(chooser()->getTextLabel(), "");
    EXPECT_FALSE(list->overlayBar()->isVisible());
}

TEST_F(VoiceSeedListWidgetTest, ANegativeRouterIsTheFirstRegisteredOne)
{
    seed(1, "One");
    seed(2, "Two");
    router(5, "Five", {1});
    router(7, "Seven", {2});
    showList();

    // The list stores the id it resolved, 5, and not the -1 it was given.
    list->syncSingerMixInfo(-1, false);

    EXPECT_EQ(list->routerId(), 5);
    EXPECT_EQ(rowCodes(), (QList<qint64> {1}));
}

// No router at all empties the list but keeps the router it showed.
TEST_F(VoiceSeedListWidgetTest, AnEmptyRouterRegistryEmptiesTheList)
{
    seed(1, "One");
    router(5, "Five", {1});
    showList();
    list->syncSingerMixInfo(5, false);
    // Emptied after the rows were built, so -1 no longer has a first router to resolve to.
    SingerSeed::clear();

    list->syncSingerMixInfo(-1, false);

    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_EQ(chooser()->getTextLabel(), "");
    EXPECT_EQ(list->routerId(), 5);
}

TEST_F(VoiceSeedListWidgetTest, SameRouterKeepsTheRowsUnlessForcedAndMasksSurviveARebuild)
{
    seed(1, "One");
    seed(2, "Two");
    seed(3, "Three");
    router(5, "Five", {1, 2, 3});
    showList();
    list->syncSingerMixInfo(5, false);
    list->handleRecipeSeedsAdded({2, 3});
    // A QPointer turns null when its row is destroyed, so it reveals a rebuild even if the new row
    // were to land at the same address.
    const QPointer<VoiceSeedListItemWidget> before = list->itemOf(1);
    const int syncs = list->syncCount();

    // Not forced and already on router 5: the row object and the sync count must both stay as they
    // are.
    list->syncSingerMixInfo(5, false);
    EXPECT_EQ(list->itemOf(1), before.data());
    EXPECT_EQ(list->syncCount(), syncs);

    // Forced: the old rows are destroyed and the count goes up by one, yet the masks on 2 and 3
    // move to the new rows.
    list->syncSingerMixInfo(5, true);
    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(list->syncCount(), syncs + 1);
    EXPECT_EQ(rowCodes(), (QList<qint64> {1, 2, 3}));
    EXPECT_EQ(list->inMixSeeds(), (QList<long long> {2, 3}));

    // Masks are remembered for one load only.
    list->syncSingerMixInfo(5, true);
    // The masks come off after the second rebuild, so the third has none to carry over. Codes
    // still held from an earlier rebuild would mask 2 and 3 again here.
    list->handleRecipeSeedsRemoved({2, 3});
    list->syncSingerMixInfo(5, true);
    EXPECT_TRUE(list->inMixSeeds().isEmpty());
}

TEST_F(VoiceSeedListWidgetTest, RecipeNotificationsMaskAndUnmaskTheirRows)
{
    seed(1, "One");
    seed(2, "Two");
    router(5, "Five", {1, 2});
    showList();
    list->syncSingerMixInfo(5, false);

    // 77 has no row and is skipped, so it does not turn up among the masked seeds either.
    list->handleRecipeSeedsAdded({2, 77});
    EXPECT_EQ(list->inMixSeeds(), (QList<long long> {2}));
    EXPECT_TRUE(list->itemOf(2)->isMaskOn());
    // Additions accumulate: {2} plus 1 gives {1, 2}, and removing 2 leaves {1}.
    list->handleRecipeSeedsAdded({1});
    list->handleRecipeSeedsRemoved({2});
    EXPECT_EQ(list->inMixSeeds(), (QList<long long> {1}));
}

TEST_F(VoiceSeedListWidgetTest, ADoubleClickedRowReportsSeedAndRouter)
{
    seed(11, "Eleven");
    router(5, "Five", {11});
    showList();
    list->syncSingerMixInfo(5, false);
    // The spy listens to the list while the event goes to the row, so this covers the forwarding
    // too. Seed 11 and router 5 differ, which would expose swapped arguments.
    QSignalSpy clicks(list.get(), &VoiceSeedListWidget::voiceSeedDblClk);

    VoiceSeedListItemWidget *row = list->itemOf(11);
    qovtest::sendMouse(
        row, QEvent::MouseButtonDblClick, QPointF(30, 20), Qt::LeftButton, Qt::LeftButton);

    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toLongLong(), 11);
    EXPECT_EQ(clicks.at(0).at(1).toLongLong(), 5);
}

TEST_F(VoiceSeedListWidgetTest, FavouritesStartFromTheLibraryAndWriteToIt)
{
    seed(1, "One");
    seed(2, "Two");
    router(5, "Five", {1, 2});
    // Stored before any row exists, so row 2 has to take its checked state from the library when
    // it is built.
    MixSingerLibrary::library()->collectSeed(2);
    showList();
    list->syncSingerMixInfo(5, false);
    auto like = [this](qint64 code) {
        return list->itemOf(code)->findChild<QPushButton *>(QStringLiteral("rightBtn"));
    };
    EXPECT_FALSE(like(1)->isChecked());
    EXPECT_TRUE(like(2)->isChecked());

    // Each click toggles: the library goes from {2} to {1, 2} and then to {1}.
    like(1)->click();
    like(2)->click();

    EXPECT_EQ(MixSingerLibrary::library()->favoriteSeeds(), (QList<qint64> {1}));
}

TEST_F(VoiceSeedListWidgetTest, ThePictureOfArrivedSeedsIsRefreshed)
{
    seed(1, "One");
    seed(2, "Two");
    router(5, "Five", {1, 2});
    showList();
    list->syncSingerMixInfo(5, false);
    // Changes the registered seed only; updateSeedImage(1) has to bring the blue picture to the
    // row, while row 2 stays red.
    SingerSeed::getSingerSeed(1)->setHead(picture(Qt::blue));
    LogCapture log;

    list->updateSeedImage(1);
    // No row has code 404, so the two calls together log only one completion.
    list->updateSeedImage(404);

    EXPECT_EQ(list->itemOf(1)->getSeedImg().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(list->itemOf(2)->getSeedImg().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(log.messages().filter("update seed image: complete!").size(), 1);
}

TEST_F(VoiceSeedListWidgetTest, FoldingHidesTheRowsAndSaysSo)
{
    seed(1, "One");
    router(5, "Five", {1});
    showList();
    list->syncSingerMixInfo(5, false);
    auto *fold = list->findChild<VoiceSeedFoldControl *>(QStringLiteral("foldWid"));
    auto *bottom = list->findChild<QWidget *>(QStringLiteral("btmWidget"));
    QSignalSpy folds(list.get(), &VoiceSeedListWidget::voiceSeedsWidFold);
    // isFold() is true while the rows are visible and false once they are hidden. The signal
    // carries the same value, so the two clicks below report false, then true.
    ASSERT_TRUE(list->isFold());

    QTest::mouseClick(fold, Qt::LeftButton);
    EXPECT_FALSE(list->isFold());
    EXPECT_FALSE(bottom->isVisible());
    // The label names what the next click does ("expand"), not the present state.
    EXPECT_EQ(fold->findChild<QLabel *>(QStringLiteral("wordLabel"))->text(), "展开");

    QTest::mouseClick(fold, Qt::LeftButton);
    EXPECT_TRUE(bottom->isVisible());
    ASSERT_EQ(folds.count(), 2);
    EXPECT_FALSE(folds.at(0).at(0).toBool());
    EXPECT_TRUE(folds.at(1).at(0).toBool());
}

// The menu offers shown routers with at least one mixable seed; picking one only lists it.
TEST_F(VoiceSeedListWidgetTest, TheRouterMenuOffersMixableShownRouters)
{
    seed(1, "One");
    seed(2, "Not mixable", {}, true, false);
    seed(3, "Three");
    seed(4, "Hidden but mixable", {}, false, true);
    router(5, "Five", {1});
    // Not offered: 2 is not mixable and 99 is not registered. Router 9 does have a mixable seed
    // but is itself hidden.
    router(7, "Seven", {2, 99});
    router(9, "Nine", {1}, false);
    // Seed 3 alone qualifies this router; hidden seed 4 gets no row once the router is picked.
    router(11, "Eleven", {4, 3});
    showList();
    list->syncSingerMixInfo(5, false);

    const QStringList entries = pressChooser([](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->text() == "Eleven")
                action->trigger();
        }
    });

    // Five still has the mark because the entries were read before Eleven was triggered.
    EXPECT_EQ(entries, (QStringList {"Five*", "Eleven"}));
    EXPECT_EQ(list->routerId(), 11);
    EXPECT_EQ(rowCodes(), (QList<qint64> {3}));
    EXPECT_EQ(chooser()->getTextLabel(), "Eleven");
    // The chooser was checked while the menu ran and must be released once it closes.
    EXPECT_FALSE(chooser()->getBtnChecked());
}

TEST_F(VoiceSeedListWidgetTest, ADisabledChooserOpensNoMenu)
{
    seed(1, "One");
    router(5, "Five", {1});
    showList();
    list->syncSingerMixInfo(5, false);

    list->setCanSelectMod(false);
    EXPECT_FALSE(list->getCanSelectMod());
    EXPECT_EQ(pressChooser(), QStringList {"<no menu>"});
}

TEST_F(VoiceSeedListWidgetTest, AcceptsVoiceSeedDragsOnlyAndTakesNoDrop)
{
    showList();
    struct Case
    {
        const char *format;
        bool accepted;
    };
    const Case cases[] = {
        {kVoiceSeedMimeFormat, true},
        {"application/x-qovstudio-recipeseedinfo", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        QMimeData data;
        // Both cases carry the same valid payload, so the format name alone decides whether the
        // drag is accepted.
        data.setData(QString::fromLatin1(c.format), writeVoiceSeedPayload(1, 5));
        QDragEnterEvent enter(
            QPoint(50, 50), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);

        // Refused even for the format whose drag was accepted just above.
        QDropEvent drop(QPointF(50, 50), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.get(), &drop);
        EXPECT_FALSE(drop.isAccepted());
    }
}

// The overlay handle shows only while there is something to scroll.
TEST_F(VoiceSeedListWidgetTest, TheOverlayBarPaintsAHandleOnlyWhenTheRowsOverflow)
{
    for (int code = 1; code <= 12; ++code)
        seed(code, QStringLiteral("Seed %1").arg(code));
    router(5, "Few", {1});
    router(7, "Many", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    showList(300);
    VoiceSeedVScrollBar *bar = list->overlayBar();
    auto *area = list->findChild<QWidget *>(QStringLiteral("scrollArea"));
    // Rendered without the window background flag onto a transparent image, so only what the bar
    // itself paints has alpha. Counting along column 4, the middle of the 8 pixel wide bar, gives
    // the handle's height.
    auto paintedPixels = [bar] {
        QImage image(bar->size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        bar->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            painted += qAlpha(image.pixel(4, y)) > 0 ? 1 : 0;
        return painted;
    };

    list->syncSingerMixInfo(5, false);
    // The bar takes its height from the scroll area only after events have run, so its geometry is
    // checked after a wait.
    ASSERT_TRUE(qovtest::waitUntil([&] { return bar->height() == area->height(); }));
    // With one row the bar widget is still visible; only its handle is missing.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry(), QRect(list->width() - 11, 44, 8, area->height()));
    EXPECT_EQ(paintedPixels(), 0);

    list->syncSingerMixInfo(7, false);
    // A maximum above 0 means the layout has seen the twelve rows overflow; painting before that
    // would find no handle.
    ASSERT_TRUE(qovtest::waitUntil([&] { return bar->scrollBar()->maximum() > 0; }));
    const int handle = paintedPixels();
    EXPECT_GT(handle, 0);
    EXPECT_LT(handle, bar->height());
}

} // namespace
} // namespace voiceseed_test
