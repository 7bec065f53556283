// The directive names and the handler each reaches.
#include <cstring>

#include "device/device.h"
#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "formats/formats.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

// One row ties a name, written in lower case and without a dot, to its handler. Synonyms are
// separate rows with the same handler, as with db, dm, defb, defm and byte.
struct CDirectiveName {
  const char* Name;
  Handler Function;
};

// Registered in this order, which fixes the hash slot each name takes.
constexpr CDirectiveName kDirectives[] = {
    {"assert", AssertDirective},
    {"byte", ByteDirective},
    {"abyte", AbyteDirective},
    {"abytec", AbytecDirective},
    {"abytez", AbytezDirective},
    {"word", WordDirective},
    {"block", BlockDirective},
    {"dword", DwordDirective},
    {"d24", D24Directive},
    {"org", OrgDirective},
    {"fpos", FposDirective},
    {"map", MapDirective},
    {"align", AlignDirective},
    {"module", ModuleDirective},
    {"size", SizeDirective},
    {"textarea", DispDirective},
    {"else", ElseDirective},
    {"export", ExportDirective},
    {"display", DisplayDirective},
    {"end", EndDirective},
    {"include", IncludeDirective},
    {"incbin", IncbinDirective},
    {"binary", IncbinDirective},
    {"inchob", InchobDirective},
    {"inctrd", InctrdDirective},
    {"insert", IncbinDirective},
    {"savesna", SavesnaDirective},
    {"savetap", SavetapDirective},
    {"savehob", SavehobDirective},
    {"savebin", SavebinDirective},
    {"emptytrd", EmptytrdDirective},
    {"savetrd", SavetrdDirective},
    {"savez80", Savez80Directive},
    {"savetzx", SavetzxDirective},
    {"save3dos", Save3dosDirective},
    {"shellexec", ShellExecDirective},
    {"if", IfDirective},
    {"ifn", IfnDirective},
    {"ifused", IfusedDirective},
    {"ifnused", IfnusedDirective},
    {"output", OutputDirective},
    {"define", DefineDirective},
    {"undefine", UndefineDirective},
    {"defarray", DefarrayDirective},
    {"ifdef", IfdefDirective},
    {"ifndef", IfndefDirective},
    {"macro", MacroDirective},
    {"struct", StructDirective},
    {"dc", DcDirective},
    {"dz", DzDirective},
    {"db", ByteDirective},
    {"dm", ByteDirective},
    {"dw", WordDirective},
    {"ds", BlockDirective},
    {"dd", DwordDirective},
    {"defb", ByteDirective},
    {"defw", WordDirective},
    {"defs", BlockDirective},
    {"defd", DwordDirective},
    {"defm", ByteDirective},
    {"endmod", EndModuleDirective},
    {"endmodule", EndModuleDirective},
    {"endmap", EndMapDirective},
    {"rept", DupDirective},
    {"dup", DupDirective},
    {"disp", DispDirective},
    {"phase", DispDirective},
    {"ent", EntDirective},
    {"unphase", EntDirective},
    {"dephase", EntDirective},
    {"page", PageDirective},
    {"slot", SlotDirective},
    {"encoding", EncodingDirective},
    {"labelslist", LabelsListDirective},
    {"bplist", BreakpointListDirective},
    {"setbp", SetBreakpointDirective},
    {"endif", EndifDirective},
    {"endt", EntDirective},
    {"endm", EndmDirective},
    {"edup", EdupDirective},
    {"endr", EdupDirective},
    {"ends", EndsDirective},
    {"device", DeviceDirective},
    {"mmu", MmuDirective},
    {"savenex", SavenexDirective},
};
static_assert(sizeof(kDirectives) / sizeof(kDirectives[0]) == 85);

// The words that open or close a repetition block; the handlers must be the
// ones of the same words in kDirectives.
constexpr const char* kRepeatKeywords[] = {"dup", "edup", "endm", "endr", "rept"};

// An exact, case-sensitive search from the top, where the first match wins. For example, "edup"
// and "endr" both give EdupDirective, while "endm" gives EndmDirective.
Handler DirectiveHandler(const char* name) {
  for (const CDirectiveName& entry : kDirectives)
    if (std::strcmp(entry.Name, name) == 0) return entry.Function;
  // All five repeat keywords have a row above, so this is not reached for them. A word added to
  // kRepeatKeywords needs a row in kDirectives as well, because RegisterDirectives passes the
  // result on without testing it for null.
  return nullptr;
}

}  // namespace

// Must run before anything looks up or lists directive names; the fuzz target's dictionary mode
// calls it before it prints DirectiveTable. Each call inserts the whole set again, so it belongs
// once at start-up.
void RegisterDirectives() {
  for (const CDirectiveName& entry : kDirectives)
    DirectiveTable.InsertWithDot(entry.Name, entry.Function);
  // The five repeat words end up in both tables. Their handlers are looked up in kDirectives
  // instead of being written out a second time, so a handler changed in its row there changes in
  // both tables.
  for (const char* name : kRepeatKeywords)
    RepeatKeywordTable.InsertWithDot(name, DirectiveHandler(name));
}
