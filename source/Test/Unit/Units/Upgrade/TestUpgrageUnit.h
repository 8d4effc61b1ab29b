#pragma once

#include "Test/Unit/TestBaseUnit.h"

// "Upgrade Alert Dialog Test": the upgrade dialog with fixed sample data; starts no upgrade.
class TestUpgrageUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestUpgrageUnit(QObject *parent = nullptr);

    void exec() override;
};
