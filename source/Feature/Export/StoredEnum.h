#pragma once

#include <QMetaEnum>
#include <QString>
#include <QVariant>

#include "Base/Core/UserDefaults/UserDefaults.h"

// An export option's enum as its settings file holds it. A stored value that names no
// enumerator (a stray int, a text) can only come from an edited file: the option's default
// stands in for it, unwritten, so that no caller indexes past its tables. A missing key
// keeps the field as it is. GUI thread only.
template <typename E>
E readStoredEnum(const QString &path, const QString &group, const QString &key, E &field, E fallback)
{
    if (!UserDefaults::exist(path, group, key))
        return field;
    bool isInt = false;
    const int stored = UserDefaults::getVariant(path, group, key).toInt(&isInt);
    field = isInt && QMetaEnum::fromType<E>().valueToKey(stored) ? E(stored) : fallback;
    return field;
}
