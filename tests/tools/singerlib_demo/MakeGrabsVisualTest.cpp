// The voice-mix editor's visual check in the demo's studio window: track 0's mix shown in the
// track panel, the seed list with the mix's rows masked and one row open, the editor after a
// double click on that row added a third seed, and the save-as dialog; grabbed once each and
// saved in
// <build>/singerlib_demo for a look, then probed. Positions are logical pixels scaled by the
// grab's device pixel ratio.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <cmath>
#include <memory>

#include "Component/Project/Track/SingTrack.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeClickToEditWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Recipe/RecipeWidget.h"
#include "Feature/Create/Assemble/Singer/Make/Save/MakeSingerSaveDialog.h"
#include "Feature/Create/Assemble/Singer/Make/Seeds/VoiceSeedListWidget.h"
#include "MakeGrabs.h"
#include "SingerLibDemo.h"
#include "support/ColourProbe.h"
#include "support/DemoGrabTest.h"
#include "support/TempHome.h"

namespace {

using Shot = qovtest::DemoShot;

Shot take(QWidget *widget, const QString &stem, const QJsonObject &layout = {})
{
    if (!widget)
        return Shot();
    return qovtest::keepDemoGrab(widget->grab(), "QOV_SINGERLIB_DEMO_DIR",
        QStringLiteral("singerlib_demo"), stem, layout);
}

class MakeGrabsVisualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TempHome>();
        s_demo = std::make_unique<SingerLibDemo>();
        s_demo->show();
        if (!s_demo->window())
            return;
        makegrabs::showEditor(*s_demo);
        s_listLayout = makegrabs::layout(*s_demo);
        s_seedList = take(makegrabs::seedList(*s_demo), QStringLiteral("seedlist_"),
            makegrabs::toJson(s_listLayout));
        s_added = makegrabs::addSeedByDoubleClick(*s_demo);
        s_layout = makegrabs::layout(*s_demo);
        s_editor = take(
            makegrabs::editor(*s_demo), QStringLiteral("editor_"), makegrabs::toJson(s_layout));
        QPointer<MakeSingerSaveDialog> dialog = makegrabs::openSaveAsDialog(*s_demo);
        if (dialog) {
            s_dialogName = dialog->getSingerName();
            s_dialogTags = dialog->getSingerTags();
            s_dialog = take(dialog, QStringLiteral("savedialog_"));
            dialog->reject();
            s_demo->settle();
            s_dialogGone = dialog.isNull();
        }
        // The pane's own checks in this process expect the window without the panel.
        makegrabs::hideEditor(*s_demo);
    }

    static void TearDownTestSuite()
    {
        s_demo.reset();
        s_home.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_demo->window()) << s_demo->problem().toStdString();
        EXPECT_TRUE(s_demo->problem().isEmpty()) << s_demo->problem().toStdString();
    }

    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<SingerLibDemo> s_demo;
    static inline makegrabs::Layout s_listLayout; // before the third seed
    static inline makegrabs::Layout s_layout; // after it
    static inline qint64 s_added = 0;
    static inline Shot s_editor;
    static inline Shot s_seedList;
    static inline Shot s_dialog;
    static inline QString s_dialogName;
    static inline QStringList s_dialogTags;
    static inline bool s_dialogGone = false;
};

} // namespace

TEST_F(MakeGrabsVisualTest, ADoubleClickedRowGivesTheEditorItsThirdSeed)
{
    EXPECT_EQ(s_listLayout.editorSeeds, 2);
    EXPECT_EQ(s_layout.editorSeeds, 3);
    EXPECT_TRUE(s_demo->singTrack(0)->singer().getComposition().contains(s_added));
    EXPECT_EQ(s_editor.image.width(), int(std::lround(s_layout.editor.width() * s_editor.ratio)));
    const RecipeWidget *recipe = makegrabs::editor(*s_demo);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->nameWidget()->getLabelText(), QStringLiteral("Demo Mix"));
    const auto *mark = recipe->findChild<QLabel *>(QStringLiteral("changedLabel"));
    ASSERT_NE(mark, nullptr);
    const SingerState state = s_demo->singTrack(0)->singer().state();
    EXPECT_TRUE(state == SingerState::Unsaved || state == SingerState::Changed);
    EXPECT_EQ(mark->isVisible(), state == SingerState::Changed);
}

// A row whose seed is in the mix is covered by the dark mask; the row outside the mix is not.
TEST_F(MakeGrabsVisualTest, RowsOfSeedsInTheMixAreMasked)
{
    EXPECT_TRUE(s_listLayout.maskedRowMasked);
    EXPECT_FALSE(s_listLayout.openRowMasked);
    ASSERT_FALSE(s_listLayout.maskedRow.isEmpty());
    ASSERT_FALSE(s_listLayout.openRow.isEmpty());
    // Right of the favourite button, in the row's right margin: the row's own ground.
    const double inset = 6;
    const QRectF openRow = s_listLayout.openRow;
    const QRectF maskedRow = s_listLayout.maskedRow;
    const QColor open = s_seedList.at(openRow.right() - inset, openRow.center().y());
    const QColor masked = s_seedList.at(maskedRow.right() - inset, maskedRow.center().y());
    const QColor expected = qovtest::over(makegrabs::kMaskColour, makegrabs::kMaskAlpha, open);
    EXPECT_LE(qovtest::channelDistance(masked, expected), 3)
        << masked.name().toStdString() << " vs " << expected.name().toStdString();
    EXPECT_GT(qovtest::channelDistance(masked, open), 3);
}

TEST_F(MakeGrabsVisualTest, SaveAsOpensTheDialogPrefilledFromTheMix)
{
    EXPECT_EQ(s_dialogName, QStringLiteral("Demo Mix"));
    EXPECT_TRUE(s_dialogTags.size() <= MakeSingerSaveDialog::kMaxTags);
    EXPECT_FALSE(s_dialog.image.isNull());
    EXPECT_TRUE(s_dialogGone);
}
