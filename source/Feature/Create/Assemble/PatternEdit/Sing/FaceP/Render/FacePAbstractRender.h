#pragma once

class SingPatternEditState;

// What every parameter render holds: the editor state it reads the pattern from.
class FacePAbstractRender
{
public:
    explicit FacePAbstractRender(SingPatternEditState *state) : m_state(state) { }

    SingPatternEditState *state() const { return m_state; }

private:
    SingPatternEditState *m_state;
};
