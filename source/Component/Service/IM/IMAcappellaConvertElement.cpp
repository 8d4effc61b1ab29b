#include "Component/Service/IM/IMAcappellaConvertElement.h"

IMAcappellaConvertElement::IMAcappellaConvertElement(QObject *parent)
    : IMCustomBaseElement(parent)
{ }
