/*
 * Declares the unit that makes the dictionary helper reload its data.
 */
#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestRestoreInternalCMUDictDataUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestRestoreInternalCMUDictDataUnit(QObject *parent = nullptr);

    void exec() override;
};
