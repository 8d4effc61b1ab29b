#pragma once

#include "Test/Unit/TestBaseUnit.h"

// Logs what the path helpers make of a fixed set of inputs. GUI thread only.
class TestPathHelperUnit : public TestBaseUnit
{
public:
    explicit TestPathHelperUnit(QObject *parent = nullptr);

    void exec() override;
};
