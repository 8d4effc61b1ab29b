#pragma once

#include <QList>
#include <QString>

#include <string>
#include <vector>

// Any thread.
class VectorHelper
{
public:
    // UTF-8 strings, or local 8-bit ones when local8Bit is set, in the same order.
    static QList<QString> toStringList(const std::vector<std::string> &strings, bool local8Bit);
};
