#pragma once

#include "Test/Unit/TestBaseUnit.h"

class QJsonObject;
class QOVNetworkReply;

// One GET on the REST client with its toasts on and a custom default error message.
class TestNetworkUnit : public TestBaseUnit
{
public:
    explicit TestNetworkUnit(QObject *parent = nullptr);

    void exec() override;

    void onRequestDidFinish(const QJsonObject &data, const QOVNetworkReply &reply);
};
