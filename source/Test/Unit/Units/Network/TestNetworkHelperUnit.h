#pragma once

#include "Test/Unit/TestBaseUnit.h"

// Logs every query look-up of QUrlHelper for one fixed URL.
class TestNetworkHelperUnit : public TestBaseUnit
{
public:
    explicit TestNetworkHelperUnit(QObject *parent = nullptr);

    void exec() override;
};
