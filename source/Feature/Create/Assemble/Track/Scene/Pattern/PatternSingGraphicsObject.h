#pragma once

#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternBaseGraphicsObject.h"

// The arrangement's item of a sing pattern. GUI thread only.
class PatternSingGraphicsObject : public PatternBaseGraphicsObject
{
    Q_OBJECT

public:
    using PatternBaseGraphicsObject::PatternBaseGraphicsObject;

protected:
    QColor fillColor() const override;
};
