/*
 * Reads the calling-code list from the application's resources, turns it into model objects, sorts
 * them by number and logs the result as compact JSON. An unreadable resource or malformed JSON
 * ends the run early.
 */
#include "Test/Unit/Units/AreaCode/TestAreaCodeUnit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>

#include <algorithm>

#include "Base/Core/Log/QOVLog.h"
#include "Base/Utils/Json/JsonDeserializer.h"
#include "Base/Utils/Json/JsonSerializer.h"
#include "Test/Unit/Units/AreaCode/AreaCodeDataModel.h"

TestAreaCodeUnit::TestAreaCodeUnit(QObject *parent)
    : TestBaseUnit(parent)
{
}

void TestAreaCodeUnit::exec()
{
    QFile file(QStringLiteral(":/res/Feature/Login/mobile_area_code.json"));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        QOV_LOG_WARN << "telCode json error!" << error.errorString();
        return;
    }

    const QMetaType type = QMetaType::fromType<AreaCodeDataModel>();
    // The result arrives untyped, so the cast must name the list type the deserializer builds for
    // this metatype.
    auto *list
        = static_cast<QList<QObject *> *>(JsonDeserializer::fromJsonArray(type, document.array()));
    if (!list)
        list = new QList<QObject *>;
    // Compares numbers, not text: 86 comes before 852, where text order would reverse them.
    // Entries with equal numbers may land in either order.
    std::sort(list->begin(), list->end(), [](const QObject *a, const QObject *b) {
        return static_cast<const AreaCodeDataModel *>(a)->getCodeNumber()
            < static_cast<const AreaCodeDataModel *>(b)->getCodeNumber();
    });
    const QJsonArray sorted = JsonSerializer::toJsonArray(type, list);
    // Only after serializing, which still reads the objects. qDeleteAll() frees the elements, not
    // the list itself.
    qDeleteAll(*list);
    delete list;
    QOV_LOG_DEBUG << QJsonDocument(sorted).toJson(QJsonDocument::Compact);
}
