// The hover buttons of a header and the colour chooser of its menu.

#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "Component/AudioModel/AudioDeviceWrapper.h"
#include "Component/AudioModel/RIRAudioEngine.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserItem.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidget.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackColorChooserWidgetAction.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderInlineControls.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderRecordInlineControl.h"
#include "Feature/Create/Assemble/Track/Head/Menu/TrackHeaderSoloInlineControl.h"
#include "HeaderFixture.h"
#include "support/ColourProbe.h"
#include "support/FakeEngine.h"
#include "support/QtWaiters.h"

namespace header_test {
namespace {

// Presses and releases a button at (15, 15), the centre of a 30 x 30 control. The held buttons
// include the button during the press and are empty at the release, as Qt reports them for a real
// click.
void release(
    QWidget *target, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    qovtest::sendMouse(
        target, QEvent::MouseButtonPress, QPointF(15, 15), button, button, modifiers);
    qovtest::sendMouse(
        target, QEvent::MouseButtonRelease, QPointF(15, 15), button, Qt::NoButton, modifiers);
}

} // namespace

// Uses the fixture's tracks s, a, t and e at indexes 0 to 3 and adds a scripted input device,
// since whether a record button can arm depends on the audio engine.
class TrackHeaderMenuTest : public HeaderFixture
{
protected:
    // The fake engine's script is static and outlives a test, so the device is taken away here and
    // the next test starts without one.
    void TearDown() override
    {
        setInputDevice(false);
        HeaderFixture::TearDown();
    }

    // Gives the fake engine one input device with one channel, or none. The names and the current
    // device change together, so the script never names a current device that its list lacks.
    static void setInputDevice(bool available)
    {
        FakeEngine::configure([available](FakeEngine::Script &script) {
            script.inputDeviceNames
                = available ? std::vector<std::string> {"Mic"} : std::vector<std::string> {};
            script.currentInputDeviceName = available ? "Mic" : "";
            script.inputChannelNames
                = available ? std::vector<std::string> {"In 1"} : std::vector<std::string> {};
            script.currentInputChannelsIndex = 0;
        });
        // Changing the script notifies nobody. This signal makes existing record controls look at
        // the device again, so without it they would keep their old enabled state.
        Q_EMIT AudioDeviceWrapper::instance()->deviceMayChanged();
    }

    // Recording moves from one track to another, which takes a second audio track besides a.
    std::shared_ptr<AudioTrack> secondAudioTrack()
    {
        auto track = std::make_shared<AudioTrack>(std::make_shared<AudioTrackInfo>("#DA9DE3"));
        track->setName("b");
        Project::instance()->addTrack(track); // index 4
        return track;
    }
};

TEST_F(TrackHeaderMenuTest, ControlsStackSoloOverRecord)
{
    TrackHeaderInlineControls controls(a, state.get());
    // The controls have no parent or layout to size them, so the test gives them their hint before
    // it reads the children's geometry.
    controls.resize(controls.sizeHint());
    EXPECT_EQ(controls.sizeHint(), QSize(30, 60));
    EXPECT_EQ(controls.soloControl()->geometry(), QRect(0, 0, 30, 30));
    EXPECT_EQ(controls.recordControl()->geometry(), QRect(0, 30, 30, 30));
}

TEST_F(TrackHeaderMenuTest, SoloButtonHandsItsModifiersOnForAnyButton)
{
    // a soloed; t's button with and without Control, by the left and the right button.
    struct Case
    {
        const char *name;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool aSoloed;
    };
    // In each case t ends up soloed. Only the modifier decides about a: a plain click clears its
    // solo, Control keeps it, and which mouse button was used makes no difference.
    const Case cases[] = {
        {"exclusive", Qt::LeftButton, Qt::NoModifier, false},
        {"control keeps the others", Qt::LeftButton, Qt::ControlModifier, true},
        {"right button acts too", Qt::RightButton, Qt::NoModifier, false},
    };
    TrackHeaderSoloInlineControl solo(t, state.get());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts from a soloed and t not, because the previous click changed them. The
        // step count is read after these setters, so it measures the click alone.
        a->setSolo(true);
        t->setSolo(false);
        const int steps = undoCount();
        release(&solo, c.button, c.modifiers);
        EXPECT_TRUE(t->solo());
        EXPECT_EQ(a->solo(), c.aSoloed);
        // One step even when the click changes two tracks, t switched on and a switched off.
        EXPECT_EQ(undoCount(), steps + 1);
    }
}

TEST_F(TrackHeaderMenuTest, ButtonPressesDoNotReachTheHeader)
{
    TrackBaseHeader *header1 = header(a);
    // The selection is on track 0 while the header belongs to track 1, so a press that got through
    // and selected the header's track would show below.
    state->setSelectedTrackIDs({0});
    for (QWidget *button :
        {header1->inlineControls()->soloControl(), header1->inlineControls()->recordControl()}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(15, 15), QPointF(15, 15),
            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // Qt passes an ignored mouse press on to the parent widget. Accepting it in the button is
        // what keeps it from the header.
        QApplication::sendEvent(button, &press);
        EXPECT_TRUE(press.isAccepted());
    }
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {0});
}

TEST_F(TrackHeaderMenuTest, RecordButtonArmsOnlyWhereRecordingIsPossible)
{
    const auto b = secondAudioTrack();
    // The controls are created before the device changes, so the checks also show that they follow
    // the signal and do not only read the state at construction.
    TrackHeaderRecordInlineControl recordA(a, state.get());
    TrackHeaderRecordInlineControl recordB(b, state.get());
    TrackHeaderRecordInlineControl recordS(s, state.get());

    setInputDevice(false);
    EXPECT_FALSE(recordA.isEnabled());
    // Qt delivers no mouse events to a disabled widget, so this click must leave the track
    // unarmed.
    release(&recordA, Qt::LeftButton);
    EXPECT_FALSE(a->record()) << "no input device";

    setInputDevice(true);
    ASSERT_TRUE(RIRAudioEngine::instance()->isRecordAvailable());
    EXPECT_TRUE(recordA.isEnabled());
    EXPECT_FALSE(recordS.isEnabled()) << "a sing track never records";
    // The clicks build on each other: the first arms a, the one on b arms b and disarms a, and the
    // next on b disarms it. At no point are both armed.
    release(&recordA, Qt::LeftButton);
    EXPECT_TRUE(a->record());
    release(&recordB, Qt::RightButton);
    EXPECT_FALSE(a->record()) << "the arming moves";
    EXPECT_TRUE(b->record());
    release(&recordB, Qt::LeftButton);
    EXPECT_FALSE(b->record());
    // The device is still available here, so it is the track's kind alone that keeps s from
    // recording.
    release(&recordS, Qt::LeftButton);
    EXPECT_FALSE(s->record());
}

// The pill's fills and marks: solo in the accent when soloed; the record dot red when armed,
// white when it can arm, the dark fill's colour when it cannot.
TEST_F(TrackHeaderMenuTest, ButtonsPaintTheTracksState)
{
    const QColor raised(0x29, 0x2C, 0x32);
    const QColor dark(0x1A, 0x1B, 0x1F);
    const QColor white(Qt::white);
    const struct
    {
        const char *name;
        bool soloed;
        bool device;
        bool armed;
        QColor soloFill;
        QColor recordFill;
        QColor dot;
    } cases[] = {
        {"plain", false, true, false, raised, raised, white},
        {"soloed and armed", true, true, true, QColor(0x90, 0x87, 0xF6), dark,
            QColor(0xEB, 0x57, 0x57)},
        {"cannot arm", false, false, false, raised, raised, dark},
    };
    TrackHeaderInlineControls controls(a, state.get());
    controls.resize(controls.sizeHint());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One pair of controls serves every row, so each row sets all three states and inherits
        // nothing from the row before.
        setInputDevice(c.device);
        a->setSolo(c.soloed);
        a->setRecord(c.armed);
        const QImage solo = controls.soloControl()->grab().toImage();
        const QImage record = controls.recordControl()->grab().toImage();
        // The pixel at (4, 15) lies near the left edge, outside the mark, and shows the bare fill.
        // One step of difference per channel is allowed.
        EXPECT_LE(qovtest::channelDistance(solo.pixelColor(4, 15), c.soloFill), 1);
        EXPECT_LE(qovtest::channelDistance(record.pixelColor(4, 15), c.recordFill), 1);
        EXPECT_LE(qovtest::channelDistance(record.pixelColor(15, 15), c.dot), 1);
        // The dot is centred on (15, 15) with a radius of 5, so six pixels further down the fill
        // must show again.
        EXPECT_LE(qovtest::channelDistance(record.pixelColor(15, 21), c.recordFill), 1)
            << "the dot is 10 px across";
        // Counts the nearly white pixels in the middle 14 x 14 square. A count above 8 shows that
        // a mark is there without fixing its exact shape, and the comparison adds 0 or 1 for each
        // pixel.
        int marks = 0;
        for (int y = 8; y < 22; ++y) {
            for (int x = 8; x < 22; ++x)
                marks += qovtest::channelDistance(solo.pixelColor(x, y), white) <= 10;
        }
        EXPECT_GT(marks, 8) << "the white S";
    }
}

// The chooser colours the selected tracks, not the track it was opened on. With 0, 1 and 3
// selected, t at index 2 keeps its colour.
TEST_F(TrackHeaderMenuTest, SwatchClickColoursTheSelectionAsOneStep)
{
    struct Case
    {
        const char *name;
        QList<int> selected;
        QColor chosen;
    };
    // The chooser is opened on t; its own colour is "#B17EF3".
    const Case cases[] = {
        {"three tracks, the menu's own not among them", {0, 1, 3}, QColor("#F4A070")},
        {"nothing selected", {}, QColor("#F4A070")},
        {"the checked swatch again", {2}, QColor("#B17EF3")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TrackColorChooserWidget chooser(state.get(), t, nullptr);
        // The selection is set after the chooser is built, so the click has to use the selection
        // of that moment.
        state->setSelectedTrackIDs(c.selected);
        // The colours from before the click are what unselected tracks are compared with.
        QList<QColor> colours;
        Project::instance()->foreachTrack(
            [&colours](std::shared_ptr<BaseTrack> track) { colours.append(track->color()); });
        const QByteArray before = record();
        const int steps = undoCount();
        QSignalSpy clicked(&chooser, &TrackColorChooserWidget::colorItemClicked);

        TrackColorChooserItem *swatch = chooser.itemFor(c.chosen);
        ASSERT_NE(swatch, nullptr);
        swatch->click();
        EXPECT_EQ(clicked.count(), 1);
        ASSERT_EQ(undoCount(), steps + 1);
        const QUndoCommand *step = RIRUndoStack::instance()->command(undoCount() - 1);
        // The step has one child per selected track. With nothing selected it has none but is
        // still pushed, so the undo count grows by one in each case.
        EXPECT_EQ(step->childCount(), c.selected.size());
        for (int index = 0; index < Project::instance()->trackCount(); ++index) {
            const QColor expected = c.selected.contains(index) ? c.chosen : colours[index];
            EXPECT_EQ(Project::instance()->getTrackAt(index)->color(), expected) << index;
        }
        // Takes the project back to its starting state, which the next case relies on.
        RIRUndoStack::instance()->undo();
        EXPECT_EQ(record(), before);
    }
}

TEST_F(TrackHeaderMenuTest, CheckMarkFollowsTheTrackColour)
{
    t->setColor(QColor("#123456")); // outside the table
    TrackColorChooserWidget chooser(state.get(), t, nullptr);
    EXPECT_EQ(chooser.checkedItem(), nullptr);
    EXPECT_EQ(chooser.findChildren<TrackColorChooserItem *>().size(), 14);

    // A click only colours selected tracks, so t at index 2 has to be selected before its colour
    // and the check mark can change.
    state->setSelectedTrackIDs({2});
    chooser.itemFor(QColor("#99F07B"))->click();
    EXPECT_EQ(chooser.checkedItem(), chooser.itemFor(QColor("#99F07B")));
    // Undo and redo change the track's colour without a click, so the mark has to follow the track
    // and not the last swatch clicked.
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(chooser.checkedItem(), nullptr) << "back to a colour no swatch has";
    RIRUndoStack::instance()->redo();
    EXPECT_EQ(chooser.checkedItem(), chooser.itemFor(QColor("#99F07B")));
}

TEST_F(TrackHeaderMenuTest, ChooserSizesItselfOnceShownAndClosesItsMenu)
{
    QMenu menu;
    auto *action = new TrackColorChooserWidgetAction(state.get(), t, &menu);
    // Adding the action makes the menu ask it for its widget, and this is why the chooser can then
    // be found among the menu's children.
    menu.addAction(action);
    auto *chooser = menu.findChild<TrackColorChooserWidget *>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->sizeHint(), QSize(210, 16));
    EXPECT_EQ(chooser->minimumSizeHint(), QSize(210, 16));

    // popup() returns at once, where exec() would block until the menu closes, so the test can go
    // on and wait for the chooser to appear.
    menu.popup(QPoint(100, 100));
    EXPECT_TRUE(qovtest::waitUntil([&] { return chooser->isVisible(); }));
    const int shownWidth = chooser->width();
    // Once shown, the width hint follows from the width the menu gave the chooser, less the
    // style's indicator width and 24. A width of 260 with an indicator of 13 would give 223. The
    // change may come after the show, hence the wait, while the minimum hint stays as it was.
    EXPECT_TRUE(qovtest::waitUntil([&] {
        return chooser->sizeHint().width()
            == shownWidth - chooser->style()->pixelMetric(QStyle::PM_IndicatorWidth) - 24;
    })) << chooser->sizeHint().width();
    EXPECT_EQ(chooser->minimumSizeHint(), QSize(210, 16));

    // A release between the swatches keeps the menu open; a swatch closes it.
    QMouseEvent between(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
        Qt::NoButton, Qt::NoModifier);
    // An ignored release would travel on to the menu. The chooser accepts it, so a click that
    // misses the swatches does not close anything.
    QApplication::sendEvent(chooser, &between);
    EXPECT_TRUE(between.isAccepted());
    EXPECT_TRUE(menu.isVisible());
    chooser->itemFor(QColor("#91BCDC"))->click();
    EXPECT_FALSE(menu.isVisible());
}

} // namespace header_test
