/*
 * Drives the real bridge editor, its processor and its child components in one process, and checks
 * what a user would see: texts, bounds, visibility, pixels and the messages sent to a fake studio.
 * The fixture builds a processor that owns the bridge and then an editor on it; clicks and timers
 * take effect once the message loop is pumped, so tests act, pump and then look. The later tables
 * build their own home folder and supervisor settings first, because the processor under test must
 * start with them in place. The bridge lock, the supervisor settings, the clipboard and the modal
 * warning are shared by the whole process, so tests put back or dismiss what they change. Waits
 * poll a condition, since socket traffic and takeovers finish at no fixed moment.
 */
#include "BridgeEditorDemo.h"

#include "BinaryData.h"
#include "Editor/HelpPanel.h"
#include "Editor/LoudnessMeter.h"
#include "Editor/PluginEditor.h"
#include "Editor/QOVLookAndFeel.h"
#include "Editor/QOVWarning.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace bridgedemo;
using PluginTestSupport::StudioPeer;

namespace {

// Full ARGB values, compared with pixels read back from a snapshot. The leading ff matters: a
// transparent pixel of the same colour would not match.
constexpr juce::uint32 kCard = 0xff202226;
constexpr juce::uint32 kBackground = 0xff292c32;

// False in a run without an X display, where there is no clipboard to read back; the clipboard
// checks are skipped then.
bool hasDisplay()
{
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

// Each test gets a fresh processor that holds the bridge lock and listens on a port, with an
// editor on top. A second processor made inside a test therefore finds the lock taken.
class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = std::make_unique<QOVvstAudioProcessor>();
        // A fatal failure here keeps the test body from running, while TearDown still runs. The
        // editor may then be null, which its reset accepts.
        ASSERT_TRUE(processor->holdsBridgeLock);
        ASSERT_GT(processor->port, 0);
        editor = std::make_unique<QOVvstAudioProcessorEditor>(*processor);
    }
    void TearDown() override
    {
        // The editor refers to the processor, so it goes first. The final pump delivers messages
        // still queued by either, so that they do not run in the middle of the next test.
        editor.reset();
        processor.reset();
        pumpPending();
    }

    // Finds the nth component of that name. When there is none it records a failure and returns
    // the editor, so that there is still a reference to give back; the casts in the helpers below
    // then throw instead of touching a null pointer.
    juce::Component &child(const juce::String &name, int nth = 0)
    {
        auto *found = childNamed(*editor, name, nth);
        EXPECT_NE(found, nullptr) << name;
        return found != nullptr ? *found : *editor;
    }
    juce::TextButton &launch() { return dynamic_cast<juce::TextButton &>(child("Button - Launch")); }
    juce::Label &ipcInfo() { return dynamic_cast<juce::Label &>(child("mLbIpcInfo")); }
    juce::Label &bridgeLabel() { return dynamic_cast<juce::Label &>(child("mLbTellBridgeExist")); }
    juce::Button &helpButton() { return dynamic_cast<juce::Button &>(child("mBtnShowHelp")); }
    // Both page buttons share one name; the previous one comes first.
    juce::Button &helpPrev() { return dynamic_cast<juce::Button &>(child("new button", 0)); }
    juce::Button &helpNext() { return dynamic_cast<juce::Button &>(child("new button", 1)); }
    LoudnessMeter &meter() { return *childOfType<LoudnessMeter>(*editor); }
    HelpPanel &help() { return *childOfType<HelpPanel>(*editor); }
    // Listed from left to right, the order of the expected bounds in the connected test.
    std::vector<juce::Component *> smallButtons()
    {
        return {&child("mBtnReloadPreset"), &child("Button-Show Qov"), &child("Button - Disconnect")};
    }
    // A click as the user gives it: delivered through the message loop, ignored when disabled.
    void click(juce::Button &button)
    {
        // triggerClick posts a message instead of calling the handler, so nothing has happened
        // until the pump runs. Whether the button is enabled is checked at delivery.
        button.triggerClick();
        pumpPending();
    }
    // Waits for the label and not for the processor's flag, so the editor has already changed its
    // layout when this returns. The line break in the suffix pins the whole word. A failed ASSERT
    // leaves this helper but not the test that called it.
    void connectStudio(StudioPeer &studio)
    {
        ASSERT_TRUE(studio.connectAndGreet(processor->port));
        ASSERT_TRUE(pumpUntil([&] { return ipcInfo().getText().endsWith("\r\nConnected"); }));
    }

    // Declared before the editor, so that even plain member destruction would remove the editor
    // first.
    std::unique_ptr<QOVvstAudioProcessor> processor;
    std::unique_ptr<QOVvstAudioProcessorEditor> editor;
};

// Looks at the component that is modal now, so it gives null when nothing is modal, when something
// other than a warning is, or when the warning has been hidden.
QOVWarning *shownWarning()
{
    auto *modal = juce::Component::getCurrentlyModalComponent();
    auto *warning = dynamic_cast<QOVWarning *>(modal);
    return warning != nullptr && warning->isVisible() ? warning : nullptr;
}

} // namespace

TEST_F(EditorTest, DisconnectedShowsCardLaunchButtonOverMeterAndPort)
{
    EXPECT_EQ(editor->getWidth(), 472);
    EXPECT_EQ(editor->getHeight(), 220);
    EXPECT_EQ(ipcInfo().getText(), "Port:" + juce::String(processor->port) + "\r\nDisconnected");
    EXPECT_TRUE(launch().isVisible());
    EXPECT_TRUE(launch().isEnabled());
    EXPECT_EQ(launch().getButtonText(), "Launch & Connect\nQOV Studio");
    EXPECT_EQ(launch().getBounds(), juce::Rectangle<int>(144, 70, 280, 80));
    // The meter lies under the launch button in the same rectangle, and both count as visible; the
    // button covers it until a studio connects.
    EXPECT_EQ(meter().getBounds(), launch().getBounds());
    EXPECT_TRUE(meter().isVisible());
    for (auto *button : smallButtons())
        EXPECT_FALSE(button->isVisible()) << button->getName();
    EXPECT_FALSE(bridgeLabel().isVisible());

    const auto image = snapshot(*editor);
    EXPECT_EQ(image.getPixelAt(125, 5).getARGB(), kCard); // card, right of the logo column
    EXPECT_EQ(image.getPixelAt(110, 200).getARGB(), kBackground);
    EXPECT_EQ(image.getPixelAt(450, 110).getARGB(), kBackground); // right margin beyond the card
}

TEST_F(EditorTest, ConnectedShowsButtonRowAndDisconnectReturnsToLaunch)
{
    StudioPeer studio;
    connectStudio(studio);

    EXPECT_FALSE(launch().isVisible());
    // Once connected the meter moves up by 18 pixels, from y 70 to 52. It then ends at 132, which
    // leaves 11 pixels before the button row at 143.
    EXPECT_EQ(meter().getBounds(), juce::Rectangle<int>(144, 52, 280, 80));
    // The row is as wide as the meter: it starts at 144 and ends at 345 + 79 = 424, which is 144 +
    // 280. The gaps are 8 pixels, for example 144 + 94 = 238 to 246.
    const std::vector<juce::Rectangle<int>> row = {{144, 143, 94, 36}, {246, 143, 91, 36}, {345, 143, 79, 36}};
    const auto buttons = smallButtons();
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        EXPECT_TRUE(buttons[i]->isVisible()) << buttons[i]->getName();
        EXPECT_EQ(buttons[i]->getBounds(), row[i]) << buttons[i]->getName();
    }

    click(dynamic_cast<juce::Button &>(child("Button - Disconnect")));
    // The label changes some time after the click, so it is polled. The checks below rely on the
    // editor having handled the disconnect.
    ASSERT_TRUE(pumpUntil([&] { return ipcInfo().getText().endsWith("\r\nDisconnected"); }));
    EXPECT_FALSE(processor->isConnected());
    EXPECT_TRUE(launch().isVisible());
    EXPECT_EQ(meter().getBounds(), launch().getBounds());
    for (auto *button : buttons)
        EXPECT_FALSE(button->isVisible());

    // Without a connection object a second disconnect does nothing.
    processor->dropConnection();
    // Called directly, so the state is worked out again at once and the checks need no pump.
    editor->updateConnectionState();
    EXPECT_TRUE(launch().isEnabled());
}

TEST_F(EditorTest, BringToFrontSendsShowWindowAndPutsPortOnClipboard)
{
    StudioPeer studio;
    connectStudio(studio);
    // A known text replaces whatever the clipboard held, so a port left there by another test
    // cannot make the last check pass.
    juce::SystemClipboard::copyTextToClipboard("before");

    click(dynamic_cast<juce::Button &>(child("Button-Show Qov")));

    // The message crosses a socket to the peer, so its arrival is awaited before the first one is
    // read.
    ASSERT_TRUE(studio.waitForCount("show_window", 1));
    EXPECT_TRUE(studio.messages("show_window").front().has_show_window());
    // Placed after the message checks, so the sending is still tested in a run without a display.
    if (! hasDisplay())
        GTEST_SKIP() << "no X display: no clipboard to check (run under xvfb-run)";
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), juce::String(processor->port));
}

TEST_F(EditorTest, BringToFrontWithoutConnectionStillCopiesPort)
{
    // This button is hidden while disconnected, but a triggered click asks for an enabled button
    // and not for a visible one, so the handler still runs.
    click(dynamic_cast<juce::Button &>(child("Button-Show Qov")));
    if (! hasDisplay())
        GTEST_SKIP() << "no X display: no clipboard to check (run under xvfb-run)";
    EXPECT_EQ(juce::SystemClipboard::getTextFromClipboard(), juce::String(processor->port));
}

TEST_F(EditorTest, ReloadPresetSendsProjectText)
{
    StudioPeer studio;
    connectStudio(studio);
    {
        // The lock guards the project text against other threads. The block ends before the click
        // because the click is handled on this same thread, where locking the mutex a second time
        // would deadlock.
        std::lock_guard<std::mutex> lock(processor->projectLock);
        // The three escaped bytes are one non-ASCII character in UTF-8. The pointer type tells
        // JUCE the encoding; a plain char pointer would be taken as ASCII and the character would
        // be lost.
        processor->projectText = juce::CharPointer_UTF8("{\"name\":\"\xe6\xad\x8c\"}");
    }
    click(dynamic_cast<juce::Button &>(child("mBtnReloadPreset")));
    const std::string expected = "{\"name\":\"\xe6\xad\x8c\"}";
    // Earlier project frames of the link carry the text before the change.
    EXPECT_TRUE(PluginTestSupport::waitUntil([&] {
        // Every frame received so far is searched on each poll, as the position of the matching
        // one among the earlier frames is not fixed.
        for (const qovvst::QOVvstMsg &msg : studio.messages("send_project_data"))
            if (msg.send_project_data().data() == expected)
                return true;
        return false;
    }));
}

TEST_F(EditorTest, LaunchWithoutConnectionShowsWarningAndReenables)
{
    // Shortens the wait for a connection to 20 ms, so that the warning comes up soon after the
    // click.
    editor->setConnectionWaitMs(20);
    click(launch());
    EXPECT_EQ(launch().getButtonText(), "CONNECTING...");
    EXPECT_FALSE(launch().isEnabled());
    click(launch()); // disabled: no second launch, no restart of the wait

    ASSERT_TRUE(pumpUntil([] { return shownWarning() != nullptr; }));
    EXPECT_EQ(launch().getButtonText(), "Launch & Connect\nQOV Studio");
    EXPECT_TRUE(launch().isEnabled());
    auto *warning = shownWarning();
    EXPECT_EQ(warning->getWidth(), 440);
    EXPECT_EQ(warning->getHeight(), 180);
    EXPECT_TRUE(warning->isAlwaysOnTop());
    // The warning is a window of its own with screen coordinates, so the editor's centre is
    // converted to the screen too. The one pixel allowed covers integer rounding when sizes are
    // halved.
    const auto centre = editor->localAreaToGlobal(editor->getLocalBounds()).getCentre();
    EXPECT_LE(std::abs(warning->getBounds().getCentreX() - centre.x), 1);
    EXPECT_LE(std::abs(warning->getBounds().getCentreY() - centre.y), 1);

    click(warning->okButton());
    EXPECT_EQ(shownWarning(), nullptr);
    // The pointer is still used after OK was clicked, so this check relies on the click hiding the
    // warning without deleting it.
    EXPECT_FALSE(warning->isVisible());
}

TEST_F(EditorTest, LaunchAnsweredByConnectionShowsNoWarning)
{
    // With an hour to go the timer cannot fire during the test, so the call below is the one time
    // the wait elapses, and it does so after the connection is up.
    editor->setConnectionWaitMs(60 * 60 * 1000); // fired by hand below, once connected
    click(launch());
    StudioPeer studio;
    connectStudio(studio);
    EXPECT_FALSE(launch().isVisible());

    // Stands in for the timer. It has to notice the connection made in the meantime and stay
    // quiet; the pump gives a warning shown by message the chance to appear.
    editor->onConnectionWaitElapsed();
    pumpPending();
    EXPECT_EQ(shownWarning(), nullptr);
    EXPECT_FALSE(launch().isVisible());
}

TEST_F(EditorTest, HelpPagesWalkAndCloseFromBothEnds)
{
    click(helpButton());
    EXPECT_TRUE(help().isVisible());
    EXPECT_EQ(help().mCurrentPage, 0);
    EXPECT_FALSE(launch().isVisible());
    EXPECT_FALSE(meter().isVisible());
    EXPECT_FALSE(ipcInfo().isVisible());
    EXPECT_FALSE(helpButton().isVisible());
    EXPECT_TRUE(helpPrev().isVisible());
    EXPECT_TRUE(helpNext().isVisible());
    // Opening help moves the card: x 70 is now card colour and x 60 plain background, where the
    // normal view has its logo column.
    const auto image = snapshot(*editor);
    EXPECT_EQ(image.getPixelAt(70, 5).getARGB(), kCard); // card centred behind the panel
    EXPECT_EQ(image.getPixelAt(60, 5).getARGB(), kBackground); // logo not drawn
    EXPECT_EQ(image.getPixelAt(60, 60).getARGB(), kBackground);

    click(helpNext());
    EXPECT_EQ(help().mCurrentPage, 1);
    EXPECT_EQ(help().mLbTitle->getText(), "One-Way-Link Playback");
    click(helpNext());
    EXPECT_EQ(help().mCurrentPage, 2);
    EXPECT_EQ(help().mLbTitle->getText(), "Project to DiruvaZev");
    // The same button that turns pages closes the panel on page 2, the last one. Closing also sets
    // the page back to 0, so the next opening starts from the beginning.
    click(helpNext()); // the close image on the last page
    EXPECT_FALSE(help().isVisible());
    EXPECT_EQ(help().mCurrentPage, 0);
    EXPECT_TRUE(launch().isVisible());
    EXPECT_TRUE(meter().isVisible());
    EXPECT_TRUE(ipcInfo().isVisible());
    EXPECT_FALSE(helpPrev().isVisible());

    click(helpButton());
    // Back on page 0 after a round: the straight quotes of the page table.
    EXPECT_EQ(help().mLbText->getText(),
              "Click \"Connect QOV Studio\" then create a bus to the track where the Bridge was loaded in DAW.");
    // The mirror case: on page 0 the previous button closes the panel instead of moving to page
    // -1.
    click(helpPrev()); // the close image on the first page
    EXPECT_FALSE(help().isVisible());
    EXPECT_TRUE(launch().isVisible());
}

TEST_F(EditorTest, ServerErrorShowsErrorAndNegativePort)
{
    const int port = processor->port;
    // Puts the processor in the state of a failed listen by hand. The real port number is kept
    // above, so that the recovery can be played back below.
    processor->port = -1;
    editor->updateConnectionState();
    EXPECT_EQ(launch().getButtonText(), "ERROR");
    EXPECT_FALSE(launch().isEnabled());
    EXPECT_FALSE(meter().isVisible());
    EXPECT_FALSE(bridgeLabel().isVisible());
    // The negative port is printed as it is, so the label shows the failure too.
    EXPECT_EQ(ipcInfo().getText(), "Port:-1\r\nDisconnected");
    for (auto *button : smallButtons())
        EXPECT_FALSE(button->isVisible());
    // The state follows the processor: a port opened on a later try brings the launch back.
    processor->port = port;
    editor->updateConnectionState();
    EXPECT_EQ(launch().getButtonText(), "Launch & Connect\nQOV Studio");
    EXPECT_TRUE(launch().isEnabled());
}

TEST_F(EditorTest, SecondInstanceShowsBridgeExistsAndOffersNoLaunch)
{
    // The fixture's processor already holds the bridge lock in this process, so this one starts
    // without it and its editor shows the state of a second instance.
    QOVvstAudioProcessor second;
    ASSERT_FALSE(second.holdsBridgeLock);
    QOVvstAudioProcessorEditor other(second);
    auto &button = dynamic_cast<juce::TextButton &>(*childNamed(other, "Button - Launch"));
    auto &label = *childNamed(other, "mLbTellBridgeExist");

    EXPECT_EQ(button.getButtonText(), "Bridge Exist");
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOffId).getARGB(), 0xffeb5757u);
    // The look and feel halves the opacity of disabled text unless this property is set; 1.0 keeps
    // the red notice at full strength on a button that is always disabled in this state.
    EXPECT_EQ(static_cast<double>(button.getProperties()["disabled_alpha"]), 1.0);
    EXPECT_EQ(static_cast<int>(button.getProperties()["text_offset_y"]), -10);
    EXPECT_TRUE(label.isVisible());
    EXPECT_FALSE(childOfType<LoudnessMeter>(other)->isVisible());

    button.triggerClick();
    pumpPending();
    EXPECT_EQ(button.getButtonText(), "Bridge Exist"); // no launch, no "CONNECTING..."

    // Help hides everything of the normal view. Leaving it must bring back what belongs to the
    // current state, here the label of the second instance.
    other.showHelpPage(true, 0);
    EXPECT_FALSE(label.isVisible());
    EXPECT_FALSE(button.isVisible());
    other.showHelpPage(false, 0);
    EXPECT_TRUE(label.isVisible());
}

TEST(BridgeEditorDemo, WritesEveryStateAsPng)
{
    // Picks a name that does not exist yet, so files of an earlier run can neither be overwritten
    // nor counted as results.
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getNonexistentChildFile("qov_bridge_editor_scenes", "", false);
    const auto scenes = writeScenes(folder);
    std::vector<juce::String> names;
    for (const auto &scene : scenes)
    {
        EXPECT_TRUE(scene.written) << scene.name;
        names.push_back(scene.name);
        const auto image = juce::ImageFileFormat::loadFrom(folder.getChildFile(scene.name + ".png"));
        // A picture that cannot be read comes back as a null image with width 0, so this check
        // also catches a missing or broken PNG.
        EXPECT_EQ(image.getWidth(), 472) << scene.name;
        EXPECT_EQ(image.getHeight(), 220) << scene.name;
    }
    // Sorted first, so the test fixes the set of scenes and not the order in which they are
    // written.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<juce::String> {"editor_bridge_exists", "editor_connected", "editor_disconnected",
                                                  "editor_help_page1", "editor_server_error"}));
    folder.deleteRecursively();
}

// --- meter -------------------------------------------------------------------------------

TEST(LevelToProportion, PiecesMeetAndClamp)
{
    struct Row { float level; float proportion; };
    // The rows sit on the joints and inside the pieces. From 0.0625 to 1 the curve is straight:
    // 0.5 gives 4/9 + (0.4375 / 0.9375) * 4/9 = 0.6518519. Below that it is not a line through
    // zero, as halving 0.0625 takes away just 1/18. Levels above 2, below 0 and NaN must end at
    // the limits, since the result becomes a bar width.
    const Row rows[] = {
        {0.0f, 0.0f},          {1.0e-6f, 0.0f},        {0.0625f, 4.0f / 9.0f}, {0.03125f, 0.3888889f},
        {0.5f, 0.6518519f},    {1.0f, 8.0f / 9.0f},    {2.0f, 1.0f},           {5.0f, 1.0f},
        {-1.0f, 0.0f},         {std::nanf(""), 0.0f},
    };
    for (const auto &row : rows)
        EXPECT_NEAR(levelToProportion(row.level), row.proportion, 1e-6f) << row.level;
}

TEST_F(EditorTest, MeterBarsCoverTheirShareOfTheTrack)
{
    auto &m = meter();
    // The pixel positions and widths below hold for this width, so any other width stops the test
    // at once.
    ASSERT_EQ(m.getWidth(), 280);
    struct Row { float left; float right; int leftWidth; int rightWidth; };
    // The track is 244 pixels wide and bar widths are cut to whole pixels: 0.0625 gives 4/9 * 244
    // = 108.4, so 108, and 1.0 gives 8/9 * 244 = 216.9, so 216. A level of 2.0 fills the track.
    const Row rows[] = {{0.0f, 0.0f, 0, 0}, {0.0625f, 1.0f, 108, 216}, {2.0f, 0.0625f, 244, 108}};
    for (const auto &row : rows)
    {
        processor->rmsLeft = row.left;
        processor->rmsRight = row.right;
        const auto image = snapshot(m);
        // Counts bar-coloured pixels from the track's left edge at x 18 until another colour
        // comes. The limit of 244 keeps a full bar from being counted past the track.
        auto barWidth = [&](int y) {
            int width = 0;
            while (width < 244 && image.getPixelAt(18 + width, y).getARGB() == LoudnessMeter::kBarColour)
                ++width;
            return width;
        };
        EXPECT_EQ(barWidth(28), row.leftWidth) << row.left;
        EXPECT_EQ(barWidth(52), row.rightWidth) << row.right;
        // The pixel just after the bar must be empty track. A full bar has no such pixel, because
        // 18 + 244 already lies outside the track.
        if (row.leftWidth < 244)
        {
            EXPECT_EQ(image.getPixelAt(18 + row.leftWidth, 28).getARGB(), LoudnessMeter::kTrackColour);
        }
    }
    processor->rmsLeft = 0.0f;
    processor->rmsRight = 0.0f;
}

// --- help panel, look and feel, resources ------------------------------------------------

TEST(HelpPanelDots, CurrentPageDotIsHighlighted)
{
    // The panel is drawn alone, without an editor behind it, so pixels it does not paint stay
    // transparent.
    HelpPanel panel;
    panel.mCurrentPage = 1;
    const auto image = snapshot(panel);
    // Dots are 17 pixels apart, with left edges at 153, 170 and 187 for pages 0 to 2. Adding 5 in
    // both directions samples inside a dot and not on its smoothed edge. A fourth dot would start
    // at 204.
    const int y = 220 - 19 + 5;
    EXPECT_EQ(image.getPixelAt(170 - 17 + 5, y).getARGB(), juce::Colour(HelpPanel::kDotColour).getARGB());
    EXPECT_EQ(image.getPixelAt(170 + 5, y).getARGB(), HelpPanel::kActiveDotColour);
    EXPECT_EQ(image.getPixelAt(170 + 17 + 5, y).getARGB(), juce::Colour(HelpPanel::kDotColour).getARGB());
    EXPECT_EQ(image.getPixelAt(170 + 34 + 5, y).getAlpha(), 0); // no fourth dot, no background
}

namespace {
// The strongest alpha of the text of a disabled button drawn on a transparent ground.
int disabledTextAlpha(bool fullAlpha)
{
    juce::TextButton button("probe");
    button.setLookAndFeel(&QOVLookAndFeel::instance());
    button.setButtonText("IIII");
    // Ground and outline are made transparent, so any alpha found in the snapshot comes from the
    // text.
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    button.setColour(juce::ComboBox::outlineColourId, juce::Colour(0x00000000));
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    // Large upright strokes cover whole pixels. With thin text, edge smoothing would lower even
    // the strongest pixel and hide the opacity being measured.
    button.getProperties().set("font_height", 40.0);
    if (fullAlpha)
        button.getProperties().set("disabled_alpha", 1.0);
    button.setEnabled(false);
    button.setSize(120, 60);
    const auto image = snapshot(button);
    int best = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            best = std::max(best, static_cast<int>(image.getPixelAt(x, y).getAlpha()));
    button.setLookAndFeel(nullptr);
    return best;
}
} // namespace

TEST(QOVLookAndFeelTest, DisabledTextHalfOpaqueUnlessDisabledAlphaGiven)
{
    // Half of 255 is 127.5, and the tolerance absorbs rounding while drawing.
    EXPECT_NEAR(disabledTextAlpha(false), 128, 2);
    EXPECT_EQ(disabledTextAlpha(true), 255);
}

TEST(QOVLookAndFeelTest, LabelFontFollowsBoldBeforeLight)
{
    auto &laf = QOVLookAndFeel::instance();
    ASSERT_NE(laf.boldTypeface(), nullptr);
    ASSERT_NE(laf.lightTypeface(), nullptr);
    juce::Label label;
    label.setFont(juce::Font(15.0f));
    // The light flag stays set when bold is added below, so the second check shows that bold wins
    // when both are present. The height is taken from the label's own font.
    label.getProperties().set("light", true);
    EXPECT_EQ(laf.getLabelFont(label).getTypefacePtr(), laf.lightTypeface());
    EXPECT_FLOAT_EQ(laf.getLabelFont(label).getHeight(), 15.0f);
    label.getProperties().set("bold", true);
    EXPECT_EQ(laf.getLabelFont(label).getTypefacePtr(), laf.boldTypeface());

    juce::TextButton button;
    // The default of 20 is kept even for a button height of 10, so the text is not scaled down to
    // the button; the font_height property is what changes it.
    EXPECT_FLOAT_EQ(laf.getTextButtonFont(button, 10).getHeight(), 20.0f);
    button.getProperties().set("bold", true);
    button.getProperties().set("font_height", 24.0);
    const auto bold = laf.getTextButtonFont(button, 10);
    EXPECT_EQ(bold.getTypefacePtr(), laf.boldTypeface());
    EXPECT_FLOAT_EQ(bold.getHeight(), 24.0f);
}

TEST(BridgeResources, FontsByNameAndNothingForEmptyNames)
{
    // Starts at -1 so that a size of 0 proves the lookup wrote it, even though it found nothing.
    int size = -1;
    EXPECT_EQ(BinaryData::getNamedResource(nullptr, size), nullptr);
    EXPECT_EQ(size, 0);
    size = -1;
    EXPECT_EQ(BinaryData::getNamedResource("", size), nullptr);
    EXPECT_EQ(size, 0);
    for (const char *name : {"Jost400Book_ttf", "Jost700Bold_ttf", "Jost300Light_ttf"})
    {
        const char *data = BinaryData::getNamedResource(name, size);
        ASSERT_NE(data, nullptr) << name;
        EXPECT_GT(size, 10000) << name;
        EXPECT_NE(juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size)), nullptr) << name;
    }
    EXPECT_NE(juce::Drawable::createFromImageData(BinaryData::Logo_svg, BinaryData::Logo_svgSize), nullptr);
}

// --- why the bridge does not work ---------------------------------------------------------

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Replaces the process-wide supervisor settings for one scope. Declare it before the processors
// that should run with them: it is then destroyed after they are, and the old settings return when
// none of them is left.
class ScopedSettings
{
public:
    // The old settings are copied in the initialiser, before the body replaces them; the other way
    // round they would be lost.
    explicit ScopedSettings(const BridgeSupervisor::Settings &settings) : m_previous(BridgeSupervisor::settings())
    {
        BridgeSupervisor::setSettings(settings);
    }
    ~ScopedSettings() { BridgeSupervisor::setSettings(m_previous); }

private:
    BridgeSupervisor::Settings m_previous;
};

// A loopback port held open by the test, or only found free when `keep` is false.
class LoopbackPort
{
public:
    explicit LoopbackPort(bool keep)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // Zeroed, so the port field is 0 and the kernel picks a free port at bind; getsockname
        // below then tells which one.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The port number is stored when all three calls succeed. After any failure it stays at
        // -1, which callers turn into 0 and treat as no port.
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0 && ::listen(m_fd, 1) == 0
            && ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
        // Gives the port back but keeps its number. Nothing reserves it from here on, so it is
        // free in all likelihood but not by guarantee.
        if (! keep)
            close();
    }
    ~LoopbackPort() { close(); }
    int port() const { return m_port; }

private:
    void close()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marked as closed, so the destructor does not close a descriptor number that may have
        // been reused since.
        m_fd = -1;
    }
    int m_fd = -1;
    int m_port = -1;
};

std::string linkPath(const std::string &home)
{
    return home + "/QOV_Studio/bin/QOV Studio";
}

// The target need not exist, which is how the dangling link is made. A link that is already there
// makes this throw, so it is called once for each home.
void linkLauncherTo(const std::string &home, const std::string &target)
{
    fs::create_directories(home + "/QOV_Studio/bin");
    fs::create_symlink(target, linkPath(home));
}

std::string program(const std::string &home, fs::perms mode, const std::string &text = "#!/bin/sh\n")
{
    const std::string path = home + "/studio";
    // The temporary stream is closed at the end of this statement. A file still open for writing
    // could not be executed, and the launch would fail for another reason than the one under test.
    std::ofstream(path) << text;
    // Replaces the whole mode, so the process's umask has no say in which permission check a row
    // meets.
    fs::permissions(path, mode);
    return path;
}

// One row of the table: how to bring about a failure, the editor state it leads to and the exact
// sentence expected. Both functions get the home and the settings because the sentences contain
// paths and ports known at run time.
struct ReasonCase
{
    const char *name;
    QOVvstAudioProcessorEditor::ConnState state;
    // Prepares the home and the settings; what it returns lives as long as the processor.
    std::function<std::shared_ptr<void>(const std::string &home, BridgeSupervisor::Settings &settings)> prepare;
    // An empty result means that this user cannot set up the case, and the row is skipped.
    std::function<std::string(const std::string &home, const BridgeSupervisor::Settings &settings)> reason;
};

// GoogleTest finds this by argument type and prints the row's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ReasonCase &row, std::ostream *out)
{
    *out << row.name;
}

// Not built on EditorTest: that fixture's processor would own the bridge before a row could
// prepare its home and settings.
class ReasonTable : public ::testing::TestWithParam<ReasonCase>
{
};

// For rows whose preparation lives entirely in files and needs no object kept alive.
std::shared_ptr<void> nothing()
{
    return nullptr;
}

} // namespace

TEST_P(ReasonTable, EditorAndWarningTellWhyInThisSystemsWords)
{
    PluginTestSupport::ScopedHome home;
    BridgeSupervisor::Settings settings = BridgeSupervisor::settings();
    // Must stay a named variable declared before the processor. It holds the busy port or the
    // other instance until the processor under test is gone; dropped early, the failure would
    // disappear.
    const auto keep = GetParam().prepare(home.path(), settings);
    // A socket helper that failed leaves listenPort at 0, since max(0, -1) is 0. The two server
    // error rows could not cause their failure then.
    if (! settings.listenPort && GetParam().state == QOVvstAudioProcessorEditor::ServerError)
        GTEST_SKIP() << "no port to hold";
    // Applied after the row has edited its copy and before the processor is built, so the
    // processor starts with the row's port.
    ScopedSettings scoped(settings);
    QOVvstAudioProcessor processor;
    QOVvstAudioProcessorEditor editor(processor);
    pumpPending();

    const std::string expected = GetParam().reason(home.path(), settings);
    if (expected.empty())
        GTEST_SKIP() << "only root can give a file to another user";
    EXPECT_EQ(editor.connState(), GetParam().state);
    EXPECT_EQ(editor.reasonText().toStdString(), expected);
    auto &label = *childNamed(editor, "mLbReason");
    EXPECT_TRUE(label.isVisible());
    EXPECT_EQ(dynamic_cast<juce::Label &>(label).getText().toStdString(), expected);

    auto &button = dynamic_cast<juce::TextButton &>(*childNamed(editor, "Button - Launch"));
    // The two states without a usable bridge offer no launch, so the test ends here with the
    // button disabled and the port at -1.
    if (GetParam().state != QOVvstAudioProcessorEditor::Normal)
    {
        EXPECT_EQ(button.getButtonText(),
                  GetParam().state == QOVvstAudioProcessorEditor::ServerError ? "ERROR" : "Bridge Exist");
        EXPECT_FALSE(button.isEnabled());
        EXPECT_EQ(processor.port, -1);
        return;
    }
    // The launch button tries again and the warning names the same reason.
    editor.setConnectionWaitMs(20);
    button.triggerClick();
    pumpPending();
    ASSERT_TRUE(pumpUntil([] { return shownWarning() != nullptr; }));
    EXPECT_EQ(shownWarning()->message().toStdString(), expected);
    // The exact match above already fixes the text; this check says plainly that no advice for
    // another system may appear.
    EXPECT_FALSE(shownWarning()->message().contains("macOS"));
    // The warning is modal for the whole process. Left open, it would be found by the next test
    // that looks for one.
    shownWarning()->okButton().triggerClick();
    pumpPending();
}

INSTANTIATE_TEST_SUITE_P(Rows, ReasonTable,
    ::testing::Values(
        ReasonCase {"NotInstalled", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &, BridgeSupervisor::Settings &) { return nothing(); },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "QOV Studio is not installed: nothing at " + linkPath(home) + ".";
                    }},
        ReasonCase {"DanglingLink", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        // The link itself exists, so the message has to name both the link and the
                        // missing file it points to.
                        linkLauncherTo(home, home + "/gone");
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "QOV Studio is not installed: nothing at " + linkPath(home) + " (the link points to "
                               + home + "/gone, which is missing).";
                    }},
        ReasonCase {"Folder", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        fs::create_directories(home + "/folder");
                        linkLauncherTo(home, home + "/folder");
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "QOV Studio is not installed: " + home + "/folder is not a program file.";
                    }},
        ReasonCase {"NotExecutable", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        // Readable and writable by its owner but without any execute bit, so the
                        // row stops at that check.
                        linkLauncherTo(home, program(home, fs::perms::owner_read | fs::perms::owner_write));
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "QOV Studio was not started: " + home + "/studio is not executable (chmod u+x).";
                    }},
        ReasonCase {"WritableByOthers", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        // Executable by its owner, so the write bit for others is what the row is
                        // refused for.
                        linkLauncherTo(home, program(home, fs::perms::owner_all | fs::perms::others_write));
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "QOV Studio was not started: " + home
                               + "/studio is writable by other users (chmod go-w makes it safe).";
                    }},
        ReasonCase {"AnotherUsersProgram", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        const std::string path = program(home, fs::perms::owner_all);
                        // Giving a file away takes root. For anyone else the program keeps its
                        // owner, and the reason below returns an empty string to skip the row.
                        if (::geteuid() == 0) {
                            EXPECT_EQ(::chown(path.c_str(), 65534, 65534), 0);
                        }
                        linkLauncherTo(home, path);
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return ::geteuid() != 0 ? std::string()
                                                : "QOV Studio was not started: " + home
                                                      + "/studio belongs to another user; only your own or root's "
                                                        "programs are started.";
                    }},
        ReasonCase {"DoesNotStart", QOVvstAudioProcessorEditor::Normal,
                    [](const std::string &home, BridgeSupervisor::Settings &) {
                        // Executable, but neither a program nor a script the system can start.
                        linkLauncherTo(home, program(home, fs::perms::owner_all, "not a program\n"));
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        // The system's text for ENOEXEC: the file passes the checks made before a
                        // start, but its first line names no interpreter and it is no binary, so
                        // the start itself fails.
                        return "QOV Studio could not be started (" + home + "/studio): Exec format error.";
                    }},
        ReasonCase {"PortInUse", QOVvstAudioProcessorEditor::ServerError,
                    [](const std::string &, BridgeSupervisor::Settings &settings) {
                        // The listening socket moves into the returned pointer and so keeps the
                        // port occupied while the processor tries to open it.
                        auto busy = std::make_shared<LoopbackPort>(true);
                        settings.listenPort = std::max(0, busy->port());
                        return std::shared_ptr<void>(busy);
                    },
                    [](const std::string &, const BridgeSupervisor::Settings &settings) {
                        return "The bridge could not open its local port on 127.0.0.1:"
                               + std::to_string(settings.listenPort) + ": Address already in use.";
                    }},
        ReasonCase {"TokenFileNotWritten", QOVvstAudioProcessorEditor::ServerError,
                    [](const std::string &home, BridgeSupervisor::Settings &settings) {
                        // The token file is named after the port, so the number must be known in
                        // advance. The helper is a temporary that has let the port go by the end
                        // of this statement, leaving it for the bridge to open.
                        settings.listenPort = std::max(0, LoopbackPort(false).port());
                        // A folder where the token file goes: it cannot be replaced by a file.
                        const std::string bridge = home + "/QOV_Studio/Bridge";
                        // The folder "in" inside keeps the blocking folder from being empty, so it
                        // can be neither removed as an empty one nor replaced by a rename.
                        fs::create_directories(bridge + "/" + std::to_string(settings.listenPort) + ".token/in");
                        fs::permissions(home + "/QOV_Studio", fs::perms::owner_all);
                        fs::permissions(bridge, fs::perms::owner_all);
                        return nothing();
                    },
                    [](const std::string &home, const BridgeSupervisor::Settings &) {
                        return "The bridge could not write its token file in " + home + "/QOV_Studio/Bridge.";
                    }},
        ReasonCase {"AnotherInstance", QOVvstAudioProcessorEditor::BridgeExists,
                    [](const std::string &, BridgeSupervisor::Settings &) {
                        // Created before the processor under test, so it takes the bridge lock
                        // first, and kept until that one has been destroyed.
                        return std::shared_ptr<void>(std::make_shared<QOVvstAudioProcessor>());
                    },
                    [](const std::string &, const BridgeSupervisor::Settings &) {
                        return std::string("Another QOV Bridge instance in this program owns the bridge. This one "
                                           "takes over when that one is removed.");
                    }}),
    [](const ::testing::TestParamInfo<ReasonCase> &info) { return std::string(info.param.name); });

TEST(BridgeWarning, StartedStudioThatDoesNotConnectIsToldWithoutMacText)
{
    PluginTestSupport::ScopedHome home;
    // A program that starts correctly and ends at once. The launch succeeds and no connection
    // follows, so the warning has no start failure to report.
    linkLauncherTo(home.path(), program(home.path(), fs::perms::owner_all, "#!/bin/sh\nexit 0\n"));
    QOVvstAudioProcessor processor;
    QOVvstAudioProcessorEditor editor(processor);
    // The launcher can be started, so there is no reason to show before the button is pressed.
    EXPECT_EQ(editor.reasonText(), "");
    EXPECT_FALSE(childNamed(editor, "mLbReason")->isVisible());

    editor.setConnectionWaitMs(20);
    dynamic_cast<juce::Button &>(*childNamed(editor, "Button - Launch")).triggerClick();
    pumpPending();
    ASSERT_TRUE(pumpUntil([] { return shownWarning() != nullptr; }));
    const juce::String message = shownWarning()->message();
    EXPECT_TRUE(message.startsWith("QOV Studio has not connected yet.")) << message;
    EXPECT_FALSE(message.contains("macOS"));
    shownWarning()->okButton().triggerClick();
    pumpPending();
}

TEST(BridgeTakeover, WaitingInstancesEditorMovesToTheNormalStatesWhenTheOwnerGoes)
{
    PluginTestSupport::ScopedHome home;
    // Starts from the current settings, so all but the two intervals keep their values. With 10
    // and 20 ms the waiting instance notices the free bridge quickly.
    BridgeSupervisor::Settings quick = BridgeSupervisor::settings();
    quick.tick = 10ms;
    quick.claimRetry = 20ms;
    ScopedSettings settings(quick);

    // Built first, so it gets the bridge and the next processor has to wait. It is held by pointer
    // because the test destroys it halfway while the other lives on.
    auto owner = std::make_unique<QOVvstAudioProcessor>();
    QOVvstAudioProcessor waiting;
    QOVvstAudioProcessorEditor editor(waiting);
    auto &button = dynamic_cast<juce::TextButton &>(*childNamed(editor, "Button - Launch"));
    auto &bridgeLabel = *childNamed(editor, "mLbTellBridgeExist");
    EXPECT_EQ(editor.connState(), QOVvstAudioProcessorEditor::BridgeExists);
    EXPECT_EQ(button.getButtonText(), "Bridge Exist");
    EXPECT_TRUE(bridgeLabel.isVisible());
    EXPECT_TRUE(editor.reasonText().startsWith("Another QOV Bridge instance in this program owns the bridge."));

    // Letting the owner go frees the bridge. The waiting processor claims it on a later retry, so
    // the change of state is polled and not expected at once.
    owner.reset();
    ASSERT_TRUE(pumpUntil([&] { return editor.connState() == QOVvstAudioProcessorEditor::Normal; }));
    EXPECT_GT(waiting.port, 0);
    EXPECT_EQ(button.getButtonText(), "Launch & Connect\nQOV Studio");
    EXPECT_TRUE(button.isEnabled());
    // White text and the missing property show that the styling of the earlier state was undone;
    // otherwise the launch button would keep its red notice colour.
    EXPECT_EQ(button.findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_FALSE(button.getProperties().contains("disabled_alpha"));
    EXPECT_FALSE(bridgeLabel.isVisible());
    EXPECT_TRUE(childOfType<LoudnessMeter>(editor)->isVisible());
    // No launcher link in this home: the reason is now the launch's.
    const std::string notInstalled = "QOV Studio is not installed: nothing at " + linkPath(home.path()) + ".";
    // Polled separately from the state, as the text may follow a little later than the state does.
    EXPECT_TRUE(pumpUntil([&] { return editor.reasonText().toStdString() == notInstalled; })) << editor.reasonText();

    StudioPeer studio;
    // A real connection to the port opened after the takeover shows that the instance is listening
    // and that its editor follows the link, beyond having changed its texts.
    ASSERT_TRUE(studio.connectAndGreet(waiting.port));
    auto &ipcInfo = dynamic_cast<juce::Label &>(*childNamed(editor, "mLbIpcInfo"));
    ASSERT_TRUE(pumpUntil([&] { return ipcInfo.getText().endsWith("\r\nConnected"); }));
    EXPECT_EQ(ipcInfo.getText(), "Port:" + juce::String(waiting.port) + "\r\nConnected");
    EXPECT_FALSE(button.isVisible());
    EXPECT_FALSE(childNamed(editor, "mLbReason")->isVisible());
}
