#pragma once

#include <functional>
#include <utility>

#include "Base/UIKit/Dragger/Dragger.h"

// A Dragger whose mouse-to-coordinate mapping is a function given at construction; an
// empty function maps nothing (the identity). GUI thread only.
template <typename T, typename M>
class FunctionDragger : public Dragger<T, M>
{
public:
    explicit FunctionDragger(std::function<T(M)> mapping = {}, QObject *parent = nullptr)
        : Dragger<T, M>(parent)
        , m_mapping(std::move(mapping))
    { }

    T mouse2coor(M mouse) const override
    {
        return m_mapping ? m_mapping(mouse) : Dragger<T, M>::mouse2coor(mouse);
    }

private:
    std::function<T(M)> m_mapping;
};
