/*
 * Declares the unit that loads a raw dictionary file on request.
 */
#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestLoadRawCMUDictUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestLoadRawCMUDictUnit(QObject *parent = nullptr);

    void exec() override;
};
