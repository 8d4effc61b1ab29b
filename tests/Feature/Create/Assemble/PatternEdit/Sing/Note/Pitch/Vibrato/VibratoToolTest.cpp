/*
 * Mouse events at viewport positions drive the pitch vibrato tool, and the checks read the outcome
 * back from the notes, the tool's opState and raycastTarget, the undo stack and painted pixels.
 * Tests that drag a handle first select note 3 to get its edit item, take a snapshot and the undo
 * count, and only then move, press, move and release. An opState of 0 means that no gesture is
 * open. Selecting is expected to leave the undo count alone, while a finished edit adds exactly
 * one step.
 */
#include "../PitchFixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

#include "Base/Core/ActionFocus/ActionFocus.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Note/Pitch/NotePitchVibratoTool.h"
#include "Feature/SystemMenu/SystemMenuCenter.h"

// The vibrato tool driven through the viewport: note 3 (la 64, 1440..1920) carries the
// default vibrato; notes 0..2 have none.
class VibratoToolTest : public PitchFixture
{
protected:
    // The base SetUp goes first because the state and the view come from it. Pending events run
    // after the tool change, and the vibrato items are refreshed last so that a test starts with
    // bands matching the notes.
    void SetUp() override
    {
        PitchFixture::SetUp();
        m_state->setPitchModeTool(PianoTools::PIT_Vibrato);
        QCoreApplication::processEvents();
        tool()->updateVibratoItems();
    }

    NotePitchVibratoTool *tool() { return layer()->vibratoTool(); }
    std::shared_ptr<SingNote> note(int i) { return pattern()->getNoteAt(i); }
    // mapFromScene rounds to whole pixels, so a scene position sent through here may come back
    // slightly off. A test that needs the exact value maps the pixel back to the scene.
    QPoint viewAt(QPointF scenePoint) { return m_view->mapFromScene(scenePoint); }
    int targetType() { return tool()->raycastTarget()->type(); }

    void click(QPoint pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The move puts the tool's raycast target at pos before the button goes down, as a real
        // mouse would.
        moveTo(pos, modifiers);
        press(pos, Qt::LeftButton, modifiers);
        release(pos, Qt::LeftButton, modifiers);
    }
    // A click on the middle of note 3's band leaves its vibrato the only selected one.
    const NotePitchEditVibratoItem *selectNote3()
    {
        click(at(1700, 64));
        // The refresh makes editItem() reflect the new selection. The pointer stays the tool's own
        // and is null unless exactly one vibrato is selected, so callers assert it before reading
        // and copy what they need beyond a selection change.
        tool()->updateVibratoItems();
        return tool()->editItem();
    }

    // The tool's two layers alone, as the viewport shows them.
    QImage paintTool()
    {
        QImage image(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        // A transparent start lets a test tell painted from unpainted: a pixel the tool leaves
        // alone keeps alpha 0.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // With the viewport transform set, a scene point is painted at the pixel viewAt() gives
        // for it, which is how the tests find handles in the image.
        painter.setTransform(m_view->viewportTransform());
        tool()->drawBack(&painter);
        tool()->drawFront(&painter);
        return image;
    }
    // The label as the tool writes it, on an empty image.
    QImage paintLabel(const QString &text, QPoint sceneTopLeft)
    {
        QImage image(viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setTransform(m_view->viewportTransform());
        // Font size, pen and alignment must match the tool's own label exactly, because the images
        // are compared pixel by pixel.
        QFont font;
        font.setPixelSize(11);
        painter.setFont(font);
        painter.setPen(QPen(Qt::white, 1));
        const int width = QFontMetrics(font).horizontalAdvance(text);
        painter.drawText(QRect(sceneTopLeft, QSize(width, NotePitchVibratoTool::kIconSize)),
            Qt::AlignLeft | Qt::AlignVCenter, text);
        return image;
    }
    QImage region(const QImage &image, QPoint sceneTopLeft, int width)
    {
        // Only the corner is mapped to the view; the width and kIconSize are used as viewport
        // pixels. This holds as long as the view moves the scene without scaling it.
        return image.copy(QRect(viewAt(sceneTopLeft), QSize(width, NotePitchVibratoTool::kIconSize)));
    }
    QRect frequencyLabelRect(const NotePitchEditVibratoItem *edit, const QString &text)
    {
        QFont font;
        font.setPixelSize(11);
        // The edges are left plus width and top plus height, since QRect::right() and bottom() are
        // one pixel less. The 18 pixels are the label's distance below the band, and the width
        // depends on the text.
        return QRect(QPoint(edit->rect.left() + edit->rect.width(),
                         edit->rect.top() + edit->rect.height() + 18),
            QSize(QFontMetrics(font).horizontalAdvance(text), NotePitchVibratoTool::kIconSize));
    }
};

TEST_F(VibratoToolTest, ClickOnBandSelectsOnlyThatVibratoAndGivesItHandles)
{
    // Note 0 has no vibrato but can still carry a mark, so the click has something to clear
    // besides setting note 3.
    note(0)->setVibratoSelected(true);
    QSignalSpy spy(m_state.get(), &SingPatternEditState::vibratoSelectionChanged);
    const int steps = undo()->count();

    const NotePitchEditVibratoItem *edit = selectNote3();

    EXPECT_TRUE(note(3)->vibratoSelected());
    EXPECT_FALSE(note(0)->vibratoSelected());
    EXPECT_GE(spy.count(), 1);
    // Selecting is not an edit: the signal fires, the undo count stays.
    EXPECT_EQ(undo()->count(), steps);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->note, note(3));
    // The default envelope's two inner points.
    EXPECT_EQ(edit->points.size(), 2);
    EXPECT_EQ(edit->amplitudeRect.size(), QSize(12, 12));
}

TEST_F(VibratoToolTest, ControlClickTogglesTheMarkAndTheHandlesGo)
{
    ASSERT_NE(selectNote3(), nullptr);
    // The first click left note 3 marked, so this one takes the mark away. With nothing selected
    // there is no edit item and hence no handle to hit.
    click(at(1700, 64), Qt::ControlModifier);
    tool()->updateVibratoItems();
    EXPECT_FALSE(note(3)->vibratoSelected());
    EXPECT_EQ(tool()->editItem(), nullptr);
}

TEST_F(VibratoToolTest, HitOrderFollowsHandlesThenBands)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    // The band is copied, and every row position below is worked out before the first move, so
    // hovering can't shift the positions under test.
    const QRect band = edit->rect;
    struct Row
    {
        const char *what;
        QPoint view;
        int type;
    };
    const QPointF point0 = edit->points.at(0).center;
    // Several places lie on top of each other, and the rows fix who wins. The start strip sits 2
    // pixels inside the band and still beats the band body; the body is probed at mid-width near
    // the bottom edge, clear of the handles. Note 0 offers a new vibrato on its own row, while row
    // 70 at the same tick has no note and gives None.
    const Row rows[] = {
        {"amplitude icon", viewAt(edit->amplitudeRect.center()), NPVibratoRaycastTarget::Amplitude},
        {"frequency icon", viewAt(edit->frequencyRect.center()), NPVibratoRaycastTarget::Frequency},
        {"phase icon", viewAt(edit->phaseRect.center()), NPVibratoRaycastTarget::Phase},
        {"start strip over the band", viewAt(QPoint(band.left() + 2, band.center().y())),
            NPVibratoRaycastTarget::StartPos},
        {"envelope point", viewAt(point0), NPVibratoRaycastTarget::ControlPoint},
        {"band body", viewAt(QPoint(band.left() + band.width() / 2, band.bottom() - 1)),
            NPVibratoRaycastTarget::Vibrato},
        {"note without vibrato", at(240, 60), NPVibratoRaycastTarget::NewVibrato},
        {"empty row", at(240, 70), NPVibratoRaycastTarget::None},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        moveTo(row.view);
        EXPECT_EQ(targetType(), row.type);
    }
}

TEST_F(VibratoToolTest, EnvelopePointInsideAnIconWinsOverIt)
{
    // The attack point at the band's top-left corner lies on the amplitude icon's corner.
    note(3)->vibrato()->setPointRatio(1, 0.0f);
    note(3)->vibrato()->setPointLevel(1, 1.0f);
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    // Ratio 0 and level 1 put the point on the band's top-left corner. Two pixels further out, the
    // mouse is still near the point and already inside the amplitude icon, so both compete for the
    // hit.
    const QPoint corner = edit->rect.topLeft() - QPoint(2, 2);
    ASSERT_TRUE(edit->amplitudeRect.contains(corner));
    moveTo(viewAt(corner));
    ASSERT_EQ(targetType(), NPVibratoRaycastTarget::ControlPoint);
    // The handle list leaves out the envelope's fixed ends, so envelope point 1, set above, is
    // handle 0.
    EXPECT_EQ(static_cast<const NPVibratoRaycastTargetControlPoint *>(tool()->raycastTarget())->index, 0);
}

TEST_F(VibratoToolTest, AddingThroughTheMouseIsOneStep)
{
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const QPoint from = at(120, 60);
    const QPoint to = at(200, 60.25);

    moveTo(from);
    ASSERT_EQ(targetType(), NPVibratoRaycastTarget::NewVibrato);
    press(from);
    EXPECT_EQ(tool()->opState(), NotePitchVibratoTool::Adding);
    moveTo(to);
    release(to);

    EXPECT_EQ(tool()->opState(), 0);
    ASSERT_NE(note(0)->vibrato(), nullptr);
    // The expected start is computed from the pixel actually released on, not from tick 200,
    // because the view position was rounded. The cast drops the fraction of the tick.
    const int expectedStart = int(m_scene->getTickForPaintX(m_view->mapToScene(to).x()));
    EXPECT_EQ(note(0)->vibrato()->startPos(), expectedStart);
    const double semitoneMoved = m_view->scaleCalcY()->getSemitoneForPaintY(m_view->mapToScene(to).y())
        - m_view->scaleCalcY()->getSemitoneForPaintY(m_view->mapToScene(from).y());
    // The amplitude begins at 1 and grows by 2 per semitone moved up. A move of a quarter semitone
    // thus gives about 1.5; the measured distance is used to allow for pixel rounding.
    EXPECT_NEAR(note(0)->vibrato()->amplitude(), 1 + 2 * semitoneMoved, 1e-4);
    EXPECT_TRUE(note(0)->vibratoSelected());
    EXPECT_FALSE(note(3)->vibratoSelected());
    expectOneStep(start, steps);
}

TEST_F(VibratoToolTest, FrequencyIconDragsOnePer30PixelsUpToTenAndTheLabelFollows)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const QPoint icon = viewAt(edit->frequencyRect.center());

    moveTo(icon);
    ASSERT_EQ(targetType(), NPVibratoRaycastTarget::Frequency);
    press(icon);
    EXPECT_EQ(tool()->opState(), NotePitchVibratoTool::DraggingFrequency);
    // From the default 6.0, 30 pixels to the right add 1 and give 7.0.
    moveTo(icon + QPoint(30, 0));
    EXPECT_NEAR(note(3)->vibrato()->frequency(), 7.0, 1e-3);

    // The label is "频率：" with one decimal, beside the band's bottom-right corner.
    const QImage shown = paintTool();
    const QString seven = QCoreApplication::translate("NotePitchVibratoTool", "频率：") + "7.0";
    const QString six = QCoreApplication::translate("NotePitchVibratoTool", "频率：") + "6.0";
    // The rectangle is taken from the band as selected, which a frequency drag does not move or
    // resize.
    const QRect label = frequencyLabelRect(edit, seven);
    EXPECT_EQ(region(shown, label.topLeft(), label.width()),
        region(paintLabel(seven, label.topLeft()), label.topLeft(), label.width()));
    // This guards the comparison above: if the region missed the text, both images would be blank
    // there and would also equal the picture of "6.0".
    EXPECT_NE(region(shown, label.topLeft(), label.width()),
        region(paintLabel(six, label.topLeft()), label.topLeft(), label.width()));

    // 150 pixels would give 6 + 5 = 11, which is held at 10; going on to 210 pixels must not pass
    // the limit either.
    moveTo(icon + QPoint(150, 0));
    EXPECT_NEAR(note(3)->vibrato()->frequency(), 10.0, 1e-3);
    moveTo(icon + QPoint(210, 0));
    EXPECT_NEAR(note(3)->vibrato()->frequency(), 10.0, 1e-3);
    release(icon + QPoint(210, 0));

    EXPECT_EQ(tool()->opState(), 0);
    expectOneStep(start, steps);
}

TEST_F(VibratoToolTest, HandleClickWithoutMoveLeavesNoStep)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    // The rectangles are copied before the first click, and the edit item is not read again after
    // that. An envelope point has only a centre, so it is wrapped in a 1 by 1 rectangle whose
    // centre is the point itself.
    const QRect handles[] = {edit->frequencyRect, edit->phaseRect, edit->amplitudeRect,
        QRect(edit->points.at(1).center.toPoint(), QSize(1, 1))};
    for (const QRect &handle : handles)
        click(viewAt(handle.center()));
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_EQ(snapshot(), start);
    EXPECT_EQ(tool()->opState(), 0);
}

TEST_F(VibratoToolTest, OtherButtonsStartNothing)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const QPoint icon = viewAt(edit->frequencyRect.center());
    moveTo(icon);
    // The mouse already rests on a handle, so a left press here would open a drag. The other
    // buttons must neither do that nor drop the selection.
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        press(icon, button);
        EXPECT_EQ(tool()->opState(), 0);
        release(icon, button);
    }
    EXPECT_TRUE(note(3)->vibratoSelected());
}

TEST_F(VibratoToolTest, SelectAllThenDeleteFromTheMenuIsOneStep)
{
    ASSERT_NE(selectNote3(), nullptr);
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    ActionFocus::instance()->grabFocus(ActionFocus::Vibrato);

    SystemMenuCenter::trigger(SystemMenuAction::SelectAll);
    // Select all marks notes 0 to 2 as well, although they have no vibrato. The marks alone are no
    // edit, so the undo count stays.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(note(i)->vibratoSelected()) << i;
    EXPECT_EQ(undo()->count(), steps);
    EXPECT_TRUE(SystemMenuCenter::isEnabled(SystemMenuAction::Delete));

    SystemMenuCenter::trigger(SystemMenuAction::Delete);
    EXPECT_EQ(note(3)->vibrato(), nullptr);
    // Deleting also clears the marks, and that in turn disables the Delete entry.
    EXPECT_FALSE(m_state->haveVibratoSelection());
    EXPECT_FALSE(SystemMenuCenter::isEnabled(SystemMenuAction::Delete));
    expectOneStep(start, steps);

    // Marks on notes without a vibrato alone change nothing: no step.
    SystemMenuCenter::trigger(SystemMenuAction::SelectAll);
    SystemMenuCenter::trigger(SystemMenuAction::Delete);
    // The one step counted is the earlier deletion. The second round found marks but no vibrato to
    // remove.
    EXPECT_EQ(undo()->count(), steps + 1);
}

TEST_F(VibratoToolTest, MenuRequestsWaitWhileAGestureRuns)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const QPoint icon = viewAt(edit->phaseRect.center());
    moveTo(icon);
    press(icon);
    ASSERT_NE(tool()->opState(), 0);
    // The signals are emitted directly, so they reach the tool even while a handle is held.
    // Outside a gesture they would mark note 0 and remove note 3's vibrato; here both must stay as
    // they are.
    emit m_state->selectAllVibratoAsked();
    emit m_state->deleteSelectedVibratoAsked();
    EXPECT_FALSE(note(0)->vibratoSelected());
    EXPECT_NE(note(3)->vibrato(), nullptr);
    release(icon);
}

// Switching away mid-drag records the drag as its release would.
TEST_F(VibratoToolTest, GestureOpenAtAToolChangeEndsAsOneStep)
{
    // Two ways to leave: another tool within pitch mode, and another mode altogether. Both have to
    // close the open gesture.
    const std::function<void(SingPatternEditState *)> switches[] = {
        [](SingPatternEditState *s) { s->setPitchModeTool(PianoTools::PIT_Anchor); },
        [](SingPatternEditState *s) { s->setToolMode(PianoTools::PTM_Mouse); },
    };
    for (const auto &switchAway : switches) {
        // Each pass leaves the editor in a different tool or mode and the frequency at 8, so all
        // three are put back. 6 + 60 / 30 = 8 then holds in both passes.
        m_state->setToolMode(PianoTools::PTM_Pitch);
        m_state->setPitchModeTool(PianoTools::PIT_Vibrato);
        note(3)->vibrato()->setFrequency(6.0f);
        const NotePitchEditVibratoItem *edit = selectNote3();
        ASSERT_NE(edit, nullptr);
        const PitchSnapshot start = snapshot();
        const int steps = undo()->count();
        const QPoint icon = viewAt(edit->frequencyRect.center());
        moveTo(icon);
        press(icon);
        moveTo(icon + QPoint(60, 0));
        ASSERT_NEAR(note(3)->vibrato()->frequency(), 8.0, 1e-3);

        switchAway(m_state.get());
        EXPECT_EQ(tool()->opState(), 0);
        expectOneStep(start, steps);
        // The release now belongs to the other tool; the recorded drag stays as it was.
        release(icon + QPoint(60, 0));
        EXPECT_NEAR(note(3)->vibrato()->frequency(), 8.0, 1e-3);
    }
}

TEST_F(VibratoToolTest, GestureOpenAtAPatternChangeEndsAsOneStep)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    // The pattern and its track are held here so that the same pair can be shown again after the
    // view has been emptied.
    const auto shown = pattern();
    const auto shownTrack = m_state->currTrack();
    const PitchSnapshot start = snapshot();
    const int steps = undo()->count();
    const QPoint icon = viewAt(edit->frequencyRect.center());
    moveTo(icon);
    press(icon);
    moveTo(icon + QPoint(-60, 0));

    m_state->setCurrPattern(shownTrack, nullptr);
    EXPECT_EQ(tool()->opState(), 0);
    // The step must exist as soon as the pattern is taken away, before the button is released. The
    // release that follows arrives with no pattern shown and must add nothing.
    EXPECT_EQ(undo()->count(), steps + 1);
    release(icon + QPoint(-60, 0));
    m_state->setCurrPattern(shownTrack, shown);
    // 60 pixels to the left take 2 from the default, 6 - 2 = 4, and the late release has not
    // altered it.
    EXPECT_NEAR(note(3)->vibrato()->frequency(), 4.0, 1e-3);
    expectOneStep(start, steps);
}

TEST_F(VibratoToolTest, RubberBandMarksTouchedVibratosWithoutAStep)
{
    const int steps = undo()->count();
    note(0)->setVibratoSelected(true);
    const QPoint from = at(1300, 67);
    const QPoint to = at(1500, 63);
    moveTo(from);
    ASSERT_EQ(targetType(), NPVibratoRaycastTarget::None);
    press(from);
    // The press alone clears older marks, before the band has any size.
    EXPECT_FALSE(note(0)->vibratoSelected());
    EXPECT_EQ(tool()->opState(), NotePitchVibratoTool::Selecting);
    // The rectangle spans ticks 1300 to 1500 and rows 67 to 63, so it overlaps the start of note
    // 3's band at tick 1440. Touching is enough; the band need not be enclosed.
    moveTo(to);
    release(to);
    EXPECT_TRUE(note(3)->vibratoSelected());
    EXPECT_EQ(tool()->opState(), 0);
    EXPECT_EQ(undo()->count(), steps);
}

TEST_F(VibratoToolTest, HandlesAppearOnlyWithExactlyOneSelectedVibrato)
{
    // Note 0 needs a real vibrato, as its mark must count as a second selected band.
    note(0)->setVibrato(VibratoInfo::DefaultVibrato());
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const QPoint frequencyIcon = edit->frequencyRect.center();
    const QImage one = paintTool();
    EXPECT_GT(qAlpha(one.pixel(viewAt(frequencyIcon))), 0);

    note(0)->setVibratoSelected(true);
    // No explicit refresh comes between the new mark and this painting; the tool has to notice the
    // change itself, or the old handles would still be drawn.
    const QImage two = paintTool();
    EXPECT_EQ(tool()->editItem(), nullptr);
    EXPECT_EQ(tool()->selectedBandCount(), 2);
    EXPECT_EQ(qAlpha(two.pixel(viewAt(frequencyIcon))), 0);
}

TEST_F(VibratoToolTest, HoveredIconTakesItsHoverForm)
{
    const NotePitchEditVibratoItem *edit = selectNote3();
    ASSERT_NE(edit, nullptr);
    const QRect icon = edit->frequencyRect;
    // The mouse still rests on the band body after the selecting click, so this picture shows the
    // icon without hover.
    const QImage normal = paintTool().copy(QRect(viewAt(icon.topLeft()), icon.size()));
    moveTo(viewAt(icon.center()));
    const QImage hovered = paintTool().copy(QRect(viewAt(icon.topLeft()), icon.size()));
    EXPECT_NE(normal, hovered);
    // Our artwork: a dark face normally, a white face when hovered.
    const QPoint face(2, 2);
    EXPECT_LT(qGray(normal.pixel(face)), qGray(hovered.pixel(face)));
}

TEST_F(VibratoToolTest, WithoutPatternNothingIsDrawnOrStarted)
{
    m_state->setCurrPattern(nullptr, nullptr);
    const QImage image = paintTool();
    QImage empty(image.size(), image.format());
    empty.fill(Qt::transparent);
    // QImage equality covers size, format and pixels, so the reference takes the first two from
    // the painted image.
    EXPECT_EQ(image, empty);
    // With the pattern shown, a press here on note 0 would begin adding a vibrato.
    press(at(240, 60));
    EXPECT_EQ(tool()->opState(), 0);
    release(at(240, 60));
    // No expectation follows these two requests: getting through them with neither track nor
    // pattern is the check.
    emit m_state->selectAllVibratoAsked();
    emit m_state->deleteSelectedVibratoAsked();
}
