/*
 * Builds a guest with an empty name and passes the parent on.
 */
#include "Base/Utils/Json/JsonTestGuestDataModel.h"

JsonTestGuestDataModel::JsonTestGuestDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }
