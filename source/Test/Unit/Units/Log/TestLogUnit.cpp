#include "Test/Unit/Units/Log/TestLogUnit.h"

#include "Base/Core/Log/QOVLog.h"

TestLogUnit::TestLogUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestLogUnit::exec()
{
    QOV_LOG_DEBUG << "[TestLogTAG]" << "test log debug" << 1;
    QOV_LOG_INFO << "[TestLogTAG]" << "test log info" << 2;
    QOV_LOG_WARN << "[TestLogTAG]" << "test log warning" << 3;
    QOV_LOG_CRITICAL << "[TestLogTAG]" << "test log error" << 4;
}
