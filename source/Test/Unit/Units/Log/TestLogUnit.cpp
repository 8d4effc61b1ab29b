#include "Test/Unit/Units/Log/TestLogUnit.h"

#include "Base/Core/Log/QOVLog.h"

// The tag sits right against the location prefix, where QOV_LOG_* would put a blank.
#define TEST_LOG_TAGGED_(level)                                                                    \
    QMessageLogger(__FILE__, __LINE__, __func__).level().noquote()                                 \
        << qov::log::prefix(QOV_LOG_BASENAME_, __func__, __LINE__) + QLatin1String("[TestLogTAG]")

TestLogUnit::TestLogUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestLogUnit::exec()
{
    TEST_LOG_TAGGED_(debug) << "test log debug" << 1;
    TEST_LOG_TAGGED_(info) << "test log info" << 2;
    TEST_LOG_TAGGED_(warning) << "test log warning" << 3;
    TEST_LOG_TAGGED_(critical) << "test log error" << 4;
}
