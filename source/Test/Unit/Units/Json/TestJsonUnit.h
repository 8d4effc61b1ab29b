#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestJsonUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestJsonUnit(QObject *parent = nullptr);

    void exec() override;
};
