/*
 * Shows one help page as a title and a text above a row of three dots, the current one in a
 * stronger colour. The constructor stores the words of all pages but shows the first; the editor
 * later writes other pages into the labels and sets mCurrentPage, which paint() reads to pick the
 * highlighted dot.
 */
#include "HelpPanel.h"

void configureStaticLabel(juce::Label &label, float fontHeight, juce::Justification justification)
{
    label.setFont(juce::Font(fontHeight, juce::Font::plain).withTypefaceStyle("Regular"));
    label.setJustificationType(justification);
    label.setEditable(false, false, false);
    label.setColour(juce::TextEditor::textColourId, juce::Colours::black);
    label.setColour(juce::TextEditor::backgroundColourId, juce::Colour(0x00000000));
}

HelpPanel::HelpPanel()
{
    mTitles = {"Launch & Connect!", "One-Way-Link Playback", "Project to DiruvaZev"};
    mTexts = {
        "Click \"Connect QOV Studio\" then create a bus to the track where the Bridge was loaded in DAW.",
        "If the DAW is on pause, you can control QOV Studio playback directly, but QOV Studio will follow "
        "the play/pause action of the DAW.",
        "The save action of the DAW will contain the project currently loaded on QOV Studio as a DiruvaZev.\n"
        "On the next launch of this DAW project, you can restore the DiruvaZev by re - connecting to QOV "
        "Studio."};

    // Both labels must start with the first page's words: the editor's showHelpPage() skips its
    // text update when the page asked for is already mCurrentPage, which starts at 0.
    mLbTitle = std::make_unique<juce::Label>("new label", "Launch & Connect!");
    addAndMakeVisible(mLbTitle.get());
    configureStaticLabel(*mLbTitle, 30.0f, juce::Justification::topLeft);

    mLbText = std::make_unique<juce::Label>(
        "new label", juce::CharPointer_UTF8("Click \xe2\x80\x9c" "Connect QOV Studio\xe2\x80\x9d then create a bus "
                                            "to the track where the Bridge was loaded in DAW."));
    addAndMakeVisible(mLbText.get());
    configureStaticLabel(*mLbText, 19.0f, juce::Justification::topLeft);
    mLbText->setColour(juce::Label::textColourId, juce::Colour(0x80ffffff));

    // Comes after both labels are made, because setSize() calls resized(), which places them.
    setSize(340, 220);
}

HelpPanel::~HelpPanel() = default;

// x is the dot's left edge, so the middle dot starts at the centre line: at 340 by 220 the dots
// start at x 153, 170 and 187, with y 201.
juce::Rectangle<float> HelpPanel::dotBounds(int i) const
{
    const float x = static_cast<float>(getWidth() / 2) + mDotOffsetX + static_cast<float>(i - 1) * mDotSpacing;
    const float y = static_cast<float>(getHeight()) - mDotBottom;
    return {x, y, mDotSize, mDotSize};
}

void HelpPanel::paint(juce::Graphics &g)
{
    for (int i = 0; i < kPageCount; ++i)
    {
        g.setColour(juce::Colour(i == mCurrentPage ? kActiveDotColour : kDotColour));
        g.fillEllipse(dotBounds(i));
    }
}

void HelpPanel::resized()
{
    const int w = getWidth();
    mLbTitle->setBounds(30, 22, w - 60, 30);
    mLbText->setBounds(30, 59, w - 60, 120);
}
