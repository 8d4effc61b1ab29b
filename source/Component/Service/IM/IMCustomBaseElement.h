#pragma once

#include <QObject>

#include "Base/Utils/Json/BaseJsonPresenter.h"

// Base of the typed custom message elements. The receive path passes custom elements on as
// text and builds none of these.
class IMCustomBaseElement : public BaseJsonPresenter
{
    Q_OBJECT

public:
    Q_INVOKABLE explicit IMCustomBaseElement(QObject *parent = nullptr);
};
