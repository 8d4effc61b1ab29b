#pragma once

#include "Platform/Analytics/ObjectNode.h"

// Any thread; one object is not safe for concurrent use when one caller writes.
namespace sensors_analytics {

// The properties of one tracked event or profile change.
class PropertiesNode : public utils::ObjectNode
{
};

} // namespace sensors_analytics
