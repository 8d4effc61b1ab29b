#include "Base/Core/Vector/VectorHelper.h"

QList<QString> VectorHelper::toStringList(const std::vector<std::string> &strings, bool local8Bit)
{
    QList<QString> list;
    list.reserve(static_cast<qsizetype>(strings.size()));
    for (const std::string &s : strings)
        list.append(local8Bit ? QString::fromLocal8Bit(QByteArray::fromStdString(s))
                              : QString::fromStdString(s));
    return list;
}
