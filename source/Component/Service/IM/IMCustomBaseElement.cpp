#include "Component/Service/IM/IMCustomBaseElement.h"

IMCustomBaseElement::IMCustomBaseElement(QObject *parent)
    : BaseJsonPresenter(parent)
{ }
