#pragma once

// The record of the master bus. Any thread.
struct MasterInfo
{
    MasterInfo() = default;
    explicit MasterInfo(float gain)
        : gain(gain)
    { }

    float gain = 0.0f;
};
