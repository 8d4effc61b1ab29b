#pragma once

#include <QHash>
#include <QList>

// A hash that remembers the order in which keys first arrived, so registries list their
// entries the way the server or the user produced them. Writers on the GUI thread only;
// the const look-ups never insert or detach, so other threads may read while nothing writes.
template <typename Key, typename Value>
class IndexHash
{
public:
    // Stores the value unless the key is present; an existing value always wins.
    // True when the value was stored.
    bool insert(const Key &key, const Value &value)
    {
        if (m_hash.contains(key))
            return false;
        m_keys.append(key);
        m_hash.insert(key, value);
        return true;
    }

    // Stores the value with its key at a position of the key order (0 .. size()). False,
    // and nothing stored, when the key is present or the position is out of range.
    bool insertAt(int index, const Key &key, const Value &value)
    {
        if (index < 0 || index > m_keys.size() || m_hash.contains(key))
            return false;
        m_keys.insert(index, key);
        m_hash.insert(key, value);
        return true;
    }

    // Exchanges the value of a present key, which keeps its place. False when absent.
    bool replace(const Key &key, const Value &value)
    {
        auto it = m_hash.find(key);
        if (it == m_hash.end())
            return false;
        *it = value;
        return true;
    }

    bool contains(const Key &key) const { return m_hash.contains(key); }

    // The value of the key, or defaultValue when absent.
    Value value(const Key &key, const Value &defaultValue = Value()) const
    {
        const auto it = m_hash.constFind(key);
        return it == m_hash.constEnd() ? defaultValue : *it;
    }

    // The stored value, or nullptr when absent. Valid until the hash is next written.
    const Value *find(const Key &key) const
    {
        const auto it = m_hash.constFind(key);
        return it == m_hash.constEnd() ? nullptr : &*it;
    }

    bool remove(const Key &key)
    {
        if (!m_hash.remove(key))
            return false;
        m_keys.removeOne(key);
        return true;
    }

    // Removes the entry at a position of the key order; out of range does nothing.
    void removeAt(int index)
    {
        if (index < 0 || index >= m_keys.size())
            return;
        m_hash.remove(m_keys.at(index));
        m_keys.removeAt(index);
    }

    void clear()
    {
        m_hash.clear();
        m_keys.clear();
    }

    int size() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.isEmpty(); }

    // Keys in first-insertion order.
    const QList<Key> &keys() const { return m_keys; }

    // Values in key order.
    QList<Value> values() const
    {
        QList<Value> result;
        result.reserve(m_keys.size());
        for (const Key &key : m_keys)
            result.append(m_hash.value(key));
        return result;
    }

    // Calls f(key, value) for each entry in key order.
    template <typename F>
    void foreachEntry(F &&f) const
    {
        for (const Key &key : m_keys)
            f(key, m_hash.value(key));
    }

    bool operator==(const IndexHash &other) const
    {
        return m_keys == other.m_keys && m_hash == other.m_hash;
    }
    bool operator!=(const IndexHash &other) const { return !(*this == other); }

private:
    QHash<Key, Value> m_hash;
    QList<Key> m_keys;
};
