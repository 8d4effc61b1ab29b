/*
 * Checks the settings panel from the outside: it reads the line edits and labels, types into the
 * first edit, clicks the button through apply() and looks at the stored segmentation config. The
 * edits follow a fixed order, with the minimum piece gap at index 0. The last test also registers
 * groups with the shared manager to see that a click cuts them again.
 */
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentationTestPanel.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "Base/UIKit/ColorButton/ColorButton.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSGroup.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSManager.h"
#include "Component/Service/Synthesis/SingingVoiceSynthesis/SVSSegmentation.h"
#include "SVSTestSupport.h"

namespace {

using namespace SVSTestSupport;

// The settings are process-wide: each test starts from the defaults and puts back what was
// there. Groups go to the process-wide manager, which is emptied afterwards.
class SVSSegmentationTestPanelTest : public SVSSceneTest
{
protected:
    void SetUp() override
    {
        m_saved = SVSSegmentation::getConfig();
        SVSSegmentation::setConfig(SVSSegmentationConfig());
    }

    void TearDown() override
    {
        SVSManager::instance()->clear();
        SVSSegmentation::setConfig(m_saved);
    }

    // An assertion here only leaves this helper, not the test that called it, so a missing button
    // marks the test as failed while its body runs on.
    static void apply(SVSSegmentationTestPanel &panel)
    {
        ColorButton *button = panel.findChild<ColorButton *>();
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    SVSSegmentationConfig m_saved;
};

TEST_F(SVSSegmentationTestPanelTest, ShowsTheCurrentSettings)
{
    SVSSegmentationTestPanel panel;
    QStringList texts;
    for (const QLineEdit *edit : panel.lineEdits())
        texts.append(edit->text());
    EXPECT_EQ(texts, (QStringList {"1.2", "18", "18", "0.25", "0.125"}));

    QStringList labels;
    for (const QLabel *label : panel.findChildren<QLabel *>())
        labels.append(label->text());
    EXPECT_EQ(labels,
        (QStringList {
            "最小片间隔：", "期望片长度：", "最大片长度：", "最小大sp长度：", "最大小sp长度："}));
}

TEST_F(SVSSegmentationTestPanelTest, TextThatIsNoNumberStoresZero)
{
    SVSSegmentationTestPanel panel;
    panel.show();
    const struct
    {
        const char *text;
        double stored;
    } cases[] = {{"abc", 0.0}, {"", 0.0}, {"nan", 0.0}, {"2.5", 2.5}};
    for (const auto &c : cases) {
        panel.lineEdits()[0]->setText(QString::fromLatin1(c.text));
        apply(panel);
        EXPECT_EQ(SVSSegmentation::getConfig().minPieceGap, c.stored) << c.text;
        EXPECT_EQ(SVSSegmentation::getConfig().smallSpLength, 0.125) << "the others kept";
    }
}

// A wider minimum gap joins the two pieces of every pattern into one.
TEST_F(SVSSegmentationTestPanelTest, ApplyRebuildsEveryGroup)
{
    // The notes span 0-1 s and 3-4 s, so the silence is 2 s. That exceeds the default gap of 1.2 s
    // and gives two pieces, but is below the 5 s typed in later, which leaves one.
    QList<NoteSpec> notes(2);
    notes[0].dur = ticksOf(1.0);
    notes[1].pos = ticksOf(3.0);
    notes[1].dur = ticksOf(1.0);
    SceneOptions options;
    options.notes = notes;
    SVSScene &scene = makeScene(options);
    const std::shared_ptr<SingPattern> other
        = scene.addPattern(ticksOf(30.0), ticksOf(10.0), notes);
    SVSManager *manager = SVSManager::instance();
    QList<SVSGroup *> groups;
    for (const std::shared_ptr<SingPattern> &pattern : {scene.pattern(), other}) {
        SVSGroup *group = manager->addGroup(scene.track(), pattern);
        group->resetNotes();
        ASSERT_EQ(group->pieces().size(), 2);
        groups.append(group);
    }

    SVSSegmentationTestPanel panel;
    panel.show();
    panel.lineEdits()[0]->setText(QStringLiteral("5"));
    apply(panel);

    EXPECT_EQ(SVSSegmentation::getConfig().minPieceGap, 5.0);
    // The test does not call resetNotes() again, so a count of 1 can only come from the click.
    for (const SVSGroup *group : groups)
        EXPECT_EQ(group->pieces().size(), 1);
}

} // namespace
