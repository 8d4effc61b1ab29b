/*
 * Exercises the cards of the singer library: layout, painting, dragging, double click, context
 * menu and hover panel. Cards are placed in a shown host widget and receive mouse events made by
 * the helpers, while DragRecorder stands in for the blocking system drag and keeps what the card
 * put into it. Pixel checks compare grabbed images with exact colours at chosen points, so they
 * depend on the card's size of 200 by 74. Double clicks are observed on the fixture's
 * TrackViewState, and toasts on a ToastPage.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

#include "Component/Project/LanguageStr.h"
#include "Component/Project/Singer/CustomSinger.h"
#include "Component/Project/Singer/MixSinger.h"
#include "Component/Project/Singer/OfficialSinger.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/CustomSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/EmptySingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/MixSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/OfficialSingerItem.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerDetailPanel.h"
#include "Feature/Create/Assemble/Singer/Library/List/Item/SingerIdMimeData.h"
#include "Feature/Create/Assemble/Singer/Library/List/SingerMaqueeLabel.h"
#include "Feature/Create/Assemble/Track/TrackView/TrackViewState.h"
#include "support/ColourProbe.h"
#include "support/PointerEvents.h"
#include "support/ToastPage.h"

namespace {

using LanguageNS::Language;

SingerMixInfo recipe(qint64 id, const QString &name)
{
    SingerMixInfo info;
    info.id = id;
    info.name = name;
    info.router = 7;
    return info;
}

// The head picture has one flat colour, so scaling leaves it unchanged and pixel probes can name
// it exactly.
std::shared_ptr<OfficialSinger> official(qint64 id, const QString &name, bool isNew,
    const QStringList &labels = {"流行", "明亮"}, const QColor &head = QColor(232, 106, 92))
{
    auto singer = std::make_shared<OfficialSinger>(
        Language::JPN, labels, recipe(id, name), QList<long long> {7}, isNew);
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(head);
    singer->setHead(picture);
    return singer;
}

// isMine decides whether the card offers the manage button.
std::shared_ptr<CustomSinger> custom(qint64 id, const QString &name, bool isMine)
{
    return std::make_shared<CustomSinger>(
        Language::CHN, QStringList {"抒情"}, recipe(id, name), isMine);
}

// The last argument is the owner, which becomes the group of the mix's index: the drag test
// expects {"7", 2} for mix(2, ...).
std::shared_ptr<MixSinger> mix(qint64 id, const QString &name)
{
    SingerMixInfo info = recipe(id, name);
    info.head = 3;
    return std::make_shared<MixSinger>(
        Language::CHN, QStringList {"暖"}, info, QStringLiteral("7"));
}

// Every drag the items run, with what they put into it, ended at once.
struct DragRecorder
{
    // Holds copies, so an entry stays readable after the drag and even the card are gone.
    struct Entry
    {
        QByteArray payload;
        QStringList formats;
        QPoint hotSpot;
        QImage pixmap;
        bool hasMoveCursor = false;
        bool hasIgnoreCursor = false;
    };

    // The optional callback plays the drop target. It runs after the entry is stored, so it may
    // delete the dragged card.
    explicit DragRecorder(std::function<void(QDrag *)> during = {})
    {
        BaseSingerItem::setDragExecutorForTest([this, during](QDrag *drag) {
            entries.append({drag->mimeData()->data(SingerIdMimeData::mimeFormat()),
                drag->mimeData()->formats(), drag->hotSpot(), drag->pixmap().toImage(),
                !drag->dragCursor(Qt::MoveAction).isNull(),
                !drag->dragCursor(Qt::IgnoreAction).isNull()});
            // Calling an empty std::function throws, so the default has to be skipped.
            if (during)
                during(drag);
            // Ends the drag as one that nobody accepted.
            return Qt::IgnoreAction;
        });
    }
    // The executor is shared by the cards and holds this recorder's address, so it must be taken
    // out before the recorder goes.
    ~DragRecorder() { BaseSingerItem::setDragExecutorForTest({}); }

    QList<Entry> entries;
};

class SingerItemTest : public ::testing::Test
{
protected:
    // A child widget is visible only while its parent is, so the host is shown first.
    void SetUp() override
    {
        m_host.resize(400, 300);
        m_host.show();
    }

    // setParent() hides a widget, so show() has to come after it. The host then owns the card and
    // deletes it with the fixture. Cards placed this way overlap, which does no harm because
    // events are addressed to one card.
    template <typename T>
    T *place(T *item)
    {
        item->setParent(&m_host);
        item->move(0, 0);
        item->show();
        return item;
    }

    static void press(QWidget *item, const QPoint &pos, Qt::MouseButton button = Qt::LeftButton)
    {
        qovtest::sendMouse(item, QEvent::MouseButtonPress, pos, button, button);
    }
    // In a move event no button is the cause; the held ones are passed separately. That second
    // value is what tells this from hover().
    static void moveHeld(QWidget *item, const QPoint &pos)
    {
        qovtest::sendMouse(item, QEvent::MouseMove, pos, Qt::NoButton, Qt::LeftButton);
    }
    // The left button is the cause and no longer counts as held.
    static void release(QWidget *item, const QPoint &pos)
    {
        qovtest::sendMouse(item, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    static void hover(QWidget *item, const QPoint &pos)
    {
        qovtest::sendMouse(item, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
    }

    QWidget m_host;
    // No test passes this to a card, yet it emits the signal for their double clicks, so it must
    // live while they take events.
    TrackViewState m_state;
};

TEST_F(SingerItemTest, LabelsAndMarksSitWhereEachKindPutsThem)
{
    auto *fresh = place(new OfficialSingerItem(official(101, "Aurora Vale", true)));
    auto *plain = place(new OfficialSingerItem(official(102, "Basil Thorne", false)));
    auto *mine = place(new CustomSingerItem(custom(5001, "Lark of Mine", true)));
    auto *team = place(new CustomSingerItem(custom(6001, "Heron Ensemble", false)));
    auto *mixed = place(new MixSingerItem(mix(1, "Warm Mix")));
    auto *blank = place(new EmptySingerItem);

    // The NEW mark takes 24 pixels plus a gap of 4, so the name of a new singer starts at 38
    // instead of 10 and shrinks from 108 to 80, keeping its right edge at 118. The blank voice
    // uses the full width less 10 on either side.
    const struct
    {
        BaseSingerItem *item;
        QString name;
        QRect nameRect;
        QString second;
        QRect secondRect;
    } cases[] = {
        {fresh, "Aurora Vale", {38, 10, 80, 16}, "#流行 #明亮", {10, 30, 108, 13}},
        {plain, "Basil Thorne", {10, 10, 108, 16}, "#流行 #明亮", {10, 30, 108, 13}},
        {mine, "Lark of Mine", {10, 10, 108, 16}, "#抒情", {10, 30, 108, 13}},
        {team, "Heron Ensemble", {10, 10, 108, 16}, "#抒情", {10, 30, 108, 13}},
        {mixed, "Warm Mix", {10, 10, 108, 16}, "#暖", {10, 30, 108, 13}},
        {blank, "空白声线", {10, 10, 180, 16}, "拖拽以开始混合声线", {10, 30, 180, 13}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(c.item->size(), QSize(200, 74));
        EXPECT_EQ(c.item->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        EXPECT_EQ(c.item->nameLabel()->text(), c.name);
        EXPECT_EQ(c.item->nameLabel()->geometry(), c.nameRect);
        EXPECT_EQ(c.item->secondLabel()->text(), c.second);
        EXPECT_EQ(c.item->secondLabel()->geometry(), c.secondRect);
    }

    // The mark exists for a new singer alone; for others there is no widget at all, not a hidden
    // one.
    ASSERT_NE(fresh->newMark(), nullptr);
    EXPECT_EQ(fresh->newMark()->text(), "NEW");
    EXPECT_EQ(fresh->newMark()->geometry(), QRect(10, 11, 24, 13));
    EXPECT_EQ(plain->newMark(), nullptr);

    EXPECT_EQ(team->manageButton(), nullptr);
    QPushButton *manage = mine->manageButton();
    ASSERT_NE(manage, nullptr);
    EXPECT_EQ(manage->text(), "管理歌手>");
    // Text width depends on the installed font, so it is measured with the button's own font
    // rather than written down.
    const int textWidth = QFontMetrics(manage->font()).boundingRect(manage->text()).width();
    EXPECT_EQ(manage->geometry(), QRect(10, 47, textWidth + 4, 15));
    QSignalSpy manageAsked(mine, &CustomSingerItem::manageSingerTriggered);
    manage->click();
    EXPECT_EQ(manageAsked.count(), 1);
}

TEST_F(SingerItemTest, CardPaintsGroundHeadBadgeAndOutline)
{
    auto *item = place(new OfficialSingerItem(official(101, "Aurora Vale", false)));
    const QImage image = item->grab().toImage();
    // A matching size means one image pixel per widget pixel, so the coordinates below are widget
    // coordinates.
    ASSERT_EQ(image.size(), QSize(200, 74));

    EXPECT_EQ(image.pixelColor(60, 60), QColor(32, 34, 38)); // ground
    EXPECT_EQ(image.pixelColor(60, 0), QColor(52, 55, 64)); // outline on top
    EXPECT_EQ(image.pixelColor(199, 37), QColor(52, 55, 64)); // and on the right
    // The head is a square as high as the card, so it starts at 200 - 74 = 126.
    EXPECT_EQ(image.pixelColor(126, 37), QColor(41, 44, 50)); // the head's separating line
    // The head picture, its left edge darkened into the card.
    EXPECT_EQ(image.pixelColor(170, 60), QColor(232, 106, 92));
    EXPECT_GT(qovtest::channelDistance(image.pixelColor(128, 60), QColor(232, 106, 92)), 20);
    // The badge: a dark ground over the head picture, the white indicator inside it.
    const QFont badgeFont = item->languageFont();
    EXPECT_EQ(badgeFont.pixelSize(), 9);
    const QString indicator = getLanguageIndicatorStr(Language::JPN);
    const int tw = QFontMetrics(badgeFont).boundingRect(indicator).width();
    // Black at 60 percent leaves 40 percent of the head colour, so (232, 106, 92) becomes about
    // (93, 42, 37).
    const QColor badgeGround = qovtest::over(Qt::black, 153 / 255.0, QColor(232, 106, 92));
    int groundPixels = 0;
    int brightest = 0;
    // Scans the badge's area, from 4 pixels plus the text width before the card's right edge up to
    // column 197.
    for (int x = 200 - 3 - tw - 1; x < 200 - 3 + 1; ++x) {
        for (int y = 2; y < 15; ++y) {
            const QColor colour = image.pixelColor(x, y);
            // A distance of 2 allows for rounding in the blend.
            groundPixels += qovtest::channelDistance(colour, badgeGround) <= 2 ? 1 : 0;
            // Green is about 42 on the badge ground and 106 on the head, so a value above 160 has
            // to come from the white text.
            brightest = std::max(brightest, colour.green());
        }
    }
    EXPECT_GT(groundPixels, 10);
    EXPECT_GT(brightest, 160);
}

TEST_F(SingerItemTest, AResizedCardIsDrawnAgainAtItsNewSize)
{
    auto *item = place(new OfficialSingerItem(official(101, "Aurora Vale", false)));
    // This first grab draws the card at its old size, so a drawing kept from here would show up in
    // the second grab.
    ASSERT_EQ(item->grab().toImage().pixelColor(199, 37), QColor(52, 55, 64));
    item->resize(240, 74);
    const QImage image = item->grab().toImage();
    ASSERT_EQ(image.size(), QSize(240, 74));
    EXPECT_EQ(image.pixelColor(239, 37), QColor(52, 55, 64)) << "the outline moved right";
    EXPECT_EQ(image.pixelColor(199, 60), QColor(232, 106, 92)) << "and the head picture";
    // The head now starts at 240 - 74 = 166. Column 140 lay inside it before the resize and must
    // have turned into ground.
    EXPECT_EQ(image.pixelColor(140, 60), QColor(32, 34, 38)) << "the ground fills the rest";
}

TEST_F(SingerItemTest, HeadPictureIsDrawnAtTheScreensResolution)
{
    auto *item = place(new OfficialSingerItem(official(101, "Aurora Vale", false)));
    const BaseSingerItem::HeadCache cache(item);
    // The side is 74 times the ratio, 111 at 1.5. The separating line is one logical pixel rounded
    // up to whole device pixels, so 1.5 gives two columns.
    const struct
    {
        double ratio;
        int side;
        int lineColumns;
    } cases[] = {{1.0, 74, 1}, {1.5, 111, 2}, {2.0, 148, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ratio);
        const QPixmap pixmap = cache.generateCache(c.ratio);
        EXPECT_EQ(pixmap.devicePixelRatio(), c.ratio);
        const QImage image = pixmap.toImage();
        ASSERT_EQ(image.size(), QSize(c.side, c.side));
        const int mid = c.side / 2;
        // Probes the line's last column and then the one after it, which fixes the width exactly.
        EXPECT_EQ(image.pixelColor(c.lineColumns - 1, mid), QColor(41, 44, 50));
        EXPECT_NE(image.pixelColor(c.lineColumns, mid), QColor(41, 44, 50));
        // Near the right edge at half height, away from both the darkened left side and the
        // rounded corners.
        EXPECT_EQ(image.pixelColor(c.side - 1 - mid / 4, mid), QColor(232, 106, 92));
        // Rounded on the right only.
        EXPECT_EQ(qAlpha(image.pixel(c.side - 1, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(c.side - 1, c.side - 1)), 0);
        // The left side joins the card, so its corner stays square and opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
    }
}

TEST_F(SingerItemTest, TheEmptyItemHasNoBadge)
{
    auto *blank = place(new EmptySingerItem);
    const QImage image = blank->grab().toImage();
    EXPECT_EQ(image.pixelColor(40, 60), QColor(32, 34, 38));
    // Where a badge would stand only the ground and the light picture show: nothing darker.
    for (int x = 170; x < 198; ++x) {
        // The ground's blue is 38. A badge of 60 percent black over it would bring that down to
        // about 15.
        for (int y = 2; y < 15; ++y)
            ASSERT_GE(image.pixelColor(x, y).blue(), 38) << x << "," << y;
    }
}

TEST_F(SingerItemTest, DragStartsOnTheFirstMovePastTheStartDistanceWithThePayload)
{
    DragRecorder drags;
    // The distance is a platform setting, so positions are computed from it.
    const int distance = QApplication::startDragDistance();
    // The index tells the kinds apart: an empty group for official singers, # for custom ones, the
    // owner for a mix, and an empty group with id -1 for the blank voice.
    const struct
    {
        const char *what;
        BaseSingerItem *item;
        SingerIndex index;
    } cases[] = {
        {"official 12", place(new OfficialSingerItem(official(12, "Twelve", false))), {"", 12}},
        {"custom 5", place(new CustomSingerItem(custom(5, "Five", true))), {"#", 5}},
        {"voice mix", place(new MixSingerItem(mix(2, "Two"))), {"7", 2}},
        {"blank voice", place(new EmptySingerItem), {"", -1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drags.entries.clear();
        press(c.item, {20, 20});
        EXPECT_TRUE(drags.entries.isEmpty()) << "a press alone starts nothing";
        // One pixel short of the distance must not start a drag; the next move reaches it exactly
        // and must.
        moveHeld(c.item, {20 + distance - 1, 20});
        EXPECT_TRUE(drags.entries.isEmpty());
        moveHeld(c.item, {20 + distance, 20});
        ASSERT_EQ(drags.entries.size(), 1);
        // The button is still held and the pointer moves on, so a card that kept its press
        // position after the drag would start another.
        moveHeld(c.item, {20 + distance + 5, 20});
        release(c.item, {20 + distance + 5, 20});
        EXPECT_EQ(drags.entries.size(), 1) << "one drag per press";

        const DragRecorder::Entry &drag = drags.entries.first();
        EXPECT_EQ(drag.formats, QStringList {"application/x-qovstudio-singerID"});
        EXPECT_EQ(SingerIdMimeData::decode(drag.payload), c.index);
        // The hot spot is where the button went down, not where the move crossed the distance, so
        // the picture does not jump under the pointer.
        EXPECT_EQ(drag.hotSpot, QPoint(20, 20));
        EXPECT_EQ(drag.pixmap.size(), QSize(200, 74));
        // The middle of the 200 by 74 drag picture is see-through.
        EXPECT_EQ(qAlpha(drag.pixmap.pixel(100, 37)), 0);
        EXPECT_TRUE(drag.hasMoveCursor);
        EXPECT_TRUE(drag.hasIgnoreCursor);
    }

    // Moves without the button held after a release start nothing.
    BaseSingerItem *item = cases[0].item;
    drags.entries.clear();
    press(item, {20, 20});
    release(item, {20, 20});
    // Forty pixels from the released press, which would do for a drag if the old press still
    // counted.
    hover(item, {60, 20});
    EXPECT_TRUE(drags.entries.isEmpty());
}

TEST_F(SingerItemTest, DoubleClickAsksForASingTrackAndRunsNoDrag)
{
    DragRecorder drags;
    QSignalSpy asked(&m_state, &TrackViewState::createSingTrackAsked);
    auto *item = place(new CustomSingerItem(custom(5, "Five", false)));
    auto *blank = place(new EmptySingerItem);

    // The casts give both elements the one type that the braced list needs.
    for (BaseSingerItem *target :
        {static_cast<BaseSingerItem *>(item), static_cast<BaseSingerItem *>(blank)}) {
        // Sends the sequence Qt delivers for a real double click: press, release, double click,
        // release. The first press must not leave a drag pending.
        press(target, {30, 30});
        release(target, {30, 30});
        qovtest::sendMouse(
            target, QEvent::MouseButtonDblClick, {30, 30}, Qt::LeftButton, Qt::LeftButton);
        release(target, {30, 30});
    }
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(0).at(0).value<SingerIndex>(), SingerIndex("#", 5));
    EXPECT_EQ(asked.at(1).at(0).value<SingerIndex>(), SingerIndex("", -1));
    EXPECT_TRUE(drags.entries.isEmpty());
}

TEST_F(SingerItemTest, RightClickOnAMixOpensItsMenuAndOnOthersDoesNothing)
{
    DragRecorder drags;
    auto *mixed = place(new MixSingerItem(mix(2, "Two")));
    auto *other = place(new OfficialSingerItem(official(12, "Twelve", false)));
    QSignalSpy edit(mixed, &MixSingerItem::editSingerTriggered);
    QSignalSpy remove(mixed, &MixSingerItem::deleteSingerTriggered);

    QStringList menuTexts;
    // Queued before the press, because the menu runs its own event loop and the press does not
    // return until it closes. The callback fires inside that loop.
    QTimer::singleShot(0, [&menuTexts] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // Without a menu the list stays empty and the comparison below fails, with no null pointer
        // used.
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            menuTexts.append(action->text());
        menu->actions().at(1)->trigger();
        // Triggering an action from code does not close the menu, and the press would wait on.
        menu->close();
    });
    press(mixed, {30, 30}, Qt::RightButton);
    EXPECT_EQ(menuTexts, QStringList({"编辑信息", "删除歌手"}));
    EXPECT_EQ(edit.count(), 0);
    EXPECT_EQ(remove.count(), 1);

    bool popupOpened = false;
    // If a popup did open, this closes it, so the test fails rather than hangs.
    QTimer::singleShot(0, [&popupOpened] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            popupOpened = true;
            popup->close();
        }
    });
    press(other, {30, 30}, Qt::RightButton);
    // The left button is reported as held, but the press before it was a right one and must not
    // serve as the start of a drag.
    moveHeld(other, {60, 30});
    // With no menu loop the timer has not fired yet; it runs here, while popupOpened still exists.
    QCoreApplication::processEvents();
    EXPECT_FALSE(popupOpened);
    EXPECT_TRUE(drags.entries.isEmpty());
}

TEST_F(SingerItemTest, ARefusingDropTargetMakesTheItemShowTheLimitToastOnce)
{
    ToastPage toasts;
    ASSERT_TRUE(toasts.isActive());
    bool refuse = true;
    // What a header does when the project holds 20 sing tracks.
    DragRecorder drags([&refuse](QDrag *drag) {
        // A target cannot answer the card directly, so it leaves a property on the drag's source,
        // which the card reads once the drag has returned.
        if (refuse)
            drag->source()->setProperty("showSingTrackLimitToast", true);
    });
    auto *item = place(new OfficialSingerItem(official(12, "Twelve", false)));

    item->startDragSinger({5, 5});
    EXPECT_EQ(toasts.texts(), QStringList {"歌手轨道数量已经到达上限。"});
    // The card clears the flag after the toast; left set, it would bring the toast back on the
    // next drag, which is not refused.
    EXPECT_FALSE(item->property("showSingTrackLimitToast").toBool());

    refuse = false;
    item->startDragSinger({5, 5});
    EXPECT_EQ(toasts.texts().size(), 1);
}

TEST_F(SingerItemTest, AnItemDeletedByItsOwnDropEndsTheDragQuietly)
{
    // A drop can rebuild the list, which deletes the item before the drag returns.
    BaseSingerItem *item = nullptr;
    // Captures the variable by reference, since the recorder is made before the card. The pointer
    // is filled in by the time a drag runs.
    DragRecorder drags([&item](QDrag *) { delete item; });
    item = place(new OfficialSingerItem(official(12, "Twelve", false)));
    QPointer<BaseSingerItem> watch(item);
    item->startDragSinger({5, 5});
    // The card went away during the drag, so startDragSinger() must not touch its members after
    // the drag returns. Its deletion also took it off the host, which will not delete it again.
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(drags.entries.size(), 1);
}

TEST_F(SingerItemTest, HoverShowsTheDetailPanelBesideTheItemAndLeaveHidesIt)
{
    auto *item = place(new OfficialSingerItem(official(12, "Twelve", false)));
    // The panel is not built with the card but on the first hover.
    EXPECT_EQ(item->detailPanel(), nullptr);
    hover(item, {40, 30});
    SingerDetailPanel *panel = item->detailPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parentWidget(), item);
    // The panel is a window of its own despite having the card as parent, so its position is in
    // global coordinates: the card's width of 200 plus a gap of 14.
    EXPECT_EQ(panel->pos(), item->mapToGlobal(QPoint(200 + 14, 0)));

    qovtest::sendLeave(item);
    EXPECT_FALSE(panel->isVisible());
    hover(item, {40, 30});
    EXPECT_EQ(item->detailPanel(), panel) << "made once, then reused";
    EXPECT_TRUE(panel->isVisible());
    // A move that ends outside the item (the button held past its edge) hides it too.
    qovtest::sendMouse(item, QEvent::MouseMove, {260, 30}, Qt::NoButton, Qt::NoButton);
    EXPECT_FALSE(panel->isVisible());

    auto *blank = place(new EmptySingerItem);
    hover(blank, {40, 30});
    // The blank voice has no details to show, so hovering builds no panel.
    EXPECT_EQ(blank->detailPanel(), nullptr);
}

TEST_F(SingerItemTest, APanelNearTheScreensBottomEndsOnItsEdge)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    // The window starts 80 pixels above the screen's last row, leaving 81 rows for a panel that
    // would begin level with the card. A taller one has to move up. No frame means the geometry is
    // that of the content itself.
    window.setGeometry(screen.left() + 10, screen.bottom() - 80, 220, 74);
    auto *item = new OfficialSingerItem(official(12, "Twelve", false), &window);
    window.show();
    // Global positions are read next, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    item->showDetailPanel();
    SingerDetailPanel *panel = item->detailPanel();
    ASSERT_NE(panel, nullptr);
    // The shift is vertical alone; the gap beside the card stays 14.
    EXPECT_EQ(panel->x(), item->mapToGlobal(QPoint(214, 0)).x());
    // Both sides use y plus height, the row just past the end, which avoids the offset of one in
    // QRect::bottom().
    EXPECT_EQ(panel->y() + panel->height(), screen.y() + screen.height());
}

} // namespace
