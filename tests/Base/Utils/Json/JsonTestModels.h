#pragma once

#include <QMetaType>

#include "Base/Utils/Json/JsonTestScoreDataModel.h"
#include "Base/Utils/Json/JsonTestSealedDataModel.h"
#include "Base/Utils/Json/JsonTestStudentDataModel.h"

// The test models are known by name only to the test process, never to the product's
// registry. JsonTestGuestDataModel stays unregistered on purpose.
inline void registerJsonTestModels()
{
    qRegisterMetaType<JsonTestStudentDataModel>();
    qRegisterMetaType<JsonTestScoreDataModel>();
    qRegisterMetaType<JsonTestSealedDataModel>();
}
