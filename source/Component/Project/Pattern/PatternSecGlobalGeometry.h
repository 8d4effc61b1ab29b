#pragma once

#include <memory>

class BasePattern;

// A pattern's places in seconds on the project's time line, through the project's tempo
// map. GUI thread only.
struct PatternSecGlobalGeometry
{
    // Zeros (after the assertion "pattern") for null.
    static PatternSecGlobalGeometry calc(const std::shared_ptr<BasePattern> &pattern);

    double patternBegin = 0.0;
    double clipBegin = 0.0;
    double patternEnd = 0.0;
    double clipEnd = 0.0;
};
