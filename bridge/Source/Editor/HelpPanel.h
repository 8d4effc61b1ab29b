#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// Three pages of help with page dots; the editor switches pages and visibility.
class HelpPanel : public juce::Component
{
public:
    static constexpr int kPageCount = 3;
    static constexpr juce::uint32 kActiveDotColour = 0xff9087f6;
    static constexpr juce::uint32 kDotColour = 0x4cffffff;

    HelpPanel();
    ~HelpPanel() override;

    void paint(juce::Graphics &) override;
    void resized() override;

    int mCurrentPage = 0;
    std::array<juce::String, kPageCount> mTitles;
    std::array<juce::String, kPageCount> mTexts;
    float mDotSize = 10.0f;
    float mDotSpacing = 17.0f;
    float mDotOffsetX = 0.0f;
    float mDotBottom = 19.0f;
    std::unique_ptr<juce::Label> mLbTitle;
    std::unique_ptr<juce::Label> mLbText;

    // The bounding box of page dot i (0..2).
    juce::Rectangle<float> dotBounds(int i) const;
};

// Editor-look labels: not editable, with the text-editor colours the plug-in uses.
void configureStaticLabel(juce::Label &label, float fontHeight, juce::Justification justification);
