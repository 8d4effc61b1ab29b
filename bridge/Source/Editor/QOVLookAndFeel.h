#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Buttons and labels of the plug-in in Jost. Per-component hints come as component
// properties: "bold", "light" (labels), "font_height", "disabled_alpha", "text_offset_y"
// (text buttons).
class QOVLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QOVLookAndFeel();
    ~QOVLookAndFeel() override;

    void drawButtonBackground(juce::Graphics &, juce::Button &, const juce::Colour &backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton &, int buttonHeight) override;
    void drawButtonText(juce::Graphics &, juce::TextButton &, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;
    void drawLabel(juce::Graphics &, juce::Label &) override;
    juce::Font getLabelFont(juce::Label &) override;

    juce::Typeface::Ptr bookTypeface() const { return mBookTypeface; }
    juce::Typeface::Ptr boldTypeface() const { return mBoldTypeface; }
    juce::Typeface::Ptr lightTypeface() const { return mLightTypeface; }

    // The one instance of the process, shared by every processor and editor.
    static QOVLookAndFeel &instance();

private:
    float mDefaultFontHeight = 20.0f;
    juce::Typeface::Ptr mBookTypeface;
    juce::Typeface::Ptr mBoldTypeface;
    juce::Typeface::Ptr mLightTypeface;
};
