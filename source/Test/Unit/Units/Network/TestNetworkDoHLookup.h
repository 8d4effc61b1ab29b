#pragma once

#include <QDebug>

#include "Test/Unit/TestBaseUnit.h"

class NetworkDoHAnswerRecord;

// Runs every configured DNS-over-HTTPS look-up at once and logs each outcome.
class TestNetworkDoHLookup : public TestBaseUnit
{
    Q_OBJECT

public:
    explicit TestNetworkDoHLookup(QObject *parent = nullptr);

    void exec() override;

    // The looked-up names, in order: the configured server hosts, then one that cannot exist.
    static QStringList names();
};

QDebug operator<<(QDebug debug, const NetworkDoHAnswerRecord &record);
