#pragma once

#include "Test/Unit/TestBaseUnit.h"

// "Test System Locale Unit": logs the locale's countries as a JSON object of name -> number.
class TestSystemLocaleUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestSystemLocaleUnit(QObject *parent = nullptr);

    void exec() override;
};
