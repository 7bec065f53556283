// Macro tables. Recording (MACRO ... ENDM) and expansion are not built yet:
// until they are, no name is ever a macro and no argument is ever bound, so
// statements go on to the directive and mnemonic lookups.
#include "tables/tables.h"

CMacroTable MacroTable;
CMacroArgumentTable MacroArgumentTable;
int MacroCounter = 0;
bool InMacroBody = false;

bool CMacroTable::Exists(const char*) const { return false; }

int CMacroTable::Expand(const char*, char*) { return 0; }

void CMacroTable::Reset() {}

const char* CMacroArgumentTable::GetArgument(const char*) { return nullptr; }

void CMacroArgumentTable::Reset() {}
