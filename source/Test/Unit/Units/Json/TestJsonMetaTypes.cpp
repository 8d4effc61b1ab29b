/*
 * Registers the model types with Qt's meta-type system, which makes them available by name at run
 * time.
 */
#include "Test/Unit/Units/Json/TestJsonMetaTypes.h"

#include <QList>
#include <QMetaType>

#include "Test/Unit/Units/AreaCode/AreaCodeDataModel.h"
#include "Test/Unit/Units/Json/TestScoreDataModel.h"
#include "Test/Unit/Units/Json/TestStudentDataModel.h"

namespace TestJsonMetaTypes {

void registerMetaTypes()
{
    qRegisterMetaType<TestStudentDataModel>();
    qRegisterMetaType<TestScoreDataModel>();
    // The pointer to the list is a meta-type of its own; registering the element type does not
    // cover it.
    qRegisterMetaType<QList<TestScoreDataModel *> *>();
    qRegisterMetaType<AreaCodeDataModel>();
}

} // namespace TestJsonMetaTypes
