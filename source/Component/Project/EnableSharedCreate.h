#pragma once

#include <memory>

// Gives a record class a static make_shared() that returns a default record behind a
// shared pointer. Any thread.
template <typename T>
struct EnableSharedCreate
{
    static std::shared_ptr<T> make_shared() { return std::make_shared<T>(); }
};
