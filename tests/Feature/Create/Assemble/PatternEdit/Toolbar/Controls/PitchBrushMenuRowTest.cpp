/*
 * Checks a single row of the pitch brush menu by itself: its size hint, the check mark and its
 * spacer, and the signal a release emits. The rows are never shown, so fonts are polished and
 * layouts activated by hand before anything is measured. Two tests cover awkward lifetimes, a row
 * deleted from inside its own signal and a row whose inner layout is gone.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

#include "Feature/Create/Assemble/PatternEdit/Toolbar/Controls/ControlEvents.h"
#include "Feature/Create/Assemble/PatternEdit/Toolbar/Sing/Controls/PitchBrush/Menu/PitchBrushMenuItemWidget.h"
#include "support/LogCapture.h"

using namespace controltest;

namespace {

const QString kRowIdle
    = QStringLiteral("#PitchBrushMenuItemWidgetMainWid{background-color: rgba(26, 27, 31, 1);}");
const QString kRowHover = QStringLiteral(
    "#PitchBrushMenuItemWidgetMainWid{background-color: rgba(144, 135, 246, 1);}");

TEST(PitchBrushMenuRow, SizeHintHasAFloorAndAFixedHeight)
{
    // The texts run from empty to long so that both sides of the width floor are exercised.
    const QStringList texts = {QString(), QStringLiteral("a"), QStringLiteral("锚点"),
        QStringLiteral("A rather long name for a pitch tool")};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        PitchBrushMenuItemWidget row;
        row.setText(text);
        const auto *label = row.findChild<QLabel *>(QStringLiteral("textLabel"));
        ASSERT_NE(label, nullptr);
        // Polishing settles the label's font first; measuring earlier could use a different font
        // from the one the row uses.
        label->ensurePolished();
        const int textWidth = QFontMetrics(label->font()).boundingRect(text).width();
        const QSize hint = row.sizeHint();
        // Text narrower than 38 counts as 38, so the empty string gives 38 + 80 = 118, while a
        // text 200 wide would give 280.
        EXPECT_EQ(hint.width(), std::max(textWidth, 38) + 80);
        EXPECT_GE(hint.width(), 118);
        EXPECT_EQ(hint.height(), 34);
        EXPECT_EQ(row.text(), text);
    }
}

TEST(PitchBrushMenuRow, MarkedAndUnmarkedRowsAlignTheirIcons)
{
    PitchBrushMenuItemWidget marked;
    PitchBrushMenuItemWidget unmarked;
    for (PitchBrushMenuItemWidget *row : {&marked, &unmarked}) {
        row->resize(160, 34);
        row->setText(QStringLiteral("画笔"));
    }
    // Flip back and forth: the spacer must come back once, not pile up.
    marked.setChecked(true);
    // Unchecking twice in a row repeats a state the row already has, which is where a second
    // spacer could slip in.
    marked.setChecked(false);
    marked.setChecked(false);
    marked.setChecked(true);
    unmarked.setChecked(true);
    unmarked.setChecked(false);
    EXPECT_TRUE(marked.isChecked());
    EXPECT_FALSE(unmarked.isChecked());

    // Without a show the geometry is not computed yet. The outer layout is activated first because
    // it sizes the inner widget, whose own layout then places the icon.
    const auto iconX = [](PitchBrushMenuItemWidget &row) {
        auto *main = row.findChild<QWidget *>(QStringLiteral("PitchBrushMenuItemWidgetMainWid"));
        row.layout()->activate();
        main->layout()->activate();
        return row.findChild<QLabel *>(QStringLiteral("imgLabel"))->geometry().x();
    };
    EXPECT_EQ(iconX(marked), iconX(unmarked));
    // Equality alone would also hold if both icons were misplaced together, so the position itself
    // is pinned at 24.
    EXPECT_EQ(iconX(marked), 4 + 20);
    const auto *main = unmarked.findChild<QWidget *>(QStringLiteral("PitchBrushMenuItemWidgetMainWid"));
    // The item count would rise if toggling left an extra spacer behind.
    EXPECT_EQ(main->layout()->count(), 6);
    EXPECT_TRUE(QFile::exists(
        QStringLiteral(":/res/Feature/Create/Assemble/PatternEdit/Toolbar/check_label_white.svg")));
}

TEST(PitchBrushMenuRow, AnyReleaseChoosesAndResetsTheHighlight)
{
    // The right button chooses a row too, unlike the toolbar buttons, which react to the left one
    // only.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        PitchBrushMenuItemWidget row;
        row.resize(160, 34);
        row.setImage(QStringLiteral(
            "url(:/res/Feature/Create/Assemble/PatternEdit/Toolbar/anchor_pen_white.svg)"));
        row.setPianoTools(PianoTools::PIT_Anchor);
        QSignalSpy spy(&row, &PitchBrushMenuItemWidget::toolSelected);
        enter(&row);
        EXPECT_EQ(childStyle(&row, "PitchBrushMenuItemWidgetMainWid"), kRowHover);
        click(&row, QPointF(20, 17), button);
        EXPECT_EQ(spy.count(), 1);
        // No leave event was sent, so the idle look can only come from the release itself.
        EXPECT_EQ(childStyle(&row, "PitchBrushMenuItemWidgetMainWid"), kRowIdle);
        EXPECT_EQ(row.pianoTools(), PianoTools::PIT_Anchor);
        EXPECT_TRUE(row.image().contains("anchor_pen_white.svg"));
        EXPECT_EQ(childStyle(&row, "imgLabel"),
            QStringLiteral("#imgLabel{image: %1;}").arg(row.image()));
    }
}

TEST(PitchBrushMenuRow, ReleaseSurvivesARowDeletedByItsChoice)
{
    auto *row = new PitchBrushMenuItemWidget;
    // The connection is direct, so the row is destroyed while its release handler is still on the
    // stack. The handler must not touch the row after emitting.
    QObject::connect(row, &PitchBrushMenuItemWidget::toolSelected, row, [row] { delete row; });
    QPointer<PitchBrushMenuItemWidget> guard(row);
    click(row, QPointF(20, 17));
    EXPECT_TRUE(guard.isNull());
}

TEST(PitchBrushMenuRow, MissingLayoutIsLoggedAndIgnored)
{
    PitchBrushMenuItemWidget row;
    auto *main = row.findChild<QWidget *>(QStringLiteral("PitchBrushMenuItemWidgetMainWid"));
    // Deleting a layout leaves its widgets alive, so the row still has its labels but nowhere to
    // insert or remove the spacer.
    delete main->layout();
    LogCapture log;
    row.setChecked(true);
    EXPECT_TRUE(log.contains(QStringLiteral("err: nullptr. LAYOUT;")));
    // The flag follows the call even though the layout could not be changed.
    EXPECT_TRUE(row.isChecked());
    row.setChecked(false);
    EXPECT_FALSE(row.isChecked());
}

} // namespace
