// The header column: one header per track in project order above the add row, the empty
// track below the selection (Ctrl+T), the context menu's new track, the middle-button drag
// and the insertion line of a header drag.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDragMoveEvent>
#include <QFrame>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Project/Track/EmptyTrack.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackAddHeader.h"
#include "Feature/Create/Assemble/Track/Head/Headers/TrackBaseHeader.h"
#include "Feature/Create/Assemble/Track/Head/TrackHeadArea.h"
#include "Feature/Create/UndoStack/Arrangement/ArrangementFixture.h"
#include "Feature/Create/UndoStack/TrackCommands.h"
#include "support/QtWaiters.h"

namespace {

using arrangement_test::ArrangementFixture;

class TrackHeadAreaTest : public ArrangementFixture
{
protected:
    void SetUp() override
    {
        ArrangementFixture::SetUp();
        // A fourth track, so that a selection can lie in the middle.
        Project::instance()->addTrack(singTrack(QStringLiteral("u")));
        view->loadProject();
        column = view->thWidget();
    }

    // The tracks the column's layout shows, top to bottom, "+" for the add row and "-" for
    // the insertion line.
    std::string rows() const
    {
        QStringList texts;
        QLayout *layout = column->layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget *widget = layout->itemAt(i)->widget();
            if (auto *header = qobject_cast<TrackBaseHeader *>(widget))
                texts.append(std::dynamic_pointer_cast<EmptyTrack>(header->track())
                        ? QStringLiteral("()")
                        : header->track()->rawName());
            else if (widget == column->addHeader())
                texts.append(QStringLiteral("+"));
            else if (qobject_cast<QFrame *>(widget))
                texts.append(QStringLiteral("-"));
        }
        return texts.join(' ').toStdString();
    }

    TrackHeadArea *column = nullptr;
};

TEST_F(TrackHeadAreaTest, HeadersFollowTheTracksAboveTheAddRow)
{
    EXPECT_EQ(rows(), "s a t u +");
    EXPECT_EQ(column->sizeHint(), QSize(88, 5 * 88));
    EXPECT_EQ(column->width(), 88);

    RIRUndoStack::instance()->push(new TrackDeleteCommand(state.get(), t));
    flushDeletes();
    EXPECT_EQ(rows(), "s a u +");
    EXPECT_EQ(column->getHeaderFor(t), nullptr);
    EXPECT_EQ(column->headers().size(), 3);
    RIRUndoStack::instance()->undo();
    EXPECT_EQ(rows(), "s a t u +");
    ASSERT_NE(column->getHeaderFor(t), nullptr);
    EXPECT_EQ(column->getHeaderFor(t)->trackID(), 2);
}

// Ctrl+T puts an empty track below the last selected one (at the end without a selection)
// and selects it alone; one undo takes both back.
TEST_F(TrackHeadAreaTest, CtrlTInsertsAnEmptyTrackBelowTheSelection)
{
    struct Case
    {
        QList<int> selected;
        int inserted;
        std::string rows;
    };
    const Case cases[] = {
        {{1, 3}, 4, "s a t u () +"},
        {{0}, 1, "s () a t u +"},
        {{}, 4, "s a t u () +"},
    };
    view->activateWindow();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.inserted);
        RIRUndoStack::instance()->clear();
        state->setSelectedTrackIDs(c.selected);
        const QByteArray before = record();
        QTest::keyClick(view.get(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_EQ(Project::instance()->trackCount(), 5);
        EXPECT_TRUE(
            std::dynamic_pointer_cast<EmptyTrack>(Project::instance()->getTrackAt(c.inserted)));
        EXPECT_EQ(state->selectedTrackIDs(), QList<int> {c.inserted});
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(RIRUndoStack::instance()->count(), 1);

        RIRUndoStack::instance()->undo();
        flushDeletes();
        EXPECT_EQ(record(), before);
        EXPECT_EQ(state->selectedTrackIDs(), c.selected);
        EXPECT_EQ(rows(), "s a t u +");
    }
}

// The menu's new track goes to the end even with tracks in the middle selected.
TEST_F(TrackHeadAreaTest, TheMenusNewTrackAppendsAtTheEnd)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    state->setSelectedTrackIDs(QList<int> {1, 2});
    bool triggered = false;
    QTimer::singleShot(0, [&triggered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("新建空轨道")) {
                triggered = true;
                action->trigger();
            }
        }
        menu->close();
    });
    const QPoint below(10, column->height() - 5);
    QTest::mouseClick(column, Qt::RightButton, Qt::NoModifier, below);
    ASSERT_TRUE(triggered);
    ASSERT_EQ(Project::instance()->trackCount(), 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<EmptyTrack>(Project::instance()->getTrackAt(4)));
    EXPECT_EQ(rows(), "s a t u () +");
}

// A middle press and release without a move only announces the drag's possible start; a
// move beyond the drag distance scrolls by the pointer's travel.
TEST_F(TrackHeadAreaTest, AMiddleDragScrollsOnlyOnceItMoves)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QSignalSpy begin(column, &TrackHeadArea::middleDragTendToBegin);
    QSignalSpy move(column, &TrackHeadArea::middleDragMove);
    QSignalSpy end(column, &TrackHeadArea::middleDragEnd);
    const QPoint p(40, 100);
    QTest::mousePress(column, Qt::MiddleButton, Qt::NoModifier, p);
    QTest::mouseRelease(column, Qt::MiddleButton, Qt::NoModifier, p);
    EXPECT_EQ(begin.size(), 1);
    EXPECT_EQ(move.size(), 0);
    EXPECT_EQ(end.size(), 0);

    const int far = QApplication::startDragDistance() + 20;
    QTest::mousePress(column, Qt::MiddleButton, Qt::NoModifier, p);
    QMouseEvent moved(QEvent::MouseMove, QPointF(p + QPoint(0, far)),
        QPointF(column->mapToGlobal(p + QPoint(0, far))), Qt::NoButton, Qt::MiddleButton,
        Qt::NoModifier);
    QApplication::sendEvent(column, &moved);
    ASSERT_EQ(move.size(), 1);
    EXPECT_EQ(move.at(0).at(0).toInt(), far);
    QTest::mouseRelease(column, Qt::MiddleButton, Qt::NoModifier, p + QPoint(0, far));
    EXPECT_EQ(end.size(), 1);
}

// Headers cover the column, so a middle drag mostly starts on one: the header leaves the
// drag to the column, through the window's own pointer grab.
TEST_F(TrackHeadAreaTest, AMiddleDragFromAHeaderScrollsToo)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    state->setSelectedTrackIDs(QList<int> {1});
    QSignalSpy move(column, &TrackHeadArea::middleDragMove);
    QSignalSpy end(column, &TrackHeadArea::middleDragEnd);
    QWindow *window = view->window()->windowHandle();
    const QPoint p = window->mapFromGlobal(column->getHeaderFor(t)->mapToGlobal(QPoint(40, 40)));
    const int far = QApplication::startDragDistance() + 20;
    QTest::mousePress(window, Qt::MiddleButton, Qt::NoModifier, p);
    QTest::mouseMove(window, p + QPoint(0, far));
    QTest::mouseRelease(window, Qt::MiddleButton, Qt::NoModifier, p + QPoint(0, far));
    ASSERT_EQ(move.size(), 1);
    EXPECT_EQ(move.at(0).at(0).toInt(), far);
    EXPECT_EQ(end.size(), 1);
    EXPECT_EQ(state->selectedTrackIDs(), QList<int> {1});
}

// A header drag over the column: a point anywhere on a header, its visible inline buttons
// included, is that header's row; the add row and below are the end of the list.
TEST_F(TrackHeadAreaTest, ADragOverTheColumnFindsTheRowUnderThePoint)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The dragged header was hovered when its drag began.
    column->getHeaderFor(t)->updateMouseHovering(true);
    const int row = column->getHeaderFor(t)->height();
    const struct
    {
        QPoint point;
        int index;
    } cases[] = {
        {{40, 2 * row + 3}, 2},
        {{40, 3 * row - 3}, 2},
        {{60, 2 * row + 30}, 2}, // the inline solo button
        {{40, 4 * row + 40}, 4}, // the add row
        {{40, 6 * row}, 4},
    };
    std::unique_ptr<QMimeData> data(TrackViewState::createTrackIndexesMimeData({0}));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.point.y());
        state->setThDropIndicatorIndex(-1);
        QDragMoveEvent move(
            c.point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // Straight to the column's handler: QApplication::notify follows a running drag,
        // which a hand-built event lacks.
        static_cast<QObject *>(column)->event(&move);
        EXPECT_EQ(column->dropIndicatorIndex(), c.index);
    }
}

// A click on a header's mute flag or inline buttons leaves the action focus where it was and
// the column without keyboard focus; elsewhere on a header it takes the track area.
TEST_F(TrackHeadAreaTest, FlagAndButtonClicksKeepTheActionFocus)
{
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    TrackBaseHeader *header = column->getHeaderFor(t);
    QWindow *window = view->window()->windowHandle();
    const struct
    {
        QPoint point;
        bool takesFocus;
    } cases[] = {{{5, 5}, false}, {{60, 30}, false}, {{40, 40}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.point.x());
        ActionFocus::instance()->grabFocus(ActionFocus::Pattern);
        view->setFocus();
        const QPoint global = header->mapToGlobal(c.point);
        // The column asks the cursor where the click went.
        QCursor::setPos(global);
        header->updateMouseHovering(true);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(global));
        if (c.takesFocus) {
            EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Track);
        } else {
            EXPECT_EQ(ActionFocus::instance()->currentFocus(), ActionFocus::Pattern);
            EXPECT_TRUE(qovtest::waitUntil([&] { return !column->hasFocus(); }));
        }
    }
}

// The insertion line sits above the header of its index; the track count puts it above
// the add row.
TEST_F(TrackHeadAreaTest, TheInsertionLineSitsAtItsIndex)
{
    state->setThDropIndicatorIndex(1);
    EXPECT_EQ(rows(), "s - a t u +");
    state->setThDropIndicatorIndex(4);
    EXPECT_EQ(rows(), "s a t u - +");
    state->setThDropIndicatorIndex(-1);
    EXPECT_EQ(rows(), "s a t u +");
}

} // namespace
