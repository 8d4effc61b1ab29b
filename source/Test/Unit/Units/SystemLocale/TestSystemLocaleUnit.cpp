/*
 * Walks the meta-enum that Qt keeps for the countries of QLocale, logs each name, and then logs
 * the whole table as one JSON object whose numbers are written as strings.
 */
#include "Test/Unit/Units/SystemLocale/TestSystemLocaleUnit.h"

#include <QJsonObject>
#include <QLocale>
#include <QMetaEnum>

#include "Base/Core/Log/QOVLog.h"

TestSystemLocaleUnit::TestSystemLocaleUnit(QObject *parent)
    : TestBaseUnit(parent)
{ }

void TestSystemLocaleUnit::exec()
{
    const QMetaObject &meta = QLocale::staticMetaObject;
    const QMetaEnum countries = meta.enumerator(meta.indexOfEnumerator("Country"));
    QJsonObject json;
    for (int index = 0; index < countries.keyCount(); ++index) {
        // Two keys with the same value yield the same name twice: the name is logged twice, but
        // the second insert merely overwrites an equal member.
        const int value = countries.value(index);
        // valueToKey gives the first key of a value, so aliases fold into one member.
        const QString name = QString::fromLatin1(countries.valueToKey(value));
        QOV_LOG_DEBUG << "key = " << name;
        json.insert(name, QString::number(value));
    }
    QOV_LOG_DEBUG << "json = " << json;
}
