/*
 * Declares the unit that saves the dictionary data to a file.
 */
#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestDumpCMUDictDataUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestDumpCMUDictDataUnit(QObject *parent = nullptr);

    void exec() override;
};
