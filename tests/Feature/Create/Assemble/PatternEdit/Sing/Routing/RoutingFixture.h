#pragma once

#include <QApplication>
#include <QGraphicsItem>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>

#include "../PianoRollFixture.h"
#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"

// A shown, active piano roll over a live project: one sing pattern at global tick 1920 with
// notes (scene ticks) 0..480 pitch 60, 480..960 pitch 61, 960..1440 pitch 62, 1440..1920
// pitch 64, 1920..2400 pitch 66 and 3000..3450 pitch 67; the action focus on notes. The
// undo stack is emptied before and after each test; a failed logging assertion fails it.
class RoutingFixture : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        QList<SVSTestSupport::NoteSpec> specs;
        const int pitches[] = {60, 61, 62, 64, 66};
        for (int i = 0; i < 5; ++i) {
            SVSTestSupport::NoteSpec note = SVSTestSupport::span(480 * i, 480);
            note.pitch = pitches[i];
            specs.append(note);
        }
        SVSTestSupport::NoteSpec last = SVSTestSupport::span(3000, 450);
        last.pitch = 67;
        specs.append(last);
        return specs;
    }
    QSize viewSize() const override { return {1000, 700}; }
    // Showing and activating the window below runs the posted events.
    bool settlesAfterPattern() const override { return false; }

    void SetUp() override
    {
        PianoRollTestFixture::SetUp();
        m_scene = m_view->scene();
        ASSERT_NE(m_scene, nullptr);
        m_view->show();
        m_view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_view.get()));
        m_view->setFocus();
        ActionFocus::instance()->grabFocus(ActionFocus::Note);
    }

    void TearDown() override
    {
        closePopup();
        PianoRollTestFixture::TearDown();
    }

    void releaseBeforeEditor() override
    {
        if (m_group)
            SVSManager::instance()->removeGroup(pattern());
        ActionFocus::instance()->grabFocus(ActionFocus::None);
    }

    QWidget *viewport() { return m_view->viewport(); }
    RIRUndoStack *undo() { return RIRUndoStack::instance(); }

    // The viewport point in the middle of the pitch row at a scene tick. The view delivers
    // pointer events at any viewport point, also one it does not show at the moment.
    QPoint at(int sceneTick, int pitch)
    {
        const RIRPianoScaleYAxisCalculator *calcY = m_view->scaleCalcY();
        return m_view->mapFromScene(QPointF(
            m_scene->getPaintXForTick(sceneTick), calcY->getPaintYForSemitone(pitch + 0.5)));
    }
    // The snapped scene tick of a viewport point, as a click there snaps it.
    int snappedTickAt(const QPoint &point)
    {
        return m_scene->getCellConsideredTickForPaintX(
            m_view->mapToScene(point).x(), CellMode::Round);
    }

    void select(const QList<int> &indexes)
    {
        m_scene->clearSelection();
        for (int i : indexes)
            item(i)->setSelected(true);
        m_state->updateHorizontalSelectionFromSelectedNotes();
        // As a click or a band leaves it: the caret at the selection's start.
        m_state->askCaretChange(
            m_state->currTrackIndex(), int(m_state->horizontalSelectionRange().first), false);
    }
    // Indexes of the selected notes, ascending.
    QList<int> selected()
    {
        QList<int> indexes;
        for (int i = 0; i < pattern()->noteCount(); ++i) {
            if (item(i) && item(i)->isSelected())
                indexes.append(i);
        }
        return indexes;
    }
    QList<int> selectedPitches()
    {
        QList<int> pitches;
        for (int i : selected())
            pitches.append(pattern()->getNoteAt(i)->pitch());
        return pitches;
    }

    static QMenu *popup() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }
    static void closePopup()
    {
        while (QWidget *open = QApplication::activePopupWidget())
            open->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The entries of a menu: captions, "-" for separators, "[sub]" for sub-menus.
    static QStringList entries(QMenu *menu)
    {
        QStringList texts;
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                texts.append(QStringLiteral("-"));
            else if (action->menu())
                texts.append(QStringLiteral("[sub]"));
            else
                texts.append(action->text());
        }
        return texts;
    }
    static QAction *entry(QMenu *menu, const QString &text)
    {
        const QList<QAction *> actions = menu->actions();
        const auto it = std::find_if(actions.begin(), actions.end(),
            [&](QAction *action) { return action->text() == text; });
        return it == actions.end() ? nullptr : *it;
    }

    SVSGroup *makeGroup()
    {
        m_group = SVSManager::instance()->addGroup(track(), pattern());
        m_group->resetNotes();
        return m_group;
    }

    SVSTestSupport::FakeSingSegmentBackend m_backend;
    SingPatternEditGraphicsScene *m_scene = nullptr;
    SVSGroup *m_group = nullptr;
};

// The routing fixture on grid steps of 120 ticks with the pattern's start at the left edge,
// nothing selected and the undo stack empty; the project's values come back afterwards.
class Grid120RoutingFixture : public RoutingFixture
{
protected:
    bool restoresProjectValues() const override { return true; }

    void SetUp() override
    {
        RoutingFixture::SetUp();
        useGrid120();
        ASSERT_EQ(m_state->scaleCalcX()->cellSpacing(), 120);
        m_scene->clearSelection();
        undo()->clear();
    }
};
