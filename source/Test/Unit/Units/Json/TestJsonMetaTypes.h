#pragma once

// Makes the developer units' JSON models creatable by class name. Call once at start-up of
// the developer tools; a second call changes nothing.
namespace TestJsonMetaTypes {
void registerMetaTypes();
}
