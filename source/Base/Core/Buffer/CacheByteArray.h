#pragma once

#include <memory>

// A growable raw byte buffer that keeps its allocation across clear(). Appends grow it
// geometrically, so a stream of small appends costs amortised constant time.
// Not copyable; one thread at a time.
class CacheByteArray
{
public:
    explicit CacheByteArray(long long capacity);
    ~CacheByteArray();
    CacheByteArray(const CacheByteArray &) = delete;
    CacheByteArray &operator=(const CacheByteArray &) = delete;

    // Makes room for at least capacity bytes in all; never shrinks.
    void reserve(long long capacity);
    // Copies length bytes to the end; a length of 0 or less changes nothing.
    void append(const char *bytes, long long length);
    // Forgets the bytes in use and keeps the allocation.
    void clear();

    long long size() const { return m_size; }
    long long capacity() const { return m_capacity; }
    // The bytes in use; valid until the next reserve or append.
    const char *data() const { return m_data.get(); }
    bool isEmpty() const { return m_size == 0; }

private:
    void reallocate(long long capacity);

    long long m_size = 0;
    long long m_capacity = 0;
    std::unique_ptr<char[]> m_data;
};
