/*
 * Lets the user start the studio, see the output level and connection, and read the help pages.
 * Change messages, help page switches and the end of a connection wait all lead to
 * updateConnectionState(), which derives the look of the widgets from the processor, the
 * supervisor's status, the help panel's visibility and the wait timer. A click on the launch
 * button starts that timer; a connection stops it, otherwise onConnectionWaitElapsed() shows a
 * warning with the reason. Since the timer doubles as the waiting flag, it has to be stopped
 * before the state is worked out again.
 */
#include "PluginEditor.h"

#include "BinaryData.h"
#include "HelpPanel.h"
#include "LoudnessMeter.h"
#include "PluginProcessor.h"
#include "QOVLookAndFeel.h"
#include "QOVWarning.h"

#include "proto/QOVvstFrame.h"

namespace
{
constexpr juce::uint32 kBackgroundColour = 0xff292c32;
constexpr juce::uint32 kCardColour = 0xff202226;

juce::Image imageOf(const char *data, int size)
{
    // The cache returns an image it still holds instead of decoding the data again, which suits
    // showHelpPage(), where the icons are fetched on each page switch.
    return juce::ImageCache::getFromMemory(data, size);
}

void setHelpButtonImages(juce::ImageButton &button, const juce::Image &normal, const juce::Image &over)
{
    // The flags keep the button's size, scale the image to it and preserve its proportions. The
    // overlay colours are fully transparent, so the icons keep their own colours, and the pressed
    // state reuses the normal image.
    button.setImages(false, true, true, normal, 1.0f, juce::Colour(0x00000000), over, 1.0f,
                     juce::Colour(0x00000000), normal, 1.0f, juce::Colour(0x00000000));
}

void styleSmallButton(juce::TextButton &button, const juce::String &text)
{
    button.setButtonText(text);
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(kCardColour));
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colours::white);
}

// Repaints only when the text really changes.
void setTextIfDifferent(juce::Button &button, const juce::String &text)
{
    if (button.getButtonText() != text)
        button.setButtonText(text);
}

const juce::String kLaunchText = "Launch & Connect\nQOV Studio";
constexpr juce::uint32 kReasonColour = 0xffeb5757;
// A launch went out and nothing is known to be wrong: the studio may be slow to start.
const juce::String kNoConnectionYet
    = "QOV Studio has not connected yet. It may still be starting; the bridge starts it again if it does not connect.";
} // namespace

// One shot per start: a JUCE timer repeats until it is stopped. The stop comes after the callback,
// so a restart from inside the callback would not last.
void QOVvstAudioProcessorEditor::ConnWaitTimer::timerCallback()
{
    if (callback)
        callback();
    stopTimer();
}

QOVvstAudioProcessorEditor::QOVvstAudioProcessorEditor(QOVvstAudioProcessor &p)
    : juce::AudioProcessorEditor(&p), processor(p)
{
    // JUCE delivers change messages on the message thread, where editors are also built, so no
    // callback can arrive while the widgets below are still null.
    processor.connectionBroadcaster.addChangeListener(this);
    // This sets the default for every component without a look of its own, not just for this
    // editor.
    juce::LookAndFeel::setDefaultLookAndFeel(&QOVLookAndFeel::instance());

    mWarning = std::make_unique<QOVWarning>();
    mConnWaitTimer.callback = [this] { onConnectionWaitElapsed(); };

    mLbIpcInfo = std::make_unique<juce::Label>("mLbIpcInfo");
    addAndMakeVisible(mLbIpcInfo.get());
    configureStaticLabel(*mLbIpcInfo, 13.0f, juce::Justification::topRight);
    mLbIpcInfo->setColour(juce::Label::textColourId, juce::Colour(0xff7e7e7e));

    mLoudnessMeter = std::make_unique<LoudnessMeter>(processor);
    addAndMakeVisible(mLoudnessMeter.get());

    mBtnShowHelp = std::make_unique<juce::ImageButton>("mBtnShowHelp");
    addAndMakeVisible(mBtnShowHelp.get());
    mBtnShowHelp->addListener(this);
    {
        const auto normal = imageOf(BinaryData::HelpIcon_png, BinaryData::HelpIcon_pngSize);
        const auto over = imageOf(BinaryData::HelpIconOver_png, BinaryData::HelpIconOver_pngSize);
        mBtnShowHelp->setImages(false, true, false, normal, 1.0f, juce::Colours::white, over, 1.0f,
                                juce::Colours::white, normal, 1.0f, juce::Colours::white);
    }

    mBtnLaunch = std::make_unique<juce::TextButton>("Button - Launch");
    addAndMakeVisible(mBtnLaunch.get());
    // This text is only a start value; updateConnectionState() replaces it before the constructor
    // ends.
    styleSmallButton(*mBtnLaunch, "Launch & Connect QOV Studio");
    mBtnLaunch->addListener(this);
    mBtnLaunch->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mBtnLaunch->setColour(juce::TextButton::textColourOnId, juce::Colours::white);

    mBtnDisconnect = std::make_unique<juce::TextButton>("Button - Disconnect");
    addAndMakeVisible(mBtnDisconnect.get());
    styleSmallButton(*mBtnDisconnect, "Disconnect");
    mBtnDisconnect->addListener(this);
    mBtnDisconnect->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    mBtnDisconnect->setColour(juce::TextButton::textColourOnId, juce::Colour(0xffff0000));

    mBtnBringToFront = std::make_unique<juce::TextButton>("Button-Show Qov");
    addAndMakeVisible(mBtnBringToFront.get());
    styleSmallButton(*mBtnBringToFront, "Bring to front");
    mBtnBringToFront->addListener(this);

    mBtnReloadPreset = std::make_unique<juce::TextButton>("mBtnReloadPreset");
    addAndMakeVisible(mBtnReloadPreset.get());
    styleSmallButton(*mBtnReloadPreset, "Reload Preset");
    mBtnReloadPreset->addListener(this);

    mBtnHelpPrev = std::make_unique<juce::ImageButton>("new button");
    // addChildComponent() leaves the button hidden; showHelpPage() shows both arrows together with
    // the help panel.
    addChildComponent(mBtnHelpPrev.get());
    mBtnHelpPrev->addListener(this);
    setHelpButtonImages(*mBtnHelpPrev, imageOf(BinaryData::ArrowLeft_png, BinaryData::ArrowLeft_pngSize),
                        imageOf(BinaryData::ArrowLeftOver_png, BinaryData::ArrowLeftOver_pngSize));

    mBtnHelpNext = std::make_unique<juce::ImageButton>("new button");
    addChildComponent(mBtnHelpNext.get());
    mBtnHelpNext->addListener(this);
    setHelpButtonImages(*mBtnHelpNext, imageOf(BinaryData::ArrowRight_png, BinaryData::ArrowRight_pngSize),
                        imageOf(BinaryData::ArrowRightOver_png, BinaryData::ArrowRightOver_pngSize));

    mLbTellBridgeExist = std::make_unique<juce::Label>("mLbTellBridgeExist", "Can't open multiple bridge at once");
    addChildComponent(mLbTellBridgeExist.get());
    configureStaticLabel(*mLbTellBridgeExist, 15.0f, juce::Justification::centredTop);
    mLbTellBridgeExist->getProperties().set("light", true);

    mLbReason = std::make_unique<juce::Label>("mLbReason");
    addChildComponent(mLbReason.get());
    configureStaticLabel(*mLbReason, 13.0f, juce::Justification::centredTop);
    mLbReason->setColour(juce::Label::textColourId, juce::Colour(kReasonColour));

    mLogo = juce::Drawable::createFromImageData(BinaryData::Logo_svg, BinaryData::Logo_svgSize);

    mBtnLaunch->getProperties().set("bold", true);
    mBtnLaunch->getProperties().set("font_height", 24.0);

    for (auto *button : {mBtnReloadPreset.get(), mBtnBringToFront.get(), mBtnDisconnect.get()})
        button->setColour(juce::ComboBox::outlineColourId, juce::Colour(kBackgroundColour));

    mHelpPanel = std::make_unique<HelpPanel>();
    mHelpPanel->setVisible(false);
    mHelpPanel->setBounds(66, 0, 340, 220);
    addChildComponent(mHelpPanel.get());

    // Calls resized() at once, which uses the labels, meter and buttons without null checks, so
    // they must all exist by now.
    setSize(472, 220);

    mWarning->setAlwaysOnTop(true);
    // The warning is a desktop window of its own, not a child of the editor, so its bounds are
    // later given in screen coordinates.
    mWarning->addToDesktop();

    // Sets the first look from the present state, since changes made before the editor was opened
    // send it no message.
    updateConnectionState();
}

QOVvstAudioProcessorEditor::~QOVvstAudioProcessorEditor()
{
    // First cut off what can call back into the editor: the change messages, then the timer, whose
    // callback holds this pointer.
    processor.connectionBroadcaster.removeChangeListener(this);
    mConnWaitTimer.stopTimer();
    mConnWaitTimer.callback = nullptr;
    // Passing false also finds the warning when another modal component lies in front of it. Its
    // modal state must end before the member is destroyed.
    if (mWarning != nullptr && mWarning->isCurrentlyModal(false))
        mWarning->exitModalState(0);
}

void QOVvstAudioProcessorEditor::paint(juce::Graphics &g)
{
    const bool helpShown = mHelpPanel->isVisible();
    const int w = getWidth();
    const int h = getHeight();

    g.fillAll(juce::Colour(kBackgroundColour));
    if (mLogo != nullptr)
        mLogo->drawWithin(g, juce::Rectangle<float>(24.0f, 24.0f, 72.0f, 72.0f), juce::RectanglePlacement::stretchToFit,
                          helpShown ? 0.0f : 1.0f);

    g.setColour(juce::Colour(kCardColour));
    // The card matches the help panel's bounds: at width 472 it starts at 66 and is 340 wide.
    // Without help it runs from 120 to 448, leaving a margin of 24 on the right.
    if (helpShown)
        g.fillRect(w / 2 - 170, 0, 340, h);
    else
        g.fillRect(w - 352, 0, 328, h);
}

// Places everything for the unconnected layout; updateConnectionState() moves the meter and the
// lower buttons when a connection exists.
void QOVvstAudioProcessorEditor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    mLbIpcInfo->setBounds(w - 112, h - 220, 88, 64);
    mLoudnessMeter->setBounds(w - 328, h / 2 - 40, 280, 80);
    mBtnShowHelp->setBounds(33, h - 87, 54, 54);
    // Same bounds as the meter. The button was added later, so it lies in front and covers the
    // meter until a connection hides it.
    mBtnLaunch->setBounds(w - 328, h / 2 - 40, 280, 80);
    mBtnDisconnect->setBounds(w - 127, h / 2 + 51, 79, 36);
    mBtnBringToFront->setBounds(w - 226, h / 2 + 51, 91, 36);
    mBtnReloadPreset->setBounds(w - 328, h / 2 + 51, 94, 36);
    mBtnHelpPrev->setBounds(18, h / 2 - 15, 30, 30);
    mBtnHelpNext->setBounds(w - 48, h / 2 - 15, 30, 30);
    mLbTellBridgeExist->setBounds(w - 328, h / 2, 280, 30);
    // Overlaps the row of small buttons, but the two are not shown together: the row needs a
    // connection, and the reason is blank while connected.
    mLbReason->setBounds(w - 328, h / 2 + 44, 280, h / 2 - 46);
}

void QOVvstAudioProcessorEditor::changeListenerCallback(juce::ChangeBroadcaster *)
{
    updateConnectionState();
}

// Recomputes the whole look from the current state, so it can be called at any time on the message
// thread and repeated without harm. Each visibility also depends on helpHidden, because the help
// panel takes the place of the normal widgets.
void QOVvstAudioProcessorEditor::updateConnectionState()
{
    const bool connected = processor.isConnected();
    const bool helpHidden = ! mHelpPanel->isVisible();
    const int w = getWidth();
    const int h = getHeight();

    mBtnShowHelp->setVisible(helpHidden);
    mLbIpcInfo->setVisible(helpHidden);

    // Fetched once, so that the problem and the reason used below belong to the same moment.
    const BridgeSupervisor::Status status = processor.supervisor.status();
    // Without the lock, a failed server counts as an error and any other status as a bridge owned
    // elsewhere. With the lock, a negative port means there is no server to connect to.
    if (! processor.holdsBridgeLock)
        mConnState = status.problem == BridgeSupervisor::Problem::NoServer ? ServerError : BridgeExists;
    else if (processor.port < 0)
        mConnState = ServerError;
    else
        mConnState = Normal;

    mLoudnessMeter->setVisible(helpHidden && mConnState == Normal);

    auto &launchProperties = mBtnLaunch->getProperties();
    if (mConnState == BridgeExists)
    {
        launchProperties.set("disabled_alpha", 1.0);
        launchProperties.set("text_offset_y", -10);
    }
    else
    {
        launchProperties.remove("disabled_alpha");
        launchProperties.remove("text_offset_y");
    }

    // The label lies over the lower part of the launch button: at height 220 it covers y 110 to
    // 140 of the button's 70 to 150.
    mLbTellBridgeExist->setVisible(mConnState == BridgeExists && helpHidden);

    const juce::String reason = connected ? juce::String() : juce::String(status.reason);
    // Writes the label only on a real change, which spares needless repaints. The text is kept
    // while help hides the label, so reasonText() can still read it.
    if (mLbReason->getText() != reason)
        mLbReason->setText(reason, juce::dontSendNotification);
    mLbReason->setVisible(helpHidden && reason.isNotEmpty());

    if (mConnState == BridgeExists)
    {
        mBtnLaunch->setColour(juce::TextButton::textColourOffId, juce::Colour(0xffeb5757));
        mBtnLaunch->setColour(juce::ComboBox::outlineColourId, juce::Colour(0x80ffffff));
    }
    else
    {
        mBtnLaunch->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
        // Drops the override so that the outline colour comes from the look and feel again.
        mBtnLaunch->removeColour(juce::ComboBox::outlineColourId);
    }

    // An error state comes before the connection: even if isConnected() is true, the launch button
    // stays visible but disabled and the connection buttons are hidden.
    if (mConnState != Normal)
    {
        setTextIfDifferent(*mBtnLaunch, mConnState == BridgeExists ? "Bridge Exist" : "ERROR");
        mBtnLaunch->setEnabled(false);
        mBtnLaunch->setVisible(helpHidden);
        mBtnReloadPreset->setVisible(false);
        mBtnDisconnect->setVisible(false);
        mBtnBringToFront->setVisible(false);
    }
    else if (connected)
    {
        mConnWaitTimer.stopTimer(); // the click is answered
        mBtnLaunch->setVisible(false);
        // With the launch button gone, the meter and the row below move up by 18 pixels: at height
        // 220 the meter goes from y 70 to 52 and the row from 161 to 143.
        mLoudnessMeter->setBounds(w - 328, h / 2 - 58, 280, 80);
        mBtnDisconnect->setBounds(w - 127, h / 2 + 33, 79, 36);
        mBtnBringToFront->setBounds(w - 226, h / 2 + 33, 91, 36);
        mBtnReloadPreset->setBounds(w - 328, h / 2 + 33, 94, 36);
        mBtnReloadPreset->setVisible(helpHidden);
        mBtnDisconnect->setVisible(helpHidden);
        mBtnBringToFront->setVisible(helpHidden);
    }
    else
    {
        // A click waits for its connection (or the warning) whatever else changes meanwhile.
        const bool waiting = mConnWaitTimer.isTimerRunning();
        setTextIfDifferent(*mBtnLaunch, waiting ? "CONNECTING..." : kLaunchText);
        // Also enables the button again after an error state had disabled it.
        mBtnLaunch->setEnabled(! waiting);
        mBtnLaunch->setVisible(helpHidden);
        mLoudnessMeter->setBounds(w - 328, h / 2 - 40, 280, 80);
        mBtnReloadPreset->setVisible(false);
        mBtnDisconnect->setVisible(false);
        mBtnBringToFront->setVisible(false);
    }

    mLbIpcInfo->setText("Port:" + juce::String(processor.port) + "\r\n" + (connected ? "Connected" : "Disconnected"),
                        juce::dontSendNotification);
}

void QOVvstAudioProcessorEditor::buttonClicked(juce::Button *button)
{
    if (button == mBtnShowHelp.get())
    {
        showHelpPage(true, 0);
    }
    else if (button == mBtnLaunch.get())
    {
        processor.launchStudioApp();
        // The same look that updateConnectionState() gives while the timer runs, so a change
        // message during the wait does not alter it. The disabled button also prevents a second
        // launch by click before the wait ends.
        setTextIfDifferent(*mBtnLaunch, "CONNECTING...");
        mBtnLaunch->setEnabled(false);
        mConnWaitTimer.startTimer(mConnectionWaitMs);
    }
    else if (button == mBtnDisconnect.get())
    {
        processor.dropConnection();
    }
    else if (button == mBtnBringToFront.get())
    {
        // Without a display there is no clipboard to own (and JUCE's X11 call would crash).
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
            juce::SystemClipboard::copyTextToClipboard(juce::String(processor.port));
        // Sent even when there is no display and the clipboard step was skipped.
        processor.sendQOVvstMsg(qovvst::makeMessage("show_window"));
    }
    else if (button == mBtnReloadPreset.get())
    {
        processor.sendProjectData();
    }
    else if (button == mBtnHelpPrev.get())
    {
        // Going back from the first page closes the help, as going on from the last page does.
        // Both pass page 0, so the panel is left at its start.
        const int page = mHelpPanel->mCurrentPage;
        if (page == 0)
            showHelpPage(false, 0);
        else
            showHelpPage(true, page - 1);
    }
    else if (button == mBtnHelpNext.get())
    {
        const int page = mHelpPanel->mCurrentPage;
        if (page == HelpPanel::kPageCount - 1)
            showHelpPage(false, 0);
        else
            showHelpPage(true, page + 1);
    }
}

// Shows or hides the help and switches its page. A page out of range leaves the current page as it
// is, but visible still takes effect.
void QOVvstAudioProcessorEditor::showHelpPage(bool visible, int page)
{
    if (mHelpPanel == nullptr)
        return;

    if (page >= 0 && page < HelpPanel::kPageCount && page != mHelpPanel->mCurrentPage)
    {
        mHelpPanel->mCurrentPage = page;
        mHelpPanel->mLbTitle->setText(mHelpPanel->mTitles[static_cast<size_t>(page)], juce::dontSendNotification);
        mHelpPanel->mLbText->setText(mHelpPanel->mTexts[static_cast<size_t>(page)], juce::dontSendNotification);
        mHelpPanel->repaint();
    }
    // Must come before updateConnectionState() below, which reads the panel's visibility to decide
    // what else may be shown.
    mHelpPanel->setVisible(visible);

    const auto close = imageOf(BinaryData::Close_png, BinaryData::Close_pngSize);
    const auto closeOver = imageOf(BinaryData::CloseOver_png, BinaryData::CloseOver_pngSize);
    // Read back from the panel rather than taken from the argument, which may have been out of
    // range. The close icon appears on the first and last page, where buttonClicked() closes the
    // help.
    const int current = mHelpPanel->mCurrentPage;
    if (current == 0)
        setHelpButtonImages(*mBtnHelpPrev, close, closeOver);
    else
        setHelpButtonImages(*mBtnHelpPrev, imageOf(BinaryData::ArrowLeft_png, BinaryData::ArrowLeft_pngSize),
                            imageOf(BinaryData::ArrowLeftOver_png, BinaryData::ArrowLeftOver_pngSize));
    if (current == HelpPanel::kPageCount - 1)
        setHelpButtonImages(*mBtnHelpNext, close, closeOver);
    else
        setHelpButtonImages(*mBtnHelpNext, imageOf(BinaryData::ArrowRight_png, BinaryData::ArrowRight_pngSize),
                            imageOf(BinaryData::ArrowRightOver_png, BinaryData::ArrowRightOver_pngSize));

    mBtnHelpPrev->setVisible(visible);
    mBtnHelpNext->setVisible(visible);

    updateConnectionState();
    // paint() picks the logo's opacity and the card's position by the panel's visibility, so the
    // editor's own background must be redrawn too.
    repaint();
}

// Holds what the last updateConnectionState() wrote: empty while connected or when the supervisor
// reported no reason.
juce::String QOVvstAudioProcessorEditor::reasonText() const
{
    return mLbReason->getText();
}

void QOVvstAudioProcessorEditor::onConnectionWaitElapsed()
{
    // timerCallback() stops the timer only after this returns. Without the stop here,
    // updateConnectionState() would still see a wait and leave the button disabled at
    // "CONNECTING...".
    mConnWaitTimer.stopTimer();
    updateConnectionState();
    if (processor.isConnected())
        return;

    // Read after the update above, so the warning gives the supervisor's latest reason.
    const juce::String reason = reasonText();
    mWarning->setMessage(reason.isNotEmpty() ? reason : kNoConnectionYet);

    // Centres the warning over the editor, in screen coordinates. For an editor at x 100 with
    // width 472, a warning of width W starts at 100 + (472 - W) / 2.
    const auto screen = localAreaToGlobal(getLocalBounds());
    mWarning->setBounds(screen.getX() + (screen.getWidth() - QOVWarning::kWidth) / 2,
                        screen.getY() + (screen.getHeight() - QOVWarning::kHeight) / 2, QOVWarning::kWidth,
                        QOVWarning::kHeight);
    mWarning->setVisible(true);
    // Takes the keyboard focus. The last argument keeps JUCE from deleting the window when it is
    // dismissed: mWarning owns it and it is shown again after a later failed wait.
    mWarning->enterModalState(true, nullptr, false);
}
