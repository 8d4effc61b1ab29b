/*
 * Declares the unit that logs the calling codes in numeric order.
 */
#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestAreaCodeUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestAreaCodeUnit(QObject *parent = nullptr);

    void exec() override;
};
