#pragma once

#include <QMetaType>

// The pages of the settings dialog; the values are the page buttons' "type" property.
enum class SettingsPage : int {
    Common = 1,
    Audio = 2,
    Upgrade = 3,
};
Q_DECLARE_METATYPE(SettingsPage)
