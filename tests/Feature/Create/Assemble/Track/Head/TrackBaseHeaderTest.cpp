// The track header's selection clicks, mute flag, level overlay, hover, drag start and menu.

#include <QApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <thread>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/ToolTip/CommonToolTipper.h"
#include "Component/AudioModel/RIRAudioGraphModel.h"
#include "Component/Project/Singer/Singer.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidgetAction.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineControls.h"
#include "HeaderFixture.h"
#include "support/ColourProbe.h"
#include "support/QtWaiters.h"

namespace header_test {
namespace {

const QPointF kBody(40, 40); // outside the mute flag and the inline controls
// Inside the corner triangle that isInMuteFlagArea accepts, so a press here concerns the mute flag
// and not the selection.
const QPointF kFlag(5, 5);

// Sends a press and a release at the same point with no move between, so no drag can start. The
// press reports the button as held, the release reports none.
void click(QWidget *target, const QPointF &pos, Qt::MouseButton button,
    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    qovtest::sendMouse(target, QEvent::MouseButtonPress, pos, button, button, modifiers);
    qovtest::sendMouse(target, QEvent::MouseButtonRelease, pos, button, Qt::NoButton, modifiers);
}

// Closes the menu a click opens, once its loop runs.
void closeNextPopup()
{
    // Has to be called before the click: the timer waits for the next event loop, which is the one
    // the open menu runs. Queued afterwards, it would come too late to end that loop. With no
    // popup open it does nothing.
    QTimer::singleShot(0, [] {
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
}

// Texts of the menu's entries: "-" for a separator, "[chooser]" for the colour chooser.
QStringList entryTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // Separators and the chooser are recognised by kind before any text is read, so a test can
        // compare the whole menu as one list of strings.
        if (action->isSeparator())
            texts.append("-");
        else if (qobject_cast<TrackColorChooserWidgetAction *>(action))
            texts.append("[chooser]");
        else
            texts.append(action->text());
    }
    return texts;
}

// Finds the first entry whose text matches exactly, without looking into submenus; null when there
// is none. A menu showing "解除独奏" therefore has no "独奏" entry.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Adds nothing to HeaderFixture but a name for the suite. The tests make headers with header(),
// send them events and then read the shared TrackViewState, the tracks or the undo index. Track
// ids follow the fixture's order: s is 0, a is 1, t is 2 and e is 3.
class TrackBaseHeaderTest : public HeaderFixture
{
};

TEST_F(TrackBaseHeaderTest, LeftClicksSelectByModifiers)
{
    struct Case
    {
        const char *name;
        QList<int> selected;
        // The track a Shift click extends from; -1 means there is none.
        int anchor;
        int clicked;
        Qt::KeyboardModifiers modifiers;
        QList<int> expected;
        int expectedAnchor;
    };
    // Shift selects the span between anchor and click and leaves the anchor alone: anchor 1 and a
    // click on 3 give {1, 2, 3}. Without an anchor it acts as a plain click. Control moves the
    // anchor to the clicked track even when it drops that track, so dropping 0 from {0, 1} leaves
    // {1} with anchor 0; only an empty selection resets it to -1.
    const Case cases[] = {
        {"plain", {0}, 0, 2, Qt::NoModifier, {2}, 2},
        {"shift down from anchor", {1}, 1, 3, Qt::ShiftModifier, {1, 2, 3}, 1},
        {"shift up from anchor", {2}, 2, 0, Qt::ShiftModifier, {0, 1, 2}, 2},
        {"shift without anchor", {}, -1, 2, Qt::ShiftModifier, {2}, 2},
        {"shift on the anchor", {0, 1, 2}, 1, 1, Qt::ShiftModifier, {1}, 1},
        {"control adds", {0}, 0, 2, Qt::ControlModifier, {0, 2}, 2},
        {"control drops the only one", {1}, 1, 1, Qt::ControlModifier, {}, -1},
        {"control drops one of two", {0, 1}, 1, 0, Qt::ControlModifier, {1}, 0},
    };
    const QList<std::shared_ptr<BaseTrack>> tracks {s, a, t, e};
    // Filled in track order, so a header's position in the list equals its track id.
    QList<TrackBaseHeader *> headers;
    for (const auto &track : tracks)
        headers.append(header(track));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Selection and anchor are separate state, so both are set for each case and nothing
        // carries over from the one before.
        state->setSelectedTrackIDs(c.selected);
        state->setLastSingleSelectTriggeredTrackID(c.anchor);
        // Press and release together must count as one toggle: Control on track 2 turns {0} into
        // {0, 2}, not back into {0}.
        click(headers[c.clicked], kBody, Qt::LeftButton, c.modifiers);
        EXPECT_EQ(state->selectedTrackIDs(), c.expected);
        EXPECT_EQ(state->lastSingleSelectTriggeredTrackID(), c.expectedAnchor);
    }
}

TEST_F(TrackBaseHeaderTest, PressSelectsAnUnselectedTrackAtOnceButNotOnTheFlag)
{
    TrackBaseHeader *header2 = header(t);
    state->setSelectedTrackIDs({0});
    qovtest::sendMouse(header2, QEvent::MouseButtonPress, kFlag, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {0});
    // No release is sent, so the change to {2} has to come from the press itself.
    qovtest::sendMouse(header2, QEvent::MouseButtonPress, kBody, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {2});
}

TEST_F(TrackBaseHeaderTest, FlagClickMutesOnlyAnUnselectedTrackAsOneStep)
{
    TrackBaseHeader *header1 = header(a);
    // Track 1 is left out of the selection on purpose: the click on its flag must neither mute the
    // selected tracks nor select track 1.
    state->setSelectedTrackIDs({0, 2});
    s->setMute(false);
    // Read after the setup, so that the difference below counts the click alone.
    const int steps = undoCount();
    click(header1, kFlag, Qt::LeftButton);
    EXPECT_TRUE(a->mute());
    EXPECT_FALSE(s->mute());
    EXPECT_EQ(undoCount(), steps + 1);
    EXPECT_EQ(state->selectedTrackIDs(), (QList<int> {0, 2}));
}

TEST_F(TrackBaseHeaderTest, MiddleButtonIsLeftToTheParent)
{
    TrackBaseHeader *header0 = header(s);
    state->setSelectedTrackIDs({2});
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Built by hand because the accepted state is read afterwards. A new event starts out
        // accepted, so false means that the header, and the plain host above it, ignored it.
        QMouseEvent event(type, kBody, header0->mapToGlobal(kBody), Qt::MiddleButton,
            type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(header0, &event);
        EXPECT_FALSE(event.isAccepted());
    }
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {2});
}

TEST_F(TrackBaseHeaderTest, FlagLevelHeights)
{
    struct Case
    {
        float level;
        double height;
        int drawn;
    };
    // The scale runs from -70 dB at height 0 to +6 dB at 24 pixels: 0 dB gives 70 / 76 * 24 =
    // 22.1. Silence counts as -100 dB, hence (-100 + 70) / 76 * 24 = -9.47.
    const Case cases[] = {
        {1.0f, 70.0 / 76.0 * 24.0, 22}, // 0 dB
        {0.0f, -30.0 / 76.0 * 24.0, -9}, // silence: the overlay lies outside the flag
        {0.00001f, -30.0 / 76.0 * 24.0, -9}, // at the threshold still silence
        {2.0f, (20.0 * std::log10(2.0) + 70.0) / 76.0 * 24.0, 24}, // +6 dB fills the flag
        {4.0f, (20.0 * std::log10(4.0) + 70.0) / 76.0 * 24.0, 25}, // no clamp above
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(TrackBaseHeader::getFlagLevelHeight(c.level), c.height, 1e-4);
        // The conversion cuts toward zero, so -9.47 becomes -9 and 25.9 becomes 25.
        EXPECT_EQ(int(TrackBaseHeader::getFlagLevelHeight(c.level)), c.drawn);
    }
    // At 0 dB the drawn height is 22, so the triangle starts at 24 - 22 = 2 and keeps its lower
    // corner at 24. The first point is repeated to close the outline.
    EXPECT_EQ(TrackBaseHeader::getFlagTriangle(1.0f),
        QPolygonF({QPointF(0, 2), QPointF(22, 2), QPointF(0, 24), QPointF(0, 2)}));
    // The area is bounded by a diagonal, not a square: (13, 13) is out although both coordinates
    // are below 24.
    EXPECT_TRUE(TrackBaseHeader::isInMuteFlagArea(QPointF(11, 11)));
    EXPECT_FALSE(TrackBaseHeader::isInMuteFlagArea(QPointF(13, 13)));
}

TEST_F(TrackBaseHeaderTest, LevelsOfItsOwnTrackMoveTheFlagAlsoFromAnotherThread)
{
    TrackBaseHeader *header1 = header(a);
    RIRAudioGraphModel *model = RIRAudioGraphModel::instance();
    ASSERT_NE(model, nullptr);
    // Full level for a different track: the header has to compare the track in the signal with its
    // own before it moves the flag.
    emit model->trackLevelUpdated(s, {1.0f, 1.0f});
    EXPECT_EQ(header1->flagLevelHeight(), 0) << "another track's level";
    emit model->trackLevelUpdated(a, {1.0f, 1.0f});
    EXPECT_EQ(header1->flagLevelHeight(), 22);

    std::shared_ptr<BaseTrack> track = a;
    std::thread engine([model, track] { emit model->trackLevelUpdated(track, {0.0f, 0.0f}); });
    // Once joined, the emit is over, yet the height must still be 22: the update waits in the GUI
    // thread's event queue until waitUntil lets events run. A direct call from the engine thread
    // would already show -9.
    engine.join();
    EXPECT_EQ(header1->flagLevelHeight(), 22) << "queued to the GUI thread";
    EXPECT_TRUE(qovtest::waitUntil([&] { return header1->flagLevelHeight() == -9; }))
        << header1->flagLevelHeight();
}

TEST_F(TrackBaseHeaderTest, FlagAndBackgroundColoursFollowTheTrackState)
{
    const QColor background(0x20, 0x22, 0x26);
    const QColor colour = a->color();
    struct Case
    {
        const char *name;
        bool muted;
        bool otherSoloed;
        bool selected;
        QColor flag;
        QColor body;
    };
    // The muted case also has another track soloed, which shows that the mute grey wins over the
    // dimming to 30 percent. Selection tints the body and leaves the flag in the full track
    // colour.
    const Case cases[] = {
        {"plain", false, false, false, colour, background},
        {"muted", true, true, false, QColor(100, 104, 118), background},
        {"another track soloed", false, true, false, qovtest::over(colour, 0.3, background),
            background},
        {"selected", false, false, true, colour, qovtest::over(colour, 0.3, background)},
    };
    TrackBaseHeader *header1 = header(a);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All three states are set in each case, so none depends on what the previous one left.
        a->setMute(c.muted);
        s->setSolo(c.otherSoloed);
        state->setSelectedTrackIDs(c.selected ? QList<int> {1} : QList<int> {});
        const QImage image = header1->grab().toImage();
        // The first pixel lies in the flag and the second beside it in the body. A difference of 1
        // per channel allows for rounding when colours are blended.
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(4, 4), c.flag), 1);
        EXPECT_LE(qovtest::channelDistance(image.pixelColor(44, 4), c.body), 1);
    }
}

TEST_F(TrackBaseHeaderTest, HoverSwapsIndicatorsForInlineControls)
{
    TrackBaseHeader *header1 = header(a);
    // A child reports itself visible only while its ancestors are shown, so the checks on the
    // inline controls need a visible host.
    host->show();
    a->setSolo(true);
    a->setRecord(true);
    // Solo and record each bring one indicator; the mute state is not touched here.
    const QList<QPixmap> indicators = header1->getIndicatorsToDraw();
    ASSERT_EQ(indicators.size(), 2);
    EXPECT_EQ(indicators[0].deviceIndependentSize(), QSizeF(TrackBaseHeader::kIndicatorSize));
    EXPECT_FALSE(header1->inlineControls()->isVisible());

    // A move without any button held is a plain hover.
    qovtest::sendMouse(header1, QEvent::MouseMove, kBody, Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(header1->inlineControls()->isVisible());
    EXPECT_EQ(header1->inlineControls()->geometry(), QRect(54, 14, 30, 60));
    EXPECT_TRUE(header1->getIndicatorsToDraw().isEmpty());
    // The controls cover x 54 to 83 and y 14 to 73, so (60, 50) is inside them while the hover
    // point (40, 40) is not.
    EXPECT_TRUE(header1->isInControlRect(QPoint(60, 50)));

    qovtest::sendLeave(header1);
    EXPECT_FALSE(header1->inlineControls()->isVisible());
    EXPECT_EQ(header1->getIndicatorsToDraw().size(), 2);
}

TEST_F(TrackBaseHeaderTest, DragCarriesTheSelectedIndexesAndEndsIdle)
{
    TrackBaseHeader *header0 = header(s);
    state->setSelectedTrackIDs({0, 2});
    QByteArray payload;
    bool sourceDuringDrag = false;
    QSize picture;
    int drags = 0;
    // Stands in for running the real drag, which would block in its own loop until a drop. What
    // the drag carries and the source flag are read here because the flag is down again once the
    // move returns.
    TrackBaseHeader::setDragExecutorForTest([&](QDrag *drag) {
        ++drags;
        payload = drag->mimeData()->data(TrackViewState::kTrackIndexesMimeType);
        sourceDuringDrag = header0->isDragSrc();
        picture = drag->pixmap().deviceIndependentSize().toSize();
        return Qt::MoveAction;
    });
    // One pixel more than the platform's drag distance, so far - 1 is exactly that distance and
    // must not start a drag yet.
    const int far = QApplication::startDragDistance() + 1;

    // A press exactly at (0, 0) is no press.
    qovtest::sendMouse(
        header0, QEvent::MouseButtonPress, QPointF(0, 0), Qt::LeftButton, Qt::LeftButton);
    // Twice the needed distance, and still no drag: the header keeps (0, 0) as its value for "not
    // pressed", the same value it returns to after a drag.
    qovtest::sendMouse(
        header0, QEvent::MouseMove, QPointF(0, far * 2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags, 0);
    qovtest::sendMouse(
        header0, QEvent::MouseButtonRelease, QPointF(0, far * 2), Qt::LeftButton, Qt::NoButton);

    qovtest::sendMouse(header0, QEvent::MouseButtonPress, kBody, Qt::LeftButton, Qt::LeftButton);
    qovtest::sendMouse(
        header0, QEvent::MouseMove, kBody + QPointF(0, far - 1), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(drags, 0) << "within the drag distance";
    qovtest::sendMouse(
        header0, QEvent::MouseMove, kBody + QPointF(1, far), Qt::NoButton, Qt::LeftButton);
    // The executor is static and its lambda refers to locals of this test, so it has to be removed
    // before they go out of scope; a drag in a later test would otherwise write to them.
    TrackBaseHeader::setDragExecutorForTest({});
    EXPECT_EQ(drags, 1);
    EXPECT_EQ(payload, QByteArray("0,2"));
    EXPECT_TRUE(sourceDuringDrag);
    EXPECT_EQ(picture, header0->size());
    EXPECT_FALSE(header0->isDragSrc());
    // No release was sent after the drag, so the header has to clear its press position itself
    // when the drag ends.
    EXPECT_EQ(header0->pressPosition(), QPointF(0, 0));
    EXPECT_EQ(state->selectedTrackIDs(), (QList<int> {0, 2})) << "a press on a selected track";
}

TEST_F(TrackBaseHeaderTest, MenuEntriesFollowTheSelectionAndTheTrack)
{
    TrackBaseHeader *header0 = header(s);
    TrackBaseHeader *header1 = header(a);
    // The action is made only to read its text and deleted at once; with a null parent nothing
    // else would delete it. Asking the state keeps the expected label the same as the menu's.
    const QString doubleText
        = std::unique_ptr<QAction>(state->createDoubleAction({s}, nullptr))->text();

    state->setSelectedTrackIDs({0});
    std::unique_ptr<QMenu> singMenu(header0->createContextMenu());
    // Two separators in a row are listed as they were added, although QMenu by default draws
    // neighbouring ones as one.
    EXPECT_EQ(entryTexts(singMenu.get()),
        (QStringList {"复制", "粘贴", "克隆", "剪切", "删除", "-", doubleText, "-", "静音", "独奏",
            "-", "-", "默认音符语言", "-", "下方新建空轨道", "-", "[chooser]"}));
    EXPECT_EQ(
        entry(singMenu.get(), "下方新建空轨道")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));

    state->setSelectedTrackIDs({1});
    // Mute and solo are set before the menu is made, since the labels are chosen at creation: both
    // entries now offer to undo the state. An audio track has neither the double entry nor the
    // note language.
    a->setMute(true);
    a->setSolo(true);
    std::unique_ptr<QMenu> audioMenu(header1->createContextMenu());
    EXPECT_EQ(entryTexts(audioMenu.get()),
        (QStringList {"复制", "粘贴", "克隆", "剪切", "删除", "-", "解除静音", "解除独奏", "-", "-",
            "下方新建空轨道", "-", "[chooser]"}));
}

TEST_F(TrackBaseHeaderTest, SoloEntryShowsItsKeyButTheKeyDoesNotFireIt)
{
    TrackBaseHeader *header0 = header(s);
    state->setSelectedTrackIDs({0});
    std::unique_ptr<QMenu> menu(header0->createContextMenu());
    QAction *solo = entry(menu.get(), "独奏");
    ASSERT_NE(solo, nullptr);
    EXPECT_EQ(solo->shortcut(), QKeySequence(Qt::Key_S));
    QSignalSpy triggered(solo, &QAction::triggered);
    // Sent straight to the action, so no window has to be active for the key to arrive. A plain
    // QAction would trigger on this event; this one only displays the key.
    QShortcutEvent shortcut(QKeySequence(Qt::Key_S), 0);
    QApplication::sendEvent(solo, &shortcut);
    EXPECT_EQ(triggered.count(), 0);

    const int steps = undoCount();
    // Choosing the entry still works and records one undo step.
    solo->trigger();
    EXPECT_TRUE(s->solo());
    EXPECT_EQ(undoCount(), steps + 1);
}

TEST_F(TrackBaseHeaderTest, LanguageSubMenuNeedsEverySingerToSupportTheLanguage)
{
    // The official singer's router lists all three languages but its seed forbids English, so
    // English has to be the one language missing for this track.
    auto withOfficial = std::make_shared<SingTrack>(std::make_shared<SingTrackInfo>(
        "#B17EF3", Singer::getSinger(official())->info(), LanguageNS::Language::CHN));
    Project::instance()->addTrack(withOfficial); // index 4
    TrackBaseHeader *header4 = header(withOfficial);
    // Returns the entries of the first submenu, or an empty list when there is none, which the
    // size check then reports. The actions belong to the menu, so the menu has to stay alive while
    // they are used.
    auto languageEntries = [](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu())
                return action->menu()->actions();
        }
        return QList<QAction *>();
    };

    struct Case
    {
        QList<int> selected;
        QList<bool> enabled; // 汉语, 英语, 日语
    };
    ASSERT_EQ(s->singer().supportLanguages().size(), 3) << "a mix without seeds sings all";
    // The menu is always opened on track 4, yet with only track 0 selected all three are enabled:
    // the selection decides, not the header. With both selected, a language needs the support of
    // both singers, which rules out English.
    const Case cases[] = {
        {{0}, {true, true, true}},
        {{4}, {true, false, true}},
        {{0, 4}, {true, false, true}},
    };
    for (const Case &c : cases) {
        state->setSelectedTrackIDs(c.selected);
        std::unique_ptr<QMenu> menu(header4->createContextMenu());
        const QList<QAction *> entries = languageEntries(menu.get());
        ASSERT_EQ(entries.size(), 3);
        QStringList names;
        QList<bool> enabled;
        for (QAction *language : entries) {
            names.append(language->text());
            enabled.append(language->isEnabled());
        }
        EXPECT_EQ(names, (QStringList {"汉语", "英语", "日语"}));
        EXPECT_EQ(enabled, c.enabled);
    }

    state->setSelectedTrackIDs({4});
    const QByteArray before = record();
    const int steps = undoCount();
    std::unique_ptr<QMenu> menu(header4->createContextMenu());
    // Index 2 is Japanese, in the order checked above. The change must be one step whose undo
    // restores the project record exactly.
    languageEntries(menu.get()).at(2)->trigger();
    EXPECT_EQ(withOfficial->defaultLanguage(), LanguageNS::Language::JPN);
    EXPECT_EQ(undoCount(), steps + 1);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(record(), before);
}

TEST_F(TrackBaseHeaderTest, RightClickWithControlKeepsTheSelectionAndTakesTheFocus)
{
    TrackBaseHeader *header2 = header(t);
    state->setSelectedTrackIDs({0});
    // Starts from another focus, so that finding Track afterwards proves the click moved it.
    ActionFocus::instance()->grabFocus(ActionFocus::Pattern);
    closeNextPopup();
    click(header2, kBody, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {0});
    EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Track);

    // The timer fires once, so the second click needs its own; without it the menu would stay open
    // and the test would hang.
    closeNextPopup();
    click(header2, kBody, Qt::RightButton);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {2});
}

} // namespace header_test

namespace header_test {

TEST_F(TrackBaseHeaderTest, AnElidedNameShowsWholeInTheTooltip)
{
    // A short and a long name on the same track: the tip over the name is wanted only where the
    // header cannot show it whole.
    const struct
    {
        const char *name;
        QString trackName;
        bool tip;
    } cases[] = {
        {"fits", QStringLiteral("Vox"), false},
        {"elided", QStringLiteral("シンガートラック シンガートラック"), true},
    };
    for (const auto &c : cases) {
        s->setName(c.trackName);
        TrackBaseHeader *made = header(s);
        // A fixed width decides which of the two names is cut, whatever size the factory gave the
        // header.
        made->resize(TrackBaseHeader::kWidth, 88);
        made->grab(); // the name is elided as it is painted
        auto *tipper = made->findChild<CommonToolTipper *>();
        ASSERT_NE(tipper, nullptr);
        const QPoint overName = made->nameRect().center();
        // The predicate is called directly, so the test needs neither a hover nor the tooltip's
        // delay.
        EXPECT_EQ(tipper->getTriggerPred()(made, overName), c.tip) << c.name;
        if (c.tip) {
            EXPECT_EQ(tipper->mainText(), c.trackName) << c.name;
            EXPECT_EQ(tipper->getWidgetRectPred()(made).size(), made->nameRect().size()) << c.name;
        }
        // The mute flag keeps its own tip.
        EXPECT_TRUE(tipper->getTriggerPred()(made, kFlag.toPoint())) << c.name;
        // Removed from the host right away, so the next case works with a newly made header and
        // not with one that has already painted a name.
        delete made;
    }
}

} // namespace header_test
