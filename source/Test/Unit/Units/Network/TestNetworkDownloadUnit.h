#pragma once

#include "Test/Unit/TestBaseUnit.h"

class QString;

// Downloads a client configuration file into the client set-up folder.
class TestNetworkDownloadUnit : public TestBaseUnit
{
public:
    explicit TestNetworkDownloadUnit(QObject *parent = nullptr);

    void exec() override;

    void showErrorDialog(const QString &text);
};
