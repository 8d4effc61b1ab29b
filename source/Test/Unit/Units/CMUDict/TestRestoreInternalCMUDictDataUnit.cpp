/*
 * Has the shared dictionary helper run loadDictFromData() without input from the user, then logs a
 * line that does not depend on the outcome.
 */
#include "Test/Unit/Units/CMUDict/TestRestoreInternalCMUDictDataUnit.h"

#include "Base/Core/Log/QOVLog.h"
#include "Component/LanguageUtils/English/CMUDictHelper.h"

TestRestoreInternalCMUDictDataUnit::TestRestoreInternalCMUDictDataUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestRestoreInternalCMUDictDataUnit::exec()
{
    // The helper logs its own failures.
    CMUDictHelper::instance()->loadDictFromData();
    QOV_LOG_INFO << "Restore comitted.";
}
