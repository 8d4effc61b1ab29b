#pragma once

#include <QObject>

#include "Component/Service/IM/IMCustomBaseElement.h"

// The custom element of a finished acapella conversion; it carries no fields of its own.
class IMAcappellaConvertElement : public IMCustomBaseElement
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit IMAcappellaConvertElement(QObject *parent = nullptr);
};
