// Structures. STRUCT definitions are not built yet: until they are, no name
// is a structure, so a label field followed by a word defines the label and
// the word is parsed as an instruction.
#include "tables/tables.h"

bool EmitStructureInstance(const char*, const char*, char*&, bool) { return false; }

void ResetStructures() {}
