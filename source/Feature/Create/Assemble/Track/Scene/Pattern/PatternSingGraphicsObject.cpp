#include "Feature/Create/Assemble/Track/Scene/Pattern/PatternSingGraphicsObject.h"

QColor PatternSingGraphicsObject::fillColor() const
{
    return QColor(0x5B, 0x8D, 0xEF);
}
