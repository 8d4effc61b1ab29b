#pragma once

// Makes the data models of the reflective JSON layer known to the meta-type system by
// class name, so a nested model can be created from a property's type name alone.
// GUI thread only, once at start-up before any other thread reads JSON.
class MetaRegistry
{
public:
    // Registers every data model as a value type under its class name; a model already
    // registered keeps its id, so a second call changes nothing.
    static void registerMetaTypes();
};
