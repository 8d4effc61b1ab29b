#pragma once

#include "Test/Unit/TestBaseUnit.h"

class TestCryptoUnit : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestCryptoUnit(QObject *parent = nullptr);

    void exec() override;
};

#include <QList>

// The first list's elements, then the second's; neither input changes.
QList<int> combineList(const QList<int> &first, const QList<int> &second);
