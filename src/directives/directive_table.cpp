// The directive names and the handler each reaches. Directives whose
// handlers are not written yet all reach UnsupportedDirective, so that they
// are refused loudly instead of being taken for labels or instructions.
#include <cstring>

#include "directives/directives.h"
#include "driver/driver.h"
#include "expr/expr.h"
#include "source/source.h"
#include "tables/tables.h"

namespace {

struct CDirectiveName {
  const char* Name;
  Handler Function;
};

// Registered in this order, which fixes the hash slot each name takes.
constexpr CDirectiveName kDirectives[] = {
    {"assert", UnsupportedDirective},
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
    {"export", UnsupportedDirective},
    {"display", UnsupportedDirective},
    {"end", EndDirective},
    {"include", IncludeDirective},
    {"incbin", UnsupportedDirective},
    {"binary", UnsupportedDirective},
    {"inchob", UnsupportedDirective},
    {"inctrd", UnsupportedDirective},
    {"insert", UnsupportedDirective},
    {"savesna", UnsupportedDirective},
    {"savetap", UnsupportedDirective},
    {"savehob", UnsupportedDirective},
    {"savebin", UnsupportedDirective},
    {"emptytrd", UnsupportedDirective},
    {"savetrd", UnsupportedDirective},
    {"shellexec", UnsupportedDirective},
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
    {"page", UnsupportedDirective},
    {"slot", UnsupportedDirective},
    {"encoding", UnsupportedDirective},
    {"labelslist", UnsupportedDirective},
    {"bplist", UnsupportedDirective},
    {"setbp", UnsupportedDirective},
    {"endif", EndifDirective},
    {"endt", EntDirective},
    {"endm", EndmDirective},
    {"edup", EdupDirective},
    {"endr", EdupDirective},
    {"ends", EndsDirective},
    {"device", UnsupportedDirective},
};
static_assert(sizeof(kDirectives) / sizeof(kDirectives[0]) == 80);

// The words that open or close a repetition block; the handlers must be the
// ones of the same words in kDirectives.
constexpr const char* kRepeatKeywords[] = {"dup", "edup", "endm", "endr", "rept"};

Handler DirectiveHandler(const char* name) {
  for (const CDirectiveName& entry : kDirectives)
    if (std::strcmp(entry.Name, name) == 0) return entry.Function;
  return UnsupportedDirective;
}

}  // namespace

void UnsupportedDirective() {
  char word[32];
  size_t length = 0;
  const char* p = InstructionStart ? InstructionStart : "";
  while (IsBlank(*p)) ++p;
  if (*p == '.') word[length++] = *p++;
  while (length + 1 < sizeof(word) && (IsAlnum(*p) || *p == '_')) word[length++] = *p++;
  word[length] = 0;
  ReportError("Directive not supported yet", word, LEVEL_PASS3_ONCE);
  if (ParsePointer) *ParsePointer = 0;
}

void RegisterDirectives() {
  for (const CDirectiveName& entry : kDirectives)
    DirectiveTable.InsertWithDot(entry.Name, entry.Function);
  for (const char* name : kRepeatKeywords)
    RepeatKeywordTable.InsertWithDot(name, DirectiveHandler(name));
}
