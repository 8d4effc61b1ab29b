#pragma once

#include "Test/Unit/TestBaseUnit.h"

// "Common Alert Dialog Test": the kit's alert with a long message and two buttons that toast.
class TestAlertDialogUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestAlertDialogUnit(QObject *parent = nullptr);

    void exec() override;
};
