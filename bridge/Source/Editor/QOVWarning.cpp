/*
 * Builds a fixed-size window with a title, a message and an OK button, whose message can be
 * replaced between showings. The OK button and a close request both end in dismiss(), which hides
 * the window without deleting it, so the owner can show it again.
 */
#include "QOVWarning.h"

#include "HelpPanel.h"

QOVWarning::QOVWarning() : juce::ResizableWindow("Warning", true)
{
    mBtnOk = std::make_unique<juce::TextButton>("new button");
    addAndMakeVisible(mBtnOk.get());
    mBtnOk->setButtonText("OK");
    mBtnOk->addListener(this);
    mBtnOk->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff202226));
    mBtnOk->setColour(juce::TextButton::buttonOnColourId, juce::Colours::white);

    mLbTitle = std::make_unique<juce::Label>("Label - Title", "Failed to Connect");
    addAndMakeVisible(mLbTitle.get());
    configureStaticLabel(*mLbTitle, 32.0f, juce::Justification::centred);
    mLbTitle->setFont(mLbTitle->getFont().withExtraKerningFactor(-0.035f));
    mLbTitle->setColour(juce::Label::textColourId, juce::Colour(0xffeb5757));
    // Read by QOVLookAndFeel::getLabelFont when that look and feel draws the label.
    mLbTitle->getProperties().set("bold", true);

    // The editor sets the reason before it shows the window.
    mLbMessage = std::make_unique<juce::Label>("Label - Message");
    addAndMakeVisible(mLbMessage.get());
    configureStaticLabel(*mLbMessage, 16.0f, juce::Justification::centredTop);

    setResizable(false, false);
    setDraggable(true);
    // Clicks on the labels fall through to the window, so it can be dragged by its text as well.
    mLbTitle->setInterceptsMouseClicks(false, false);
    mLbMessage->setInterceptsMouseClicks(false, false);

    // Setting the size calls resized(), which dereferences the button and both labels, so they
    // must exist by now.
    setSize(kWidth, kHeight);
}

QOVWarning::~QOVWarning()
{
    mBtnOk->removeListener(this);
}

void QOVWarning::setMessage(const juce::String &text)
{
    mLbMessage->setText(text, juce::dontSendNotification);
}

juce::String QOVWarning::message() const
{
    return mLbMessage->getText();
}

void QOVWarning::dismiss()
{
    // Ends a modal showing with result 0, and does nothing if the window is not modal; hiding is
    // therefore a separate step.
    exitModalState(0);
    setVisible(false);
}

void QOVWarning::userTriedToCloseWindow()
{
    dismiss();
}

void QOVWarning::paint(juce::Graphics &g)
{
    g.fillAll(juce::Colour(0xff202226));
}

void QOVWarning::resized()
{
    // ResizableWindow lays out its content component; the children are placed here instead.
    const int w = getWidth();
    const int h = getHeight();
    // At 440 by 180 the button spans y 120 to 156, and the message is 384 wide from x 28, ending
    // at y 116, just above it.
    mBtnOk->setBounds(w / 2 - 50, h - 60, 100, 36);
    mLbTitle->setBounds(0, 16, w, 24);
    // Room for four lines of a reason with its paths.
    mLbMessage->setBounds(w / 2 - (w - 56) / 2, 50, w - 56, h - 114);
}

void QOVWarning::buttonClicked(juce::Button *button)
{
    if (button == mBtnOk.get())
        dismiss();
}
