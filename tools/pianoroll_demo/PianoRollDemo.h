#pragma once

class PianoRollDemo
{
public:
    PianoRollDemo();
};
