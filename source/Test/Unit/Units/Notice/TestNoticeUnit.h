#pragma once

#include "Test/Unit/TestBaseUnit.h"

// "Notice Alert Dialog Test": the server-notice dialog with a long rich-text sample.
class TestNoticeUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestNoticeUnit(QObject *parent = nullptr);

    void exec() override;
};
