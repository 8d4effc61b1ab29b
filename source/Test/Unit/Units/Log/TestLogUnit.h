#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestLogUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestLogUnit(QObject *parent = nullptr);

    void exec() override;
};
