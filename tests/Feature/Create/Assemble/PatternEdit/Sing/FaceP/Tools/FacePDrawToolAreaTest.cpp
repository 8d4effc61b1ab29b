/*
 * Tests the drawing tools beside the curve editor: two modes, each with its own page of tools,
 * where the carbon brush exists in direct mode only. Most tests put the area into a mode and tool,
 * watch editToolChanged, then click or call setters and compare the last reported pair with what
 * the area says. A mode switch carries the tool across and may emit more than once, so only the
 * last pair counts there. The rest check the built form, the pixels of the buttons and the set of
 * supported modes.
 */
#include <gtest/gtest.h>

#include <string>

#include <QButtonGroup>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "Feature/Create/Assemble/PatternEdit/Sing/FaceP/Leftbar/Draw/FacePDrawToolArea.h"
#include "support/ColourProbe.h"
#include "support/LogCapture.h"
#include "support/TempHome.h"

namespace {

using FaceP::FacePEditMode;
using FaceP::FacePEditTool;
using FaceP::PM_Direct;
using FaceP::PM_Envelop;
using FaceP::PT_Carbon;
using FaceP::PT_Eraser;
using FaceP::PT_Line;
using FaceP::PT_None;
using FaceP::PT_Pen;

class FacePDrawToolAreaTest : public TempHomeTest
{
protected:
    void SetUp() override
    {
        // The area is shown and its events are processed first, since the tests click on its
        // buttons and check the visibility of the mode row.
        m_area.show();
        QCoreApplication::processEvents();
    }

    // Reports a missing button as a failure but still returns null, because a fatal assertion is
    // not possible in a function with a result.
    QPushButton *button(const char *name)
    {
        auto *found = m_area.findChild<QPushButton *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QFrame *modeFrame() { return m_area.findChild<QFrame *>(QStringLiteral("modeFrame")); }
    void clickOn(const char *name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Puts the area into a mode and tool the way a user would, by clicking.
    void arrange(FacePEditMode mode, FacePEditTool tool)
    {
        // The mode comes first, because a tool is looked up among those of the shown mode. Asking
        // for the carbon brush while the envelope page is up would be ignored.
        m_area.setEditMode(mode);
        m_area.setEditTool(tool);
        ASSERT_EQ(m_area.editMode(), mode);
        ASSERT_EQ(m_area.editTool(), tool);
    }
    // The spy must hold at least one signal, as last() on an empty list is not allowed.
    static std::pair<FacePEditMode, FacePEditTool> lastOf(const QSignalSpy &spy)
    {
        const QList<QVariant> args = spy.last();
        return {args.at(0).value<FacePEditMode>(), args.at(1).value<FacePEditTool>()};
    }

    FacePDrawToolArea m_area;
};

TEST_F(FacePDrawToolAreaTest, BuildsTheNamedFormInEnvelopeModeWithBothPens)
{
    EXPECT_EQ(m_area.objectName(), QStringLiteral("FacePDrawToolArea"));
    for (const char *name : {"mainFrame", "modeFrame"})
        EXPECT_NE(m_area.findChild<QFrame *>(QString::fromLatin1(name)), nullptr) << name;
    // The result is dropped on purpose: the check for null sits inside button().
    for (const char *name : {"envelopModeButton", "directModeButton", "envelopPenButton",
             "envelopLineButton", "envelopEraserButton", "directPenButton", "directLineButton",
             "directEraserButton", "directCarbonButton"})
        button(name);
    for (const char *name : {"toolStackedWidget", "envelopPage", "directPage"})
        EXPECT_NE(m_area.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    for (const char *name : {"modeButtonGroup", "envelopToolButtonGroup", "directToolButtonGroup"})
        EXPECT_NE(m_area.findChild<QButtonGroup *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(button("envelopModeButton")->text(), QStringLiteral("包络"));
    EXPECT_EQ(button("directModeButton")->text(), QStringLiteral("实参"));
    // The carbon brush has no envelope form.
    EXPECT_EQ(m_area.findChild<QWidget *>(QStringLiteral("envelopPage"))
                  ->findChild<QPushButton *>(QStringLiteral("envelopCarbonButton")),
        nullptr);

    // Both modes start on the pen, though only the envelope mode's pen is in effect.
    EXPECT_EQ(m_area.editMode(), PM_Envelop);
    EXPECT_EQ(m_area.editTool(), PT_Pen);
    EXPECT_EQ(m_area.envelopTool(), PT_Pen);
    EXPECT_EQ(m_area.directTool(), PT_Pen);
    EXPECT_EQ(m_area.supportedEditModes(), PM_Envelop | PM_Direct);
    EXPECT_TRUE(modeFrame()->isVisible());
    EXPECT_EQ(m_area.findChild<QStackedWidget *>(QStringLiteral("toolStackedWidget"))->currentIndex(), 0);
}

// The style sheet draws each tool from its resource image: the checked one in the accent,
// the others grey; the checked mode button is filled with the accent.
TEST_F(FacePDrawToolAreaTest, ToolImagesFollowTheCheckedTool)
{
    const QColor accent(0x90, 0x87, 0xF6);
    const QColor idle(0x80, 0x80, 0x80);
    // One pixel within 8 of the colour in each channel is enough, which leaves room for smoothed
    // edges when the image is drawn.
    const auto shows = [](QWidget *widget, const QColor &colour) {
        const QImage image = widget->grab().toImage();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qovtest::channelDistance(image.pixelColor(x, y), colour) <= 8)
                    return true;
            }
        }
        return false;
    };
    // Only the direct page has all four tools, so the loop needs this mode.
    clickOn("directModeButton");
    EXPECT_TRUE(shows(button("directModeButton"), accent));
    EXPECT_FALSE(shows(button("envelopModeButton"), accent));
    for (const char *tool : {"Pen", "Line", "Eraser", "Carbon"}) {
        SCOPED_TRACE(tool);
        // The pieces join to names such as directPenButton. The temporary string lives until the
        // call is over, so passing its c_str is fine.
        clickOn((std::string("direct") + tool + "Button").c_str());
        for (const char *other : {"Pen", "Line", "Eraser", "Carbon"}) {
            QPushButton *b = button((std::string("direct") + other + "Button").c_str());
            // One side is made a std::string so that the text is compared; two plain char pointers
            // would compare addresses.
            const bool checked = std::string(tool) == other;
            // Both colours are checked on each button, so one that showed the accent and the grey
            // image together would fail.
            EXPECT_EQ(shows(b, accent), checked) << other;
            EXPECT_EQ(shows(b, idle), !checked) << other;
        }
    }
}

struct ModeSwitchCase
{
    const char *name;
    FacePEditMode startMode;
    FacePEditTool startTool;
    QList<const char *> clicks; // mode buttons, in order
    FacePEditMode mode;
    FacePEditTool tool;
    // False for a click on the mode already shown, which must send no signal at all.
    bool emits;
};

// Lets GoogleTest print the row by name when a test fails.
void PrintTo(const ModeSwitchCase &c, std::ostream *os)
{
    *os << c.name;
}

class FacePDrawToolModeSwitch : public FacePDrawToolAreaTest,
                                public ::testing::WithParamInterface<ModeSwitchCase>
{ };

TEST_P(FacePDrawToolModeSwitch, CarriesTheToolAcrossAndReportsTheFinalPairLast)
{
    const ModeSwitchCase &c = GetParam();
    // Done before the spy exists, so the signals of the preparation are not counted.
    arrange(c.startMode, c.startTool);
    QSignalSpy spy(&m_area, &FacePDrawToolArea::editToolChanged);
    for (const char *name : c.clicks)
        clickOn(name);

    EXPECT_EQ(m_area.editMode(), c.mode);
    EXPECT_EQ(m_area.editTool(), c.tool);
    const auto *stack = m_area.findChild<QStackedWidget *>(QStringLiteral("toolStackedWidget"));
    // The page is checked by name as well, so the mode and the tools on display cannot drift
    // apart.
    EXPECT_EQ(stack->currentWidget()->objectName(),
        c.mode == PM_Envelop ? QStringLiteral("envelopPage") : QStringLiteral("directPage"));
    if (!c.emits) {
        EXPECT_EQ(spy.count(), 0);
        return;
    }
    // A switch may send pairs on the way, so the number is left open, but the last one has to be
    // the final mode and tool.
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(lastOf(spy), std::make_pair(c.mode, c.tool));
}

// Line and eraser exist on both pages and are carried over. Carbon does not: direct carbon becomes
// envelope pen, and clicking back carries that pen across, so the result is direct pen and not
// carbon.
INSTANTIATE_TEST_SUITE_P(Table, FacePDrawToolModeSwitch,
    ::testing::Values(
        ModeSwitchCase {"DirectCarbonToEnvelopePen", PM_Direct, PT_Carbon, {"envelopModeButton"},
            PM_Envelop, PT_Pen, true},
        ModeSwitchCase {"CarbonIsNotRestoredOnTheWayBack", PM_Direct, PT_Carbon,
            {"envelopModeButton", "directModeButton"}, PM_Direct, PT_Pen, true},
        ModeSwitchCase {"DirectPenToEnvelopePen", PM_Direct, PT_Pen, {"envelopModeButton"},
            PM_Envelop, PT_Pen, true},
        ModeSwitchCase {"DirectLineToEnvelopeLine", PM_Direct, PT_Line, {"envelopModeButton"},
            PM_Envelop, PT_Line, true},
        ModeSwitchCase {"EnvelopeLineToDirectLine", PM_Envelop, PT_Line, {"directModeButton"},
            PM_Direct, PT_Line, true},
        ModeSwitchCase {"DirectEraserToEnvelopeEraser", PM_Direct, PT_Eraser,
            {"envelopModeButton"}, PM_Envelop, PT_Eraser, true},
        ModeSwitchCase {"EnvelopeEraserToDirectEraser", PM_Envelop, PT_Eraser,
            {"directModeButton"}, PM_Direct, PT_Eraser, true},
        ModeSwitchCase {"ShownEnvelopeClickedAgain", PM_Envelop, PT_Line, {"envelopModeButton"},
            PM_Envelop, PT_Line, false},
        ModeSwitchCase {"ShownDirectClickedAgain", PM_Direct, PT_Carbon, {"directModeButton"},
            PM_Direct, PT_Carbon, false}),
    [](const ::testing::TestParamInfo<ModeSwitchCase> &info) {
        // Used as the suffix of the test name, so no two rows may share one.
        return std::string(info.param.name);
    });

TEST_F(FacePDrawToolAreaTest, ToolClickReportsOnlyTheNewlyCheckedTool)
{
    // Switches before the spy is made, so the count below starts with the first tool click.
    clickOn("directModeButton");
    QSignalSpy spy(&m_area, &FacePDrawToolArea::editToolChanged);

    clickOn("directCarbonButton");
    ASSERT_EQ(spy.count(), 1); // the pen's toggle to unchecked says nothing
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Direct, PT_Carbon));

    clickOn("directCarbonButton"); // already checked: stays, no signal
    EXPECT_EQ(spy.count(), 1);
    // Each mode remembers its own tool: choosing carbon in direct mode leaves the envelope mode on
    // its pen.
    EXPECT_EQ(m_area.directTool(), PT_Carbon);
    EXPECT_EQ(m_area.envelopTool(), PT_Pen);

    clickOn("envelopModeButton");
    ASSERT_GE(spy.count(), 2);
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Envelop, PT_Pen));
}

TEST_F(FacePDrawToolAreaTest, SetEditToolClicksOnlyToolsOfTheShownMode)
{
    QSignalSpy spy(&m_area, &FacePDrawToolArea::editToolChanged);
    // Carbon has no button on the envelope page and PT_None names no tool, so neither changes the
    // pen or sends a signal.
    for (FacePEditTool ignored : {PT_Carbon, PT_None})
        m_area.setEditTool(ignored);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(m_area.editTool(), PT_Pen);

    m_area.setEditTool(PT_Eraser);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Envelop, PT_Eraser));
    // Choosing a tool touches the shown mode alone; the direct mode takes over the eraser only
    // when the mode is switched.
    EXPECT_EQ(m_area.directTool(), PT_Pen);

    m_area.setEditMode(PM_Direct);
    m_area.setEditTool(PT_Carbon);
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Direct, PT_Carbon));
    // PM_None is no mode to switch to, so the request is ignored and direct mode stays.
    m_area.setEditMode(FaceP::PM_None);
    EXPECT_EQ(m_area.editMode(), PM_Direct);
}

TEST_F(FacePDrawToolAreaTest, SupportedModesForceTheOnlyModeAndHideTheModeRow)
{
    // Starts in direct mode so that allowing only the envelope mode has to force a switch, and on
    // the line so that the carried tool differs from the default pen.
    arrange(PM_Direct, PT_Line);
    QSignalSpy spy(&m_area, &FacePDrawToolArea::editToolChanged);

    // With one mode left there is nothing to choose: the area moves to it, reports the new pair
    // and hides the mode row.
    m_area.setSupportedEditModes(PM_Envelop);
    EXPECT_EQ(m_area.supportedEditModes(), PM_Envelop);
    EXPECT_EQ(m_area.editMode(), PM_Envelop);
    EXPECT_TRUE(modeFrame()->isHidden());
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Envelop, PT_Line));

    spy.clear();
    m_area.setSupportedEditModes(PM_Envelop | PM_Direct);
    EXPECT_FALSE(modeFrame()->isHidden());
    EXPECT_EQ(m_area.editMode(), PM_Envelop); // showing the row switches nothing
    EXPECT_EQ(spy.count(), 0);

    // Forcing the other way works alike, and the line has now survived both switches.
    m_area.setSupportedEditModes(PM_Direct);
    EXPECT_EQ(m_area.editMode(), PM_Direct);
    EXPECT_EQ(m_area.editTool(), PT_Line);
    EXPECT_TRUE(modeFrame()->isHidden());
    EXPECT_EQ(lastOf(spy), std::make_pair(PM_Direct, PT_Line));
}

TEST_F(FacePDrawToolAreaTest, EmptyModeSetIsAnAssertion)
{
    // The capture has to exist before the call, because the failed assertion is looked for in the
    // log. It does not stop the program, so the test can go on to check the result.
    LogCapture log;
    m_area.setSupportedEditModes(FaceP::FacePEditModes());
    bool asserted = false;
    // Both texts must stand in the same message, so an unrelated failed assertion does not count.
    for (const QString &line : log.messages())
        asserted = asserted
            || (line.contains(QStringLiteral("A_ASSERT failed"))
                && line.contains(QStringLiteral("modes != PM_None")));
    EXPECT_TRUE(asserted) << log.messages().join(QLatin1Char('\n')).toStdString();
    // The empty set leaves the mode as it was.
    EXPECT_EQ(m_area.editMode(), PM_Envelop);
}

} // namespace
