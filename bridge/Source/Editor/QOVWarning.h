#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The "Failed to Connect" window with the reason: a desktop window of its own, kept hidden
// between uses.
class QOVWarning : public juce::ResizableWindow, public juce::Button::Listener
{
public:
    static constexpr int kWidth = 440;
    static constexpr int kHeight = 180;

    QOVWarning();
    ~QOVWarning() override;

    void userTriedToCloseWindow() override;
    void paint(juce::Graphics &) override;
    void resized() override;
    void buttonClicked(juce::Button *) override;

    juce::TextButton &okButton() { return *mBtnOk; }
    void setMessage(const juce::String &text);
    juce::String message() const;

private:
    void dismiss();

    std::unique_ptr<juce::TextButton> mBtnOk;
    std::unique_ptr<juce::Label> mLbTitle;
    std::unique_ptr<juce::Label> mLbMessage;
};
