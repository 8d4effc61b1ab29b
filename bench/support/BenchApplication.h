#pragma once

#include "BenchStart.h"
#include "support/FakeEngine.h"

// The start of a painting benchmark on the tests' fake engine front. GUI thread only.
class BenchApplication : public BenchStart
{
public:
    BenchApplication(int &argc, char **argv)
        : BenchStart(argc, argv)
    {
        FakeEngine::reset();
    }
};
