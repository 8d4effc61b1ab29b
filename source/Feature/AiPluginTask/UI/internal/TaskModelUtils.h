#pragma once

#include <QList>

// What the task model's classes (operation, group, manager) do alike.
namespace taskmodel {

// Stores value and emits changed with the stored value, also when unchanged: listeners
// recount on every write.
template <typename Owner, typename T, typename Signal>
void assign(Owner *owner, T &member, const T &value, Signal changed)
{
    member = value;
    Q_EMIT(owner->*changed)(member);
}

// The position of the first element whose keyOf(element) equals key, -1 when there is none.
template <typename T, typename Key, typename KeyOf>
int indexOfKey(const QList<T *> &list, const Key &key, KeyOf keyOf)
{
    for (int i = 0; i < list.size(); ++i) {
        if (keyOf(list.at(i)) == key)
            return i;
    }
    return -1;
}

} // namespace taskmodel
