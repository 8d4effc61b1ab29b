/*
 * Defines the destructor of the note importers' base out of line.
 */
#include "Feature/Import/BaseProjectImporter.h"

BaseProjectImporter::~BaseProjectImporter() = default;
