/*
 * Turns the paging choices of the general settings into the numbers used for page turns. The three
 * numeric getters read the settings on each call and keep no copy, so a change counts from the
 * next call on.
 */
#include "Feature/Settings/SettingsHelper.h"

#include "Base/Core/Animation/AnimationCompositePath.h"
#include "Base/Core/Animation/AnimationPathST.h"
#include "Component/Plugin/Settings/SettingsGeneralDataGroup.h"
#include "Component/Plugin/Settings/SettingsPlugin.h"

namespace {

using namespace SettingsGeneralDataDefine;

// Null if either the plug-in or its general group is missing; the callers then fall back to a
// fixed choice.
const SettingsGeneralDataGroup *generalSettings()
{
    const SettingsPlugin *settings = SettingsPlugin::instance();
    return settings ? settings->general() : nullptr;
}

} // namespace

double SettingsHelper::PageDuration()
{
    const SettingsGeneralDataGroup *general = generalSettings();
    const PagingAnimationSpeed speed
        = general ? general->pagingAnimationSpeed() : PagingAnimationSpeed::Standard;
    switch (speed) {
    case PagingAnimationSpeed::Standard:
        return 0.5;
    case PagingAnimationSpeed::Slow:
        return 0.8;
    default:
        return 0.0;
    }
}

double SettingsHelper::PagePosition()
{
    // With Percent80 and a viewport 1000 pixels wide, the page turns once the playhead is beyond
    // 800 pixels.
    const SettingsGeneralDataGroup *general = generalSettings();
    const PagingTriggerPosition position
        = general ? general->pagingTriggerPosition() : PagingTriggerPosition::Percent90;
    switch (position) {
    case PagingTriggerPosition::Percent70:
        return 0.7;
    case PagingTriggerPosition::Percent80:
        return 0.8;
    default:
        return 0.9;
    }
}

AnimationPath *SettingsHelper::PageAnimationPath()
{
    return new AnimationCompositePath(AnimationPathST::Sin(3), AnimationPathST::OutPower(3));
}

double SettingsHelper::TempPageDuration()
{
    const SettingsGeneralDataGroup *general = generalSettings();
    const PagingBypassVision bypass
        = general ? general->pagingBypassVision() : PagingBypassVision::LessThanHalf5Seconds;
    switch (bypass) {
    case PagingBypassVision::LessThan5Seconds:
        return 5.0;
    // Half of five seconds, not half a second; this is also the result without settings.
    case PagingBypassVision::LessThanHalf5Seconds:
        return 2.5;
    default:
        return 0.0;
    }
}
