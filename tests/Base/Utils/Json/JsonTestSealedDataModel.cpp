/*
 * Names the properties of the sealed model that the JSON mapping has to skip.
 */
#include "Base/Utils/Json/JsonTestSealedDataModel.h"

JsonTestSealedDataModel::JsonTestSealedDataModel(QObject *parent)
    : BaseJsonPresenter(parent)
{ }

QStringList JsonTestSealedDataModel::metaPropertyBlocklist() const
{
    return {QStringLiteral("secret"), QStringLiteral("code")};
}
