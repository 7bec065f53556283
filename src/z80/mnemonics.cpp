// The mnemonic table: every instruction name with its handler, entered once
// per run in lower and upper case.
#include <cstring>

#include "driver/driver.h"
#include "tables/tables.h"
#include "z80/handlers.h"
#include "z80/z80.h"

namespace {

struct CMnemonic {
  const char* Name;
  Handler Function;
};

// Insertion order is the table's entry order.
const CMnemonic kMnemonics[] = {
    {"adc", OpAdc},     {"add", OpAdd},     {"and", OpAnd},   {"bit", OpBit},   {"call", OpCall},
    {"ccf", OpCcf},     {"cp", OpCp},       {"cpd", OpCpd},   {"cpdr", OpCpdr}, {"cpi", OpCpi},
    {"cpir", OpCpir},   {"cpl", OpCpl},     {"daa", OpDaa},   {"dec", OpDec},   {"di", OpDi},
    {"djnz", OpDjnz},   {"ei", OpEi},       {"ex", OpEx},     {"exa", OpExa},   {"exd", OpExd},
    {"exx", OpExx},     {"halt", OpHalt},   {"im", OpIm},     {"in", OpIn},     {"inc", OpInc},
    {"ind", OpInd},     {"indr", OpIndr},   {"ini", OpIni},   {"inir", OpInir}, {"inf", OpInf},
    {"jp", OpJp},       {"jr", OpJr},       {"ld", OpLd},     {"ldd", OpLdd},   {"lddr", OpLddr},
    {"ldi", OpLdi},     {"ldir", OpLdir},   {"mulub", OpMulub}, {"muluw", OpMuluw},
    {"neg", OpNeg},     {"nop", OpNop},     {"or", OpOr},     {"otdr", OpOtdr}, {"otir", OpOtir},
    {"out", OpOut},     {"outd", OpOutd},   {"outi", OpOuti}, {"pop", nullptr /* by --reversepop */}, {"push", OpPush},
    {"res", OpRes},     {"ret", OpRet},     {"reti", OpReti}, {"retn", OpRetn}, {"rl", OpRl},
    {"rla", OpRla},     {"rlc", OpRlc},     {"rlca", OpRlca}, {"rld", OpRld},   {"rr", OpRr},
    {"rra", OpRra},     {"rrc", OpRrc},     {"rrca", OpRrca}, {"rrd", OpRrd},   {"rst", OpRst},
    {"sbc", OpSbc},     {"scf", OpScf},     {"set", OpSet},   {"sla", OpSla},   {"sli", OpSli},
    {"sll", OpSli},     {"sra", OpSra},     {"srl", OpSrl},   {"sub", OpSub},   {"xor", OpXor},
};

static_assert(sizeof(kMnemonics) / sizeof(kMnemonics[0]) == 74);

// With --zxnext these handlers take the place of the plain ones, in the
// same table positions; without it the plain ones pay nothing for them.
const CMnemonic kNextForms[] = {{"add", OpAddNext}, {"jp", OpJpNext}, {"push", OpPushNext}};

Handler NextFormOf(const char* name, Handler handler) {
  for (const CMnemonic& m : kNextForms)
    if (std::strcmp(m.Name, name) == 0) return m.Function;
  return handler;
}

// Entered after the others, and only with --zxnext: without it the words
// stay free, and the table holds what it always did.
const CMnemonic kNextMnemonics[] = {
    {"brlc", OpBrlc},     {"bsla", OpBsla},       {"bsra", OpBsra},     {"bsrf", OpBsrf},
    {"bsrl", OpBsrl},     {"lddrx", OpLddrx},     {"lddx", OpLddx},     {"ldirx", OpLdirx},
    {"ldix", OpLdix},     {"ldpirx", OpLdpirx},   {"ldws", OpLdws},     {"mirror", OpMirror},
    {"mul", OpMul},       {"nextreg", OpNextreg}, {"outinb", OpOutinb}, {"pixelad", OpPixelad},
    {"pixeldn", OpPixeldn}, {"setae", OpSetae},   {"swapnib", OpSwapnib}, {"test", OpTest},
};

}  // namespace

void RegisterMnemonics() {
  for (const CMnemonic& m : kMnemonics) {
    // POP's handler depends on --reversepop, fixed by the time the table is filled.
    Handler handler = m.Function ? m.Function : (ReversePop ? OpPopReverse : OpPop);
    if (ZxNext) handler = NextFormOf(m.Name, handler);
    MnemonicTable.Insert(m.Name, handler);
  }
  if (ZxNext)
    for (const CMnemonic& m : kNextMnemonics) MnemonicTable.Insert(m.Name, m.Function);
}
