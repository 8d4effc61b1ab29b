#pragma once

class SingPatternEditState;

// What the piano roll showed: its horizontal and vertical zoom and the pitch at the top edge.
// Kept in memory by the piano-roll state, shared by all patterns; -1 marks a field unset.
struct SingPatternEditVision
{
    double horScaleFactor = -1;
    double verScaleFactor = -1;
    double topSemitone = -1;

    SingPatternEditVision() = default;
    // The state's present zoom factors and the pitch at its view's top edge.
    explicit SingPatternEditVision(SingPatternEditState *state);

    bool horValid() const;
    bool verValid() const;
    bool isValid() const { return horValid() && verValid(); }
};
