/*
 * Asks for the default name only when the raw one is empty.
 */
#include "Component/Project/IName.h"

QString IName::name() const
{
    const QString raw = rawName();
    return raw.isEmpty() ? defaultName() : raw;
}
