#pragma once

#include "PluginTestSupport.h"
#include "proto/QOVvst.pb.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class QOVvstAudioProcessor;
class QOVvstAudioProcessorEditor;

namespace bridgedemo {

// Lets the editor's windows live on an X server without a window manager (xvfb-run):
// call once before JUCE starts.
void tolerateBareXServer();

// Runs the message loop until `done` answers true or `timeoutMs` passed; true when done.
// The time-out only ends a wait that has gone wrong.
bool pumpUntil(const std::function<bool()> &done, int timeoutMs = 20000);
// Runs the messages that are waiting now.
void pumpPending();

// Finds a direct child of `parent` by component name; the n-th when several share it.
juce::Component *childNamed(juce::Component &parent, const juce::String &name, int nth = 0);
template <typename T> T *childOfType(juce::Component &parent)
{
    for (auto *child : parent.getChildren())
        if (auto *typed = dynamic_cast<T *>(child))
            return typed;
    return nullptr;
}

juce::Image snapshot(juce::Component &component);
bool writePng(const juce::Image &image, const juce::File &file);

// The scenes of the visual check, each an editor in one state, written as PNGs into
// `folder`; returns the files written (empty entries for scenes that failed).
struct Scene
{
    juce::String name; // the PNG's base name
    bool written = false;
};
std::vector<Scene> writeScenes(const juce::File &folder);

} // namespace bridgedemo
