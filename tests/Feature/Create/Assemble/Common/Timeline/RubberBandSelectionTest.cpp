/*
 * Drives the rubber band of a graphics view with synthetic mouse events and checks the selection,
 * the band rectangle and the order of the callbacks. The view under test records its callbacks,
 * while the fixture moves the cursor, drops the platform's own mouse events and sends its own to
 * the viewport. A gesture is a press, one or more moves and a release; the band begins once a move
 * exceeds the drag distance, and each later step updates the selection before the view reports it.
 * Positions are given in viewport pixels, and the callbacks get scene coordinates.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QGraphicsObject>
#include <QGraphicsSceneMouseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Feature/Create/Assemble/Common/RIRGraphicsViewScrollBar.h"
#include "ViewFixture.h"
#include "../HeldControl.h"

namespace {

// A selectable box that counts the mouse events the scene hands on to it.
class Box : public QGraphicsObject
{
public:
    // The rectangle is in scene coordinates, because the item itself stays at position (0, 0).
    // Without the selectable flag, setSelected would have no effect.
    explicit Box(const QRectF &rect)
        : m_rect(rect)
    {
        setFlag(ItemIsSelectable);
    }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->drawRect(m_rect);
    }

    int presses = 0;
    int doubleClicks = 0;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++presses;
        // The base class does the usual selecting on a press, which one of the tests relies on.
        QGraphicsObject::mousePressEvent(event);
    }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override
    {
        ++doubleClicks;
        QGraphicsObject::mouseDoubleClickEvent(event);
    }

private:
    QRectF m_rect;
};

// Records every band callback, with what each one saw.
class BandView : public ViewTestView
{
public:
    using ViewTestView::ViewTestView;

    bool rubberBandItemSelectFilter(QGraphicsItem *item) override
    {
        // Without a filter every item may be selected.
        return !filter || filter(item);
    }
    void rubberBandSelectBeginCallback(const QPointF &press, const QPointF &current) override
    {
        log.push_back("begin");
        beginPress = press;
        beginCurrent = current;
    }
    void rubberBandSelectNewTurnSelectedCallback(const QSet<QGraphicsItem *> &items) override
    {
        log.push_back("turn");
        lastTurn = items;
        // Once an item in a turn was found selected, the flag stays set for the rest of the test,
        // so a single late announcement is enough to show.
        for (QGraphicsItem *item : items)
            turnItemsAlreadySelected = turnItemsAlreadySelected || item->isSelected();
    }
    void rubberBandSelectingCallback(const QRectF &band, const QPointF &cursor) override
    {
        log.push_back("selecting");
        selectingBand = band;
        selectingCursor = cursor;
        // Taken inside the callback, because the order of selection change and callback cannot be
        // seen afterwards.
        selectedAtSelecting = scene()->selectedItems();
    }
    void rubberBandSelectEndCallback(const QRectF &band, const QPointF &release,
        const QSet<QGraphicsItem *> &initial, QGraphicsItem *lastToggled) override
    {
        log.push_back("end");
        endBand = band;
        endRelease = release;
        endInitial = initial;
        endLastToggled = lastToggled;
        // Asks the view during the callback, to show whether the band still counts as active at
        // that point.
        bandingAtEnd = isRubberBanding();
    }

    std::function<bool(QGraphicsItem *)> filter;
    std::vector<std::string> log;
    QPointF beginPress;
    QPointF beginCurrent;
    QSet<QGraphicsItem *> lastTurn;
    bool turnItemsAlreadySelected = false;
    QRectF selectingBand;
    QPointF selectingCursor;
    QList<QGraphicsItem *> selectedAtSelecting;
    QRectF endBand;
    QPointF endRelease;
    QSet<QGraphicsItem *> endInitial;
    QGraphicsItem *endLastToggled = nullptr;
    bool bandingAtEnd = false;
};

// Drops the mouse moves that the offscreen platform makes of every QCursor::setPos; the
// tests send their own events (not spontaneous, so they pass).
class SpontaneousMouseBlocker : public QObject
{
protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Returning true swallows the event. Those passed to sendEvent by the tests are not
            // spontaneous and go through.
            return event->spontaneous();
        default:
            return false;
        }
    }
};

class RubberBandTest : public ViewFixture
{
protected:
    std::unique_ptr<ViewTestView> makeView(TimelineState *state) override
    {
        auto view = std::make_unique<BandView>(state);
        // The fixture's base class owns the view; this is a second pointer to it that gives access
        // to the records.
        m_band = view.get();
        return view;
    }

    void SetUp() override
    {
        // Must come first, since the lines below need the view.
        ViewFixture::SetUp();
        m_view->viewport()->installEventFilter(&m_blocker);
        // A known scroll position at the start makes the pixel positions in the tests comparable.
        m_view->horizontalScrollBar()->setValue(0);
        m_view->verticalScrollBar()->setValue(0);
        ASSERT_FALSE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    }

    // The platform's own move for the new cursor position carries the modifiers held now;
    // delivered later, it would bring back a Control that a test has released.
    void setCursor(QPointF pos)
    {
        QCursor::setPos(m_view->viewport()->mapToGlobal(pos.toPoint()));
        // Delivers the platform's move at once, while the filter is there to drop it.
        QCoreApplication::processEvents();
    }

    // A box covering the given viewport pixels.
    Box *addBox(const QRect &viewportRect, bool selected = false)
    {
        // The bottom right corner of a QRect is its last pixel, one short of the edge. For (150,
        // 150, 20, 20) it is (169, 169), so one pixel is added to reach the edge at 170.
        const QRectF sceneRect(m_view->mapToSceneF(QPointF(viewportRect.topLeft())),
            m_view->mapToSceneF(QPointF(viewportRect.bottomRight()) + QPointF(1, 1)));
        auto *box = new Box(sceneRect);
        // The scene owns the box from here on.
        m_scene->addItem(box);
        box->setSelected(selected);
        return box;
    }

    // Mouse events reach the viewport as the window system would deliver them; they are not
    // spontaneous, so the held keyboard modifiers stay as the key events left them.
    void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
        Qt::KeyboardModifiers mods)
    {
        QWidget *port = m_view->viewport();
        QMouseEvent event(
            type, pos, port->mapToGlobal(pos), button, buttons, mods);
        QCoreApplication::sendEvent(port, &event);
    }

    void press(QPointF pos, Qt::MouseButton button = Qt::LeftButton,
        Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Remembered so that the following moves and the release report the same button.
        m_button = button;
        setCursor(pos);
        send(QEvent::MouseButtonPress, pos, button, button, mods);
    }

    void move(QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        setCursor(pos);
        // A move has no button of its own; the held one is passed only in the set of buttons.
        send(QEvent::MouseMove, pos, Qt::NoButton, m_button, mods);
    }

    void release(QPointF pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        setCursor(pos);
        send(QEvent::MouseButtonRelease, pos, m_button, Qt::NoButton, mods);
        // Moves after this carry no button, which lets a test check that they start nothing.
        m_button = Qt::NoButton;
    }

    SpontaneousMouseBlocker m_blocker;
    BandView *m_band = nullptr;
    Qt::MouseButton m_button = Qt::NoButton;
};

struct DistanceCase
{
    const char *name;
    int dx;
    int dy;
};

TEST_F(RubberBandTest, StartsOnlyOnceTheMoveExceedsTheDragDistance)
{
    const int d = QApplication::startDragDistance();
    // Each offset has a Manhattan length of exactly the drag distance, which is not yet enough.
    // For an odd distance of 11 the diagonal is -5 and 6, so the rounding loses nothing.
    const std::vector<DistanceCase> cases = {
        {"horizontal", d, 0},
        {"vertical", 0, -d},
        {"diagonal (Manhattan length)", -(d / 2), d - d / 2},
    };
    const QPointF start(200, 150);
    for (const DistanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one view, so the records of the last one have to go.
        m_band->log.clear();
        press(start);
        move(start + QPointF(c.dx, c.dy));
        EXPECT_FALSE(m_view->isRubberBanding());
        EXPECT_TRUE(m_band->log.empty());

        // One pixel more along the same way starts the band.
        const QPointF further = start + QPointF(c.dx + (c.dx < 0 ? -1 : c.dx > 0 ? 1 : 0),
                                            c.dy + (c.dy < 0 ? -1 : c.dy > 0 ? 1 : 0));
        move(further);
        EXPECT_TRUE(m_view->isRubberBanding());
        ASSERT_FALSE(m_band->log.empty());
        EXPECT_EQ(m_band->log.front(), "begin");
        EXPECT_EQ(m_band->beginPress, m_view->mapToSceneF(start));
        EXPECT_EQ(m_band->beginCurrent, m_view->mapToSceneF(further));
        release(further);
        EXPECT_FALSE(m_view->isRubberBanding());
    }
}

TEST_F(RubberBandTest, PressPositionIsRoundedToWholePixels)
{
    // Both ends are rounded, not cut off: 100.6 becomes 101 and 80.4 becomes 80, while the moving
    // end becomes (160, 121).
    press(QPointF(100.6, 80.4));
    move(QPointF(160.2, 120.7));
    ASSERT_TRUE(m_view->isRubberBanding());
    EXPECT_EQ(m_band->beginPress, m_view->mapToSceneF(QPointF(101, 80)));
    EXPECT_EQ(m_band->beginCurrent, m_view->mapToSceneF(QPointF(160, 121)));
    EXPECT_EQ(m_view->rubberBandRect(), QRect(QPoint(101, 80), QPoint(160, 121)));
    release(QPointF(160.2, 120.7));
}

struct RefusedCase
{
    const char *name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers mods;
    bool onItem;
    bool processRubberBand;
};

TEST_F(RubberBandTest, NoBandForShiftAnItemOtherButtonsOrWhenSwitchedOff)
{
    const std::vector<RefusedCase> cases = {
        {"Shift held", Qt::LeftButton, Qt::ShiftModifier, false, true},
        {"press on an item", Qt::LeftButton, Qt::NoModifier, true, true},
        {"press one pixel beside an item", Qt::LeftButton, Qt::NoModifier, false, true},
        {"right button", Qt::RightButton, Qt::NoModifier, false, true},
        {"middle button", Qt::MiddleButton, Qt::NoModifier, false, true},
        {"switched off", Qt::LeftButton, Qt::NoModifier, false, false},
    };
    // The press square reaches one pixel to the right of the press point.
    Box *beside = addBox(QRect(401, 300, 20, 20));
    Box *box = addBox(QRect(200, 200, 40, 40));
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_band->log.clear();
        box->presses = 0;
        beside->presses = 0;
        m_view->setShouldProcessRubberBand(c.processRubberBand);
        // The case name decides the position: only a name containing "beside" presses next to the
        // second box, so renaming that case would move its press.
        const QPointF start = c.onItem ? QPointF(220, 220)
            : QString(c.name).contains("beside") ? QPointF(400, 310) : QPointF(100, 100);
        press(start, c.button, c.mods);
        move(start + QPointF(60, 60), c.mods);
        // The move of 60 px each way was meant to be far more than the drag distance, so it is the
        // case's condition that holds the band back.
        EXPECT_FALSE(m_view->isRubberBanding());
        EXPECT_TRUE(m_band->log.empty());
        if (c.onItem) {
            // The press went to the item as usual.
            EXPECT_EQ(box->presses, 1);
            EXPECT_TRUE(box->isSelected());
        }
        release(start + QPointF(60, 60), c.mods);
        EXPECT_TRUE(m_band->log.empty());
        // The press on the item selects it, and that must not carry over to the next case.
        m_scene->clearSelection();
    }
    // The last case left the band switched off.
    m_view->setShouldProcessRubberBand(true);

    // A press just clear of the square starts a band.
    press(QPointF(400, 340));
    move(QPointF(460, 380));
    EXPECT_TRUE(m_view->isRubberBanding());
    release(QPointF(460, 380));
}

TEST_F(RubberBandTest, SelectsWhatTheBandTouchesAndDropsWhatItLeaves)
{
    Box *a = addBox(QRect(150, 150, 20, 20));
    Box *b = addBox(QRect(250, 150, 20, 20));
    Box *outside = addBox(QRect(500, 300, 20, 20));

    // The band from 100 to 300 covers both boxes at 150 and 250, but not the one at 500.
    press(QPointF(100, 100));
    move(QPointF(300, 200));
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(outside->isSelected());
    EXPECT_EQ(m_band->lastTurn, (QSet<QGraphicsItem *> {a, b}));
    EXPECT_EQ(m_view->rubberBandRect(), QRect(QPoint(100, 100), QPoint(300, 200)));
    EXPECT_EQ(m_view->rubberBandSceneRect(),
        QRectF(m_view->mapToSceneF(QPointF(100, 100)), m_view->mapToSceneF(QPointF(300, 200))));

    // An item selected by other means outside the band is dropped on the next step.
    outside->setSelected(true);
    // Pulled back to 200, the band no longer reaches the box at 250.
    move(QPointF(200, 200));
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_FALSE(outside->isSelected());
    // Only items not yet selected make up a turn.
    EXPECT_TRUE(m_band->lastTurn.isEmpty());

    // The band may be dragged to the other side of its start.
    move(QPointF(40, 40));
    // The rectangle stays normalized, with the smaller coordinates first, although the cursor is
    // now up and left of the start.
    EXPECT_EQ(m_view->rubberBandRect(), QRect(QPoint(40, 40), QPoint(100, 100)));
    EXPECT_FALSE(a->isSelected());
    release(QPointF(40, 40));
    EXPECT_FALSE(a->isSelected());
}

TEST_F(RubberBandTest, CallbacksArriveInGestureOrder)
{
    Box *a = addBox(QRect(150, 150, 20, 20));
    press(QPointF(100, 100));
    move(QPointF(200, 200));
    move(QPointF(210, 210));
    // The begin callback comes once. The second move selects nothing new, yet it still announces
    // an empty turn before the selecting callback.
    const std::vector<std::string> expected
        = {"begin", "turn", "selecting", "turn", "selecting"};
    EXPECT_EQ(m_band->log, expected);
    // The turn is announced before the selection changes, and the selecting callback
    // sees them made.
    EXPECT_FALSE(m_band->turnItemsAlreadySelected);
    EXPECT_EQ(m_band->selectedAtSelecting, QList<QGraphicsItem *> {a});
    EXPECT_EQ(m_band->selectingBand, m_view->rubberBandSceneRect());
    EXPECT_EQ(m_band->selectingCursor, m_view->mapToSceneF(QPointF(210, 210)));

    // Kept from before the release, which happens at another point: the end callback must report
    // the band as the last move left it, with the release position given separately.
    const QRectF band = m_view->rubberBandSceneRect();
    release(QPointF(212.4, 209.6));
    ASSERT_EQ(m_band->log.size(), 6u);
    EXPECT_EQ(m_band->log.back(), "end");
    // The view still counts as banding inside the end callback and stops only after it.
    EXPECT_TRUE(m_band->bandingAtEnd);
    EXPECT_FALSE(m_view->isRubberBanding());
    EXPECT_EQ(m_band->endBand, band);
    EXPECT_EQ(m_band->endRelease, m_view->mapToSceneF(QPointF(212, 210)));
    EXPECT_TRUE(m_band->endInitial.isEmpty());
    EXPECT_EQ(m_band->endLastToggled, nullptr);

    // A move after the release is no band at all.
    move(QPointF(300, 300));
    EXPECT_EQ(m_band->log.size(), 6u);
}

TEST_F(RubberBandTest, ItemSelectionCanBeSwitchedOff)
{
    Box *a = addBox(QRect(150, 150, 20, 20));
    // The band still shows and reports its steps, but no turn is announced because no item is
    // selected.
    m_view->setShouldProcessRubberBandItemSelect(false);
    press(QPointF(100, 100));
    move(QPointF(200, 200));
    EXPECT_TRUE(m_view->isRubberBanding());
    EXPECT_FALSE(a->isSelected());
    const std::vector<std::string> expected = {"begin", "selecting"};
    EXPECT_EQ(m_band->log, expected);
    release(QPointF(200, 200));
}

TEST_F(RubberBandTest, ControlTogglesAgainstTheInitialSelection)
{
    // With Control, the band inverts the state an item had at the start: this one goes off, the
    // two unselected ones go on, and the one outside keeps its selection.
    Box *wasSelected = addBox(QRect(150, 150, 20, 20), true);
    Box *first = addBox(QRect(200, 150, 20, 20));
    Box *second = addBox(QRect(250, 150, 20, 20));
    Box *untouched = addBox(QRect(500, 300, 20, 20), true);
    // Descending stacking order puts `first` before `second`.
    first->setZValue(1);

    HeldControl control;
    ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);
    // The modifier is passed in the event as well as held on the keyboard, so both sources agree.
    press(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    move(QPointF(300, 200), Qt::ControlModifier);
    EXPECT_FALSE(wasSelected->isSelected());
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_TRUE(untouched->isSelected());
    // An item that is switched off does not belong to a turn.
    EXPECT_EQ(m_band->lastTurn, (QSet<QGraphicsItem *> {first, second}));

    // Leaving an item gives it back its state from the start of the band.
    move(QPointF(190, 200), Qt::ControlModifier);
    // The band now ends at x 190 and still covers the box at 150, so that one stays off; the boxes
    // at 200 and 250 return to their unselected state.
    EXPECT_FALSE(wasSelected->isSelected());
    EXPECT_FALSE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    // The band from 90 to 100 touches no box, so the first one is selected again as it was at the
    // start.
    move(QPointF(90, 90), Qt::ControlModifier);
    EXPECT_TRUE(wasSelected->isSelected());

    move(QPointF(300, 200), Qt::ControlModifier);
    release(QPointF(300, 200), Qt::ControlModifier);
    // The set holds the selection from the time of the press, whatever the toggling did since.
    EXPECT_EQ(m_band->endInitial, (QSet<QGraphicsItem *> {wasSelected, untouched}));
    // The same move also toggles `wasSelected` off, but the item reported is the last one switched
    // on.
    EXPECT_EQ(m_band->endLastToggled, second);
}

TEST_F(RubberBandTest, FilteredItemsAreNeverTouched)
{
    Box *kept = addBox(QRect(150, 150, 20, 20), true);
    Box *ignored = addBox(QRect(200, 150, 20, 20));
    Box *keptOutside = addBox(QRect(500, 300, 20, 20));
    Box *dropped = addBox(QRect(550, 300, 20, 20));
    Box *taken = addBox(QRect(250, 150, 20, 20));
    // The filter refers to the local pointers of this test, so the gestures must be over before it
    // returns.
    m_band->filter = [&](QGraphicsItem *item) {
        return item != kept && item != ignored && item != keptOutside;
    };

    {
        HeldControl control;
        press(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
        move(QPointF(300, 200), Qt::ControlModifier);
        // Without the filter, Control would have switched this selected box off.
        EXPECT_TRUE(kept->isSelected());
        EXPECT_FALSE(ignored->isSelected());
        EXPECT_TRUE(taken->isSelected());
        EXPECT_EQ(m_band->lastTurn, QSet<QGraphicsItem *> {taken});
        release(QPointF(300, 200), Qt::ControlModifier);
    }
    ASSERT_FALSE(QGuiApplication::keyboardModifiers() & Qt::ControlModifier);

    // Without Control, a selected item outside the band is dropped unless the filter spares it.
    press(QPointF(100, 100));
    move(QPointF(300, 200));
    // Selected while the band is already there, so that only the next step can drop them.
    keptOutside->setSelected(true);
    dropped->setSelected(true);
    // One pixel more is enough to make the view go through the selection again.
    move(QPointF(301, 200));
    EXPECT_TRUE(keptOutside->isSelected());
    EXPECT_FALSE(dropped->isSelected());
    EXPECT_FALSE(ignored->isSelected());
    EXPECT_TRUE(taken->isSelected());
    release(QPointF(301, 200));
}

TEST_F(RubberBandTest, ScrollingAndZoomingKeepTheStartOnItsTickAndReselect)
{
    // The scene must be wider than the viewport for a horizontal scroll.
    m_view->setScaleX(2);
    m_view->horizontalScrollBar()->setValue(1000);
    // A scroll bar cuts values to its range, and a shorter range would spoil the numbers below.
    ASSERT_EQ(m_view->horizontalScrollBar()->value(), 1000);

    // Lies just right of the band's end at 300. After scrolling by 50 px it covers 270 to 289 and
    // is inside.
    Box *entering = addBox(QRect(320, 150, 20, 20));
    press(QPointF(100, 100));
    // The tick under the press, taken before anything moves, is the reference for the checks after
    // the scroll and the zoom.
    const double pressTick = m_view->getTickForPaintX(100);
    move(QPointF(300, 200));
    ASSERT_TRUE(m_view->isRubberBanding());
    EXPECT_FALSE(entering->isSelected());
    // Leaves only the callbacks that the scroll itself causes.
    m_band->log.clear();

    // Content moves 50 px to the left without a mouse move.
    m_view->horizontalOverlayBar()->setValue(1050);
    ASSERT_EQ(m_view->horizontalScrollBar()->value(), 1050);
    // Only the start moves with the content, from 100 to 50; the other end stays at 300.
    EXPECT_EQ(m_view->rubberBandRect(), QRect(QPoint(50, 100), QPoint(300, 200)));
    EXPECT_NEAR(m_view->getTickForPaintX(50), pressTick, 1e-6);
    EXPECT_TRUE(entering->isSelected());
    const std::vector<std::string> expected = {"turn", "selecting"};
    EXPECT_EQ(m_band->log, expected);

    // Zooming out moves the start with its tick as well.
    m_view->setScaleX(1);
    const int startX = int(std::round(m_view->getPaintXForTick(pressTick)));
    // After the zoom the start may lie on either side of 300, and the left edge is the smaller of
    // the two.
    EXPECT_EQ(m_view->rubberBandRect().left(), std::min(startX, 300));
    // The rectangle has whole pixels, so its edge may miss the exact tick by up to the ticks of
    // one pixel.
    EXPECT_NEAR(m_view->getTickForPaintX(m_view->rubberBandRect().left()), pressTick,
        m_view->getTickForPaintX(1) - m_view->getTickForPaintX(0));
    release(QPointF(300, 200));
}

TEST_F(RubberBandTest, DeletedItemsLeaveTheInitialSetAndTheLastToggled)
{
    auto *survivor = addBox(QRect(500, 300, 20, 20), true);
    // This box belongs to the initial selection, and the next one becomes the last toggled, so
    // deleting both covers each place where the view remembers an item.
    QPointer<Box> doomed = addBox(QRect(520, 300, 20, 20), true);
    QPointer<Box> toggled = addBox(QRect(150, 150, 20, 20));

    HeldControl control;
    press(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    move(QPointF(300, 200), Qt::ControlModifier);
    ASSERT_TRUE(toggled->isSelected());
    // Deleted in the middle of the gesture: the view must forget both items before the end
    // callback hands them out.
    delete doomed.data();
    delete toggled.data();
    release(QPointF(300, 200), Qt::ControlModifier);
    EXPECT_EQ(m_band->endInitial, QSet<QGraphicsItem *> {survivor});
    EXPECT_EQ(m_band->endLastToggled, nullptr);
}

TEST_F(RubberBandTest, AnotherButtonDuringTheBandKeepsItsStartAndToggles)
{
    Box *toggled = addBox(QRect(150, 150, 20, 20));
    HeldControl control;
    press(QPointF(100, 100), Qt::LeftButton, Qt::ControlModifier);
    move(QPointF(300, 200), Qt::ControlModifier);
    ASSERT_TRUE(toggled->isSelected());

    // A right press far from the start while the left button still drags the band.
    send(QEvent::MouseButtonPress, QPointF(420, 300), Qt::RightButton,
        Qt::LeftButton | Qt::RightButton, Qt::ControlModifier);
    // The right press was sent directly and not through press(), so m_button is still the left
    // button for the release below.
    setCursor(QPointF(310, 210));
    send(QEvent::MouseMove, QPointF(310, 210), Qt::NoButton, Qt::LeftButton | Qt::RightButton,
        Qt::ControlModifier);
    EXPECT_TRUE(m_view->isRubberBanding());
    // The band still starts at (100, 100) and not at the second press.
    EXPECT_EQ(m_view->rubberBandRect(), QRect(QPoint(100, 100), QPoint(310, 210)));
    // If the second press had taken the initial selection anew, this box would have counted as
    // selected and would now be toggled off.
    EXPECT_TRUE(toggled->isSelected());

    release(QPointF(310, 210), Qt::ControlModifier);
    EXPECT_EQ(m_band->endLastToggled, toggled);
}

TEST_F(RubberBandTest, SelectionOutsideTheBandIsDroppedWhenTheBandShows)
{
    // Selected before the press and far outside the band: without Control, an earlier selection
    // does not survive the band.
    Box *before = addBox(QRect(500, 300, 20, 20), true);
    Box *inside = addBox(QRect(150, 150, 20, 20));
    press(QPointF(100, 100));
    move(QPointF(200, 200));
    EXPECT_FALSE(before->isSelected());
    EXPECT_TRUE(inside->isSelected());
    release(QPointF(200, 200));
}

TEST_F(RubberBandTest, SceneWithholdsMouseEventsFromItemsDuringTheBand)
{
    // The band ends at x 300, so this box is never inside it, and the point (420, 170) used below
    // lies on it.
    Box *box = addBox(QRect(400, 150, 40, 40));
    press(QPointF(100, 100));
    move(QPointF(300, 200));
    ASSERT_TRUE(m_view->isRubberBanding());

    // A second button and a double click over the item during the band reach nothing.
    send(QEvent::MouseButtonPress, QPointF(420, 170), Qt::RightButton,
        Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    send(QEvent::MouseButtonDblClick, QPointF(420, 170), Qt::RightButton,
        Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
    EXPECT_EQ(box->presses, 0);
    EXPECT_EQ(box->doubleClicks, 0);
    EXPECT_TRUE(m_view->isRubberBanding());
    release(QPointF(300, 200));
    EXPECT_FALSE(m_view->isRubberBanding());

    // Once the band is over, the item gets them again.
    send(QEvent::MouseButtonPress, QPointF(420, 170), Qt::RightButton, Qt::RightButton,
        Qt::NoModifier);
    EXPECT_EQ(box->presses, 1);
    // Completes the press, so that the box does not keep hold of the mouse.
    send(QEvent::MouseButtonRelease, QPointF(420, 170), Qt::RightButton, Qt::NoButton,
        Qt::NoModifier);
}

} // namespace
