/*
 * Checks that the scale switch, the settings bar and the tool mode reach the rows of a live roll.
 * A test clicks a control or emits its signal, the view passes the change on, and the result is
 * read from the view's y-axis calculator and from the other controls. The order matters: the scale
 * has to be on before the bar opens, and the fold button belongs to that bar.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>

#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRPianoScaleYAxisCalculator.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/Controls/Mute/PianoToolMuteControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolFoldControl.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenu.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/Piano/Toolbar/PianoToolMoreMenuItem.h"
#include "Feature/Create/Assemble/PatternEdit/Sing/PianoRollFixture.h"

// The scale controls drive the rows of a live roll through the view.
class PianoScaleLoopTest : public PianoRollTestFixture
{
protected:
    QList<SVSTestSupport::NoteSpec> notes() const override
    {
        // 61 is no tone of C major: folded, it keeps a row of its own.
        auto a = SVSTestSupport::span(480, 480);
        a.pitch = 60;
        auto b = SVSTestSupport::span(1920, 480);
        b.pitch = 61;
        return {a, b};
    }

    RIRPianoScaleYAxisCalculator *calcY() const { return m_view->scaleCalcY(); }
    PianoToolFoldControl *control() const { return m_view->foldControl(); }
    PianoToolMoreMenu *bar() const { return m_view->moreMenu(); }
    void toolMode(PianoTools::ToolMode mode) { m_state->setToolMode(mode); }
};

TEST_F(PianoScaleLoopTest, ControlsPlacedAboveTheKeys)
{
    m_view->resize(900, 500);
    m_view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(m_view->muteControl()->geometry(), QRect(0, 0, 28, 40));
    EXPECT_EQ(control()->geometry(), QRect(28, 0, 54, 40));
    // The bar starts where the scale control ends: 28 px of hint switch plus 54 px of control make
    // 82.
    EXPECT_EQ(bar()->geometry().topLeft(), QPoint(82, 0));
    EXPECT_EQ(bar()->height(), 40);
    // isVisibleTo() asks whether the bar would show if the view did, so the check also works while
    // the view itself is hidden.
    EXPECT_FALSE(bar()->isVisibleTo(m_view.get()));
}

TEST_F(PianoScaleLoopTest, ScaleOnPickFoldAndOffReachTheRows)
{
    control()->ui().scaleSwitchBtn->click();
    EXPECT_TRUE(calcY()->isMusicalScaleOn());
    EXPECT_EQ(calcY()->currPrimaryTone(), 0);
    EXPECT_EQ(calcY()->currMusicalScaleConf(), QStringLiteral("Major"));

    control()->ui().scaleTriBtn->click();
    EXPECT_TRUE(bar()->isVisibleTo(m_view.get()));
    // Opening hands the control's key and scale to the bar, so the two agree from the start.
    EXPECT_EQ(bar()->keyMenuItem()->getTextLabel(), QStringLiteral("C"));
    EXPECT_EQ(bar()->scaleMenuItem()->getTextLabel(), QStringLiteral("Major"));

    // A pick in the bar: the control takes it and the rows follow.
    emit bar()->confChanged(QStringLiteral("D"), QStringLiteral("Minor"));
    // D is index 2, counted from C as 0.
    EXPECT_EQ(calcY()->currPrimaryTone(), 2);
    EXPECT_EQ(calcY()->currMusicalScaleConf(), QStringLiteral("Minor"));
    EXPECT_EQ(control()->ui().toneLabel->text(), QStringLiteral("D"));

    bar()->foldButton()->click();
    EXPECT_TRUE(calcY()->isMusicalScaleFoldOn());
    // Folded, a new key folds again around the notes' pitches.
    emit bar()->confChanged(QStringLiteral("C"), QStringLiteral("Major"));
    EXPECT_TRUE(calcY()->isMusicalScaleFoldOn());
    EXPECT_EQ(calcY()->currPrimaryTone(), 0);
    // A negative result means that the pitch has no row of its own. 61 is outside C major but has
    // a note, so it keeps a row; 63 has neither and drops out.
    EXPECT_GE(calcY()->getMSFoldOnToneForNormalTone(61, false), 0);
    EXPECT_LT(calcY()->getMSFoldOnToneForNormalTone(63, false), 0);

    // Switching the scale off takes the fold with it, hides the bar and resets both buttons, yet
    // leaves the fold button enabled for the next time.
    control()->ui().scaleSwitchBtn->click();
    EXPECT_FALSE(calcY()->isMusicalScaleOn());
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_FALSE(bar()->isVisibleTo(m_view.get()));
    EXPECT_FALSE(bar()->isFoldBtnChecked());
    EXPECT_TRUE(bar()->isFoldBtnEnabled());
    EXPECT_FALSE(control()->ui().scaleTriBtn->isChecked());

    // On again: the key and scale stay as last chosen, unfolded.
    control()->ui().scaleSwitchBtn->click();
    EXPECT_TRUE(calcY()->isMusicalScaleOn());
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_EQ(calcY()->currMusicalScaleConf(), QStringLiteral("Major"));
}

TEST_F(PianoScaleLoopTest, PitchModeUnfoldsAndNoteModeFoldsBack)
{
    control()->ui().scaleSwitchBtn->click();
    control()->ui().scaleTriBtn->click();
    bar()->foldButton()->click();
    ASSERT_TRUE(calcY()->isMusicalScaleFoldOn());

    // Pitch mode takes the fold away and locks its button. isDisabledFromNoteMode() records that
    // the mode did this, which is how the fold can come back later.
    toolMode(PianoTools::PTM_Pitch);
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
    EXPECT_FALSE(bar()->isFoldBtnChecked());
    EXPECT_FALSE(bar()->isFoldBtnEnabled());
    EXPECT_TRUE(bar()->isDisabledFromNoteMode());

    toolMode(PianoTools::PTM_Mouse);
    EXPECT_TRUE(calcY()->isMusicalScaleFoldOn());
    EXPECT_TRUE(bar()->isFoldBtnChecked());
    EXPECT_TRUE(bar()->isFoldBtnEnabled());
    EXPECT_FALSE(bar()->isDisabledFromNoteMode());

    // Scale off during pitch mode forgets the fold: the note mode keeps the rows unfolded.
    toolMode(PianoTools::PTM_Pitch);
    // Clears that record while pitch mode is still active, so the return to the mouse tool finds
    // nothing to restore.
    control()->ui().scaleSwitchBtn->click();
    EXPECT_FALSE(bar()->isDisabledFromNoteMode());
    toolMode(PianoTools::PTM_Mouse);
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
}

TEST_F(PianoScaleLoopTest, NothingHappensWithoutAnEditedPattern)
{
    m_state->setCurrPattern(track(), nullptr);
    // Lets work that the pattern change queued run before the controls are used.
    QCoreApplication::processEvents();
    control()->ui().scaleSwitchBtn->click();
    EXPECT_FALSE(calcY()->isMusicalScaleOn());
    // Emitted by hand, because the bar is not open here and the view's handling is what counts.
    emit bar()->musicalScaleFoldChanged(true);
    EXPECT_FALSE(calcY()->isMusicalScaleFoldOn());
}
