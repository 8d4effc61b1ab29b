#pragma once

#include <QMetaType>

// The part of a recipe that a copy or paste of the editor's left column refers to.
enum class RecipeLeft : int {
    VoiceMix = 0, // every seed with its timbre and style weights
    Timbre = 1, // the timbre weights only
    Style = 2, // the style weights only
};

Q_DECLARE_METATYPE(RecipeLeft)
