#pragma once

#include <QString>

#include <array>

// The musical scales the piano roll knows: twelve flags per scale, one per semitone above
// the key (true = tone of the scale). Built on first use, shared, read-only.
namespace RIRMusicalScales {

using Mask = std::array<bool, 12>;

// The scale of that name; an unknown name gives "Major" (callers warn where it is set).
const Mask &mask(const QString &name);
bool isKnown(const QString &name);

} // namespace RIRMusicalScales
