/*
 * Looks up scales by name in a constant hash that is built once, on the first call of either
 * public function. Because the table never changes afterwards, the references handed out stay
 * valid until static destruction.
 */
#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRMusicalScales.h"

#include <QHash>

#include <initializer_list>

namespace RIRMusicalScales {

namespace {

// Turns a list of semitone offsets into flags: {0, 4, 7} sets entries 0, 4 and 7 and leaves the
// other nine false. Offsets must be 0 to 11, since the array index is not checked.
Mask makeMask(std::initializer_list<int> tones)
{
    Mask result{};
    for (int tone : tones)
        result[static_cast<size_t>(tone)] = true;
    return result;
}

const QHash<QString, Mask> &table()
{
    static const QHash<QString, Mask> s_table = {
        {QStringLiteral("Major"), makeMask({0, 2, 4, 5, 7, 9, 11})},
        {QStringLiteral("Major Pentatonic"), makeMask({0, 2, 4, 7, 9})},
        {QStringLiteral("Harmonic Major"), makeMask({0, 2, 4, 5, 7, 8, 11})},
        {QStringLiteral("Minor"), makeMask({0, 2, 3, 5, 7, 8, 10})},
        {QStringLiteral("Melodic Minor"), makeMask({0, 2, 3, 5, 7, 9, 11})},
        {QStringLiteral("Minor Pentatonic"), makeMask({0, 3, 5, 7, 10})},
        {QStringLiteral("Harmonic Minor"), makeMask({0, 2, 3, 5, 7, 8, 11})},
        {QStringLiteral("Minor Blues"), makeMask({0, 3, 5, 6, 7, 10})},
        {QStringLiteral("Dorian"), makeMask({0, 2, 3, 5, 7, 9, 10})},
        {QStringLiteral("Mixolydian"), makeMask({0, 2, 4, 5, 7, 9, 10})},
        {QStringLiteral("Lydian"), makeMask({0, 2, 4, 6, 7, 9, 11})},
        {QStringLiteral("Phrygian"), makeMask({0, 1, 3, 5, 7, 8, 10})},
        {QStringLiteral("Locrian"), makeMask({0, 1, 3, 5, 6, 8, 10})},
        {QStringLiteral("Hirajoshi"), makeMask({0, 2, 3, 7, 8})},
        {QStringLiteral("Japanese Insen"), makeMask({0, 1, 5, 7, 10})},
        {QStringLiteral("Arabic"), makeMask({0, 1, 4, 5, 7, 8, 11})},
    };
    return s_table;
}

} // namespace

const Mask &mask(const QString &name)
{
    // Names match exactly, including case and spaces, so "major" is not found.
    const auto &scales = table();
    const auto it = scales.constFind(name);
    if (it != scales.constEnd())
        return it.value();
    // The result is dereferenced without a check, so the "Major" entry must stay in the table
    // under this spelling.
    return scales.find(QStringLiteral("Major")).value();
}

bool isKnown(const QString &name)
{
    return table().contains(name);
}

} // namespace RIRMusicalScales
