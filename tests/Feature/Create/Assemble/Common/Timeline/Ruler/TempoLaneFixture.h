#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWindow>

#include <algorithm>

#include "../TimelineTestFixture.h"
#include "../ViewFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Base/UIKit/LineEdit/FloatLineEdit.h"
#include "Base/UIKit/Menu/CommonMenu.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerGlobalState.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerTempoWidget.h"
#include "Feature/Create/Assemble/Common/Timeline/Ruler/TimelineRulerWidget.h"
#include "Feature/Create/UndoStack/RIRUndoStack.h"
#include "Feature/Create/UndoStack/TempoMapText.h"

// A ruler's tempo lane over the view fixture's 120 bpm 4/4 project, wired as in the studio,
// with the project's start at the lane's left edge (30 ticks a pixel). Pointer input goes
// through the view's window, so the lane and the ruler get it as they would from the user.
class TempoLaneFixture : public ViewFixture
{
protected:
    static void SetUpTestSuite() { timeline_test::wireGlobalStateAsInStudio(); }

    void SetUp() override
    {
        ViewFixture::SetUp();
        RIRUndoStack::instance()->clear();
        global()->clearSelectedTempo();
        m_savedCaret = global()->caretTick();
        m_lane = m_view->tlWidget()->tempoWidget();
        ASSERT_NE(m_lane, nullptr);
        m_view->alignTickToX(0, 0);
        ASSERT_NEAR(x(1920), 64, 1);
    }

    void TearDown() override
    {
        closePopups();
        if (FloatLineEdit *editor = m_lane->bpmEditor())
            delete editor;
        gs()->discardTempoDragPreview();
        ActionFocus::instance()->grabFocus(ActionFocus::None);
        global()->clearSelectedTempo();
        if (global()->isUserTempoEditOpen())
            global()->endUserTempoEdit();
        RIRUndoStack::instance()->clear();
        global()->setCaret(0, m_savedCaret);
        ViewFixture::TearDown();
    }

    static TimelineGlobalState *global() { return TimelineGlobalState::instance(); }
    static TimelineRulerPrivate::TimelineRulerGlobalState *gs()
    {
        return TimelineRulerPrivate::TimelineRulerGlobalState::instance();
    }
    static Project *project() { return Project::instance(); }
    static RIRUndoStack *undo() { return RIRUndoStack::instance(); }

    static void setTempos(std::initializer_list<TempoInfo> points)
    {
        project()->setTempoInfo(tempoInfos(points));
        Q_EMIT global()->tempoChanged();
    }

    static QSet<int> selection() { return global()->selectedTempoIndex(project()); }
    static void select(const QSet<int> &indexes)
    {
        global()->setSelectedTempoIndex(indexes, project());
    }

    // Lane x of a global tick.
    double x(double tick) const
    {
        return m_view->getPaintXForTick(m_scene->globalTickToScene(tick));
    }

    // A point well inside marker index's label, and one on the empty strip below the labels.
    QPoint labelPoint(int index) const
    {
        return (m_lane->getTempoLabelRect(index, false).topLeft() + QPointF(3, 3)).toPoint();
    }
    QPoint emptyPoint(double tick) const { return QPoint(int(x(tick)) + 2, 22); }

    QPoint toWindow(QPoint lanePos) const
    {
        return m_view->windowHandle()->mapFromGlobal(m_lane->mapToGlobal(lanePos));
    }
    void press(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(m_view->windowHandle(), b, m, toWindow(pos));
    }
    void release(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(m_view->windowHandle(), b, m, toWindow(pos));
    }
    void move(QPoint pos) { QTest::mouseMove(m_view->windowHandle(), toWindow(pos)); }
    void click(QPoint pos, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        press(pos, b, m);
        release(pos, b, m);
    }
    // Press, pass the start-drag distance to the right, then go dx pixels from there.
    void drag(QPoint from, int dx)
    {
        press(from);
        const QPoint started = from + QPoint(QApplication::startDragDistance() + 2, 0);
        move(started);
        move(started + QPoint(dx, 0));
        release(started + QPoint(dx, 0));
    }

    static void closePopups()
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCoreApplication::processEvents();
    }

    // (text, enabled) of a menu's entries.
    static QList<std::pair<QString, bool>> entries(const QMenu *menu)
    {
        QList<std::pair<QString, bool>> list;
        for (const QAction *action : menu->actions())
            list.append({action->text(), action->isEnabled()});
        return list;
    }

    TimelineRulerTempoWidget *m_lane = nullptr;
    int m_savedCaret = 0;
};
