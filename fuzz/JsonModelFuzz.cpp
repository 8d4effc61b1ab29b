// Server replies read into JSON models. The product's own model has plain properties only,
// so the test models (a property of every kind the reader knows: nested models, lists of
// values and of models, aliases, blocked and read-only ones) carry the reader's other paths.
#include <QMetaType>
#include <QString>

#include <memory>

#include "Base/Core/MetaRegistry/MetaRegistry.h"
#include "Base/Utils/Json/JsonDeserializer.h"
#include "Base/Utils/Json/JsonTestModels.h"
#include "Component/Plugin/User/UserDataModel.h"
#include "support/FuzzSupport.h"

namespace {

// Fresh lists and their parentless objects belong to the caller.
void deleteObjectList(void *list)
{
    auto *objects = static_cast<QList<QObject *> *>(list);
    if (objects)
        qDeleteAll(*objects);
    delete objects;
}

template <typename T>
void readValueList(const QString &text)
{
    delete static_cast<QList<T> *>(
        JsonDeserializer::fromJsonArrayString(QMetaType::fromType<T>(), text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        MetaRegistry::registerMetaTypes();
        registerJsonTestModels();
        return true;
    }();
    Q_UNUSED(registered);

    const QString text = QString::fromUtf8(qovfuzz::bytes(data, size));

    delete UserDataModel::fromJsonString(text);

    // Whatever the reader stored must also be written out again.
    const std::unique_ptr<JsonTestStudentDataModel> student(
        JsonTestStudentDataModel::fromJsonString(text));
    if (student)
        student->toJsonString(QJsonDocument::Compact);
    delete JsonDeserializer::fromJsonObjectString(
        QMetaType::fromType<JsonTestSealedDataModel>(), text);

    deleteObjectList(
        JsonDeserializer::fromJsonArrayString(QMetaType::fromType<JsonTestScoreDataModel>(), text));
    deleteObjectList(JsonDeserializer::fromJsonArrayString(
        QMetaType::fromType<JsonTestStudentDataModel>(), text));
    readValueList<int>(text);
    readValueList<bool>(text);
    readValueList<double>(text);
    readValueList<QString>(text);
    return 0;
}
