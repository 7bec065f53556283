// Loads a snapshot or a tape with libspectrum, as an emulator would, and
// runs it on the z80ex Z80 core, so that tests can see what a machine does
// with the files the assembler writes. Two ways:
//
// With traps, there is no ROM: the two ROM routines a tape loader calls (CLS
// at 0x0D6B and LD-BYTES at 0x0556) are stood in by traps, and any other
// jump into the ROM stops the run.
//
//   zx_run snap FILE [run STEPS] [dump ADDRESS LENGTH]...
//   zx_run tape FILE 48|128 [run STEPS] [dump ADDRESS LENGTH]...
//
// Prints what it loaded, every block the LD-BYTES trap loads, where the
// loader handed over (start: the first instruction outside the loader after
// the last block), where the run ended, what the program printed, and the
// dumped memory (through the paging at the end of the run).
//
// With the real ROM, there are no traps at all: a whole machine (48K, 128K
// or +2A) runs its ROMs, frame by frame with an interrupt each frame, from
// power-on for a tape or from a snapshot's registers, and the screen is read
// back as text at the end.
//
//   zx_run rom 48|128|plus2a FILE FRAMES [roms opense|sinclair] [keys basic|menu|none|CODE,...]
//          [fill BYTE] [ink] [until PC] [dump ADDRESS LENGTH]... [bank N OFFSET LENGTH]...
//
// A tape (.tap, .tzx) is played from power-on: the keys are typed from frame
// 150, one a frame, by what the ROM's keyboard interrupt does with a key (the
// code in LAST_K, FLAGS bit 5 set, the next key once the ROM has taken it):
// "basic" types LOAD "" ENTER (LOAD as its token), "menu" ENTER (the 128K
// menu's first entry, the Tape Loader), or a list of codes (10,10,10,13).
// The tape starts playing when the
// last key is taken, and the ROM's own LOAD routine reads its edges
// (libspectrum_tape_get_next_edge) as the EAR bit of port 0xFE. Any other
// file is a snapshot (.sna, .z80), started from its registers.
//
// ROMs come from ZX_ROMS (default /usr/share/spectrum-roms): OpenSE BASIC
// (opense.rom; on the 128K opense-stub.rom and opense.rom; on the +2A stub,
// SE, stub, SE) or the Sinclair ones (48.rom; 128-0.rom and 128-1.rom;
// plus3-0.rom to plus3-3.rom). Default keys: menu for the Sinclair 128K and
// +2A, basic otherwise. "fill BYTE" sets every RAM page to BYTE at power-on,
// and on the 128K and +2A again when the tape starts, in the pages of the
// RAM disk (1, 3, 4 and 6): what a +2A/+3 leaves there (0xE5). The screen is
// printed as 24 lines (trailing blanks and empty lines cut): each 8x8 cell
// matched against the font of the 48K BASIC ROM in use (at 0x3D00), also
// inverted (printed in UTF-8: the arrow, pound and copyright signs where
// the set differs from ASCII), spaces for blank cells, '~' for anything
// else; then the border colour. "ink" adds, under each line, the ink colour
// of every character (an inverted one's paper colour). "until PC" ends the
// run when the Z80 is about to run the instruction at PC (printing where).
// "dump" prints memory through the paging at the end, "bank" a RAM bank.
#include <libspectrum.h>
#include <z80ex/z80ex.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>
#include <utility>
#include <string>
#include <vector>

namespace {

struct Machine {
  std::vector<uint8_t> banks[8];  // 16 KB RAM banks; the ROM area reads as 0xFF
  bool model128 = false;
  int pagedBank = 0;              // bank at 0xC000 (128K)
  bool pagingLocked = false;
  std::vector<std::vector<uint8_t>> blocks;  // tape data blocks, flag and checksum included
  size_t nextBlock = 0;
  std::string printed;            // text sent to PRINT-A, control codes left out
  int controlArguments = 0;
  uint16_t loaderEnd = 0;         // the loader runs from 0x5E00 up to here
  bool awaitingStart = false;     // after the last block, until the loader is left

  Machine() {
    for (auto& bank : banks) bank.assign(0x4000, 0);
  }
  uint8_t* At(uint16_t address) {
    if (address < 0x4000) return nullptr;
    if (address < 0x8000) return &banks[5][address - 0x4000];
    if (address < 0xC000) return &banks[2][address - 0x8000];
    return &banks[model128 ? pagedBank : 0][address - 0xC000];
  }
};

Z80EX_BYTE ReadMemory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* data) {
  uint8_t* at = static_cast<Machine*>(data)->At(address);
  return at ? *at : 0xFF;
}

void WriteMemory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* data) {
  if (uint8_t* at = static_cast<Machine*>(data)->At(address)) *at = value;
}

Z80EX_BYTE ReadPort(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }

void WritePort(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* data) {
  Machine* machine = static_cast<Machine*>(data);
  // The 128K memory port: address lines A15 and A1 low.
  if (machine->model128 && (port & 0x8002) == 0 && !machine->pagingLocked) {
    machine->pagedBank = value & 7;
    machine->pagingLocked = (value & 0x20) != 0;
    std::printf("page %d\n", machine->pagedBank);
  }
}

Z80EX_BYTE ReadInterrupt(Z80EX_CONTEXT*, void*) { return 0xFF; }

bool ReadFile(const char* name, std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(name, "rb");
  if (!file) return false;
  uint8_t buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  std::fclose(file);
  return true;
}

void Return(Z80EX_CONTEXT* cpu, Machine& machine) {
  const uint16_t sp = z80ex_get_reg(cpu, regSP);
  const uint16_t pc = ReadMemory(cpu, sp, 0, &machine) | (ReadMemory(cpu, sp + 1, 0, &machine) << 8);
  z80ex_set_reg(cpu, regSP, static_cast<uint16_t>(sp + 2));
  z80ex_set_reg(cpu, regPC, pc);
}

// LD-BYTES: A holds the flag expected, IX the address, DE the length, carry
// set for a load. The block must be exactly flag, DE bytes and a checksum
// that makes the XOR of all of them zero, or the ROM would report an error.
void LoadBytes(Z80EX_CONTEXT* cpu, Machine& machine) {
  const uint16_t af = z80ex_get_reg(cpu, regAF);
  const uint16_t ix = z80ex_get_reg(cpu, regIX);
  const uint16_t de = z80ex_get_reg(cpu, regDE);
  bool ok = false;
  if (machine.nextBlock < machine.blocks.size()) {
    const std::vector<uint8_t>& block = machine.blocks[machine.nextBlock++];
    uint8_t parity = 0;
    for (uint8_t byte : block) parity ^= byte;
    ok = block.size() == static_cast<size_t>(de) + 2 && block[0] == (af >> 8) && parity == 0 && (af & 1);
    if (ok)
      for (size_t i = 0; i < de; ++i) WriteMemory(cpu, static_cast<uint16_t>(ix + i), block[i + 1], &machine);
    std::printf("load %04X %u %s\n", ix, de, ok ? "ok" : "error");
  } else {
    std::printf("load %04X %u no block\n", ix, de);
  }
  z80ex_set_reg(cpu, regAF, static_cast<uint16_t>((af & 0xFF00) | (ok ? 0x01 : 0x00)));
  if (ok) {
    z80ex_set_reg(cpu, regIX, static_cast<uint16_t>(ix + de));
    z80ex_set_reg(cpu, regDE, 0);
  }
  Return(cpu, machine);
}

void RunSteps(Z80EX_CONTEXT* cpu, Machine& machine, long steps);

// Runs until the program halts, jumps into the ROM, or the steps run out.
void Run(Z80EX_CONTEXT* cpu, Machine& machine, long steps) {
  RunSteps(cpu, machine, steps);
  if (!machine.printed.empty()) std::printf("printed:\n%s", machine.printed.c_str());
  machine.printed.clear();
}

void RunSteps(Z80EX_CONTEXT* cpu, Machine& machine, long steps) {
  for (long i = 0; i < steps; ++i) {
    const uint16_t pc = z80ex_get_reg(cpu, regPC);
    if (machine.awaitingStart && (pc < 0x5E00 || pc >= machine.loaderEnd) && pc != 0x0556) {
      machine.awaitingStart = false;
      std::printf("start %04X\n", pc);
    }
    if (pc == 0x0D6B || pc == 0x1601) {  // CLS, CHAN-OPEN
      Return(cpu, machine);
      continue;
    }
    if (pc == 0x0010) {
      const uint8_t c = static_cast<uint8_t>(z80ex_get_reg(cpu, regAF) >> 8);
      if (machine.controlArguments) --machine.controlArguments;
      else if (c >= 16 && c <= 21) machine.controlArguments = 1;  // INK, PAPER, FLASH... and their colour
      else if (c == 13) machine.printed += '\n';
      else if (c >= 32 && c < 128) machine.printed += static_cast<char>(c);
      Return(cpu, machine);
      continue;
    }
    if (pc == 0x0556) {
      LoadBytes(cpu, machine);
      if (machine.nextBlock == machine.blocks.size()) machine.awaitingStart = true;
      continue;
    }
    if (pc == 0x3D2F && machine.model128) {
      // The port gadget of the disk system's ROM: a return address of
      // 0x2A53 there means OUT (C),A and return to the caller.
      const uint16_t sp = z80ex_get_reg(cpu, regSP);
      const uint16_t gadget = ReadMemory(cpu, sp, 0, &machine) | (ReadMemory(cpu, sp + 1, 0, &machine) << 8);
      if (gadget == 0x2A53) {
        z80ex_set_reg(cpu, regSP, static_cast<uint16_t>(sp + 2));
        WritePort(cpu, z80ex_get_reg(cpu, regBC), static_cast<uint8_t>(z80ex_get_reg(cpu, regAF) >> 8), &machine);
        Return(cpu, machine);
        continue;
      }
    }
    if (pc < 0x4000) {
      std::printf("rom %04X\n", pc);
      return;
    }
    if (z80ex_doing_halt(cpu)) {
      std::printf("halt %04X\n", pc);
      return;
    }
    z80ex_step(cpu);
  }
  std::printf("steps out at %04X\n", z80ex_get_reg(cpu, regPC));
}

void Dump(Machine& machine, uint16_t address, unsigned length) {
  for (unsigned row = 0; row < length; row += 16) {
    std::printf("%04X:", static_cast<unsigned>(address + row));
    for (unsigned i = row; i < length && i < row + 16; ++i) {
      uint8_t* at = machine.At(static_cast<uint16_t>(address + i));
      std::printf(" %02X", at ? *at : 0xFF);
    }
    std::printf("\n");
  }
}

// The Z80's registers as the snapshot holds them.
void SetRegisters(Z80EX_CONTEXT* cpu, libspectrum_snap* snap) {
  const struct {
    Z80_REG_T reg;
    unsigned value;  // a register pair or an 8-bit value
  } registers[] = {
      {regAF, static_cast<unsigned>(libspectrum_snap_a(snap)) << 8 | libspectrum_snap_f(snap)},
      {regBC, libspectrum_snap_bc(snap)},
      {regDE, libspectrum_snap_de(snap)},
      {regHL, libspectrum_snap_hl(snap)},
      {regAF_, static_cast<unsigned>(libspectrum_snap_a_(snap)) << 8 | libspectrum_snap_f_(snap)},
      {regBC_, libspectrum_snap_bc_(snap)},
      {regDE_, libspectrum_snap_de_(snap)},
      {regHL_, libspectrum_snap_hl_(snap)},
      {regIX, libspectrum_snap_ix(snap)},
      {regIY, libspectrum_snap_iy(snap)},
      {regSP, libspectrum_snap_sp(snap)},
      {regPC, libspectrum_snap_pc(snap)},
      {regI, libspectrum_snap_i(snap)},
      {regR, libspectrum_snap_r(snap)},
      {regIM, libspectrum_snap_im(snap)},
      {regIFF1, libspectrum_snap_iff1(snap)},
      {regIFF2, libspectrum_snap_iff2(snap)},
  };
  for (const auto& r : registers) z80ex_set_reg(cpu, r.reg, static_cast<Z80EX_WORD>(r.value));
}

bool LoadSnapshot(const std::vector<uint8_t>& file, const char* name, Machine& machine, Z80EX_CONTEXT* cpu) {
  libspectrum_snap* snap = libspectrum_snap_alloc();
  if (libspectrum_snap_read(snap, file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name) != LIBSPECTRUM_ERROR_NONE) {
    std::printf("libspectrum cannot read %s\n", name);
    return false;
  }
  const libspectrum_machine model = libspectrum_snap_machine(snap);
  std::printf("machine %s\n", libspectrum_machine_name(model));
  machine.model128 = model != LIBSPECTRUM_MACHINE_48;
  for (int bank = 0; bank < 8; ++bank) {
    const libspectrum_byte* page = libspectrum_snap_pages(snap, bank);
    if (page) std::memcpy(machine.banks[bank].data(), page, 0x4000);
  }
  if (machine.model128) {
    const uint8_t port = libspectrum_snap_out_128_memoryport(snap);
    machine.pagedBank = port & 7;
    std::printf("port 7FFD %02X\n", port);
  }
  SetRegisters(cpu, snap);
  std::printf("pc %04X sp %04X im %u iff %u\n", libspectrum_snap_pc(snap), libspectrum_snap_sp(snap),
              libspectrum_snap_im(snap), libspectrum_snap_iff1(snap));
  libspectrum_snap_free(snap);
  return true;
}

bool LoadTape(const std::vector<uint8_t>& file, const char* name, Machine& machine, Z80EX_CONTEXT* cpu) {
  libspectrum_tape* tape = libspectrum_tape_alloc();
  if (libspectrum_tape_read(tape, file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name) != LIBSPECTRUM_ERROR_NONE) {
    std::printf("libspectrum cannot read %s\n", name);
    return false;
  }
  libspectrum_tape_iterator it;
  std::vector<std::vector<uint8_t>> blocks;
  for (libspectrum_tape_block* block = libspectrum_tape_iterator_init(&it, tape); block;
       block = libspectrum_tape_iterator_next(&it)) {
    // A TZX file's text and other blocks carry no bytes for LD-BYTES.
    if (libspectrum_tape_block_type(block) != LIBSPECTRUM_TAPE_BLOCK_ROM) continue;
    const libspectrum_byte* data = libspectrum_tape_block_data(block);
    blocks.emplace_back(data, data + libspectrum_tape_block_data_length(block));
  }
  libspectrum_tape_free(tape);
  // The BASIC program (its text is checked with listbasic) loads the code
  // block named by the third header and starts it at its load address.
  if (blocks.size() < 4 || blocks[2].size() != 19 || blocks[2][0] != 0 || blocks[2][1] != 3) {
    std::printf("no loader header in %s\n", name);
    return false;
  }
  const uint16_t loadAddress = blocks[2][14] | (blocks[2][15] << 8);
  const uint16_t length = blocks[2][12] | (blocks[2][13] << 8);
  if (blocks[3].size() != static_cast<size_t>(length) + 2) {
    std::printf("loader block of %zu bytes, header says %u\n", blocks[3].size() - 2, length);
    return false;
  }
  for (unsigned i = 0; i < length; ++i) WriteMemory(cpu, static_cast<uint16_t>(loadAddress + i), blocks[3][i + 1], &machine);
  std::printf("loader %04X %u, %zu blocks follow\n", loadAddress, length, blocks.size() - 4);
  machine.blocks.assign(blocks.begin() + 4, blocks.end());
  machine.loaderEnd = static_cast<uint16_t>(loadAddress + length);
  // A tape without blocks after the loader starts when the loader is left.
  machine.awaitingStart = machine.blocks.empty();
  z80ex_set_reg(cpu, regPC, loadAddress);
  z80ex_set_reg(cpu, regSP, 0x5DFE);  // below RAMTOP after CLEAR 24063
  z80ex_set_reg(cpu, regIY, 0x5C3A);
  z80ex_set_reg(cpu, regIM, 1);
  return true;
}

// ---- The real ROM --------------------------------------------------------------

constexpr int kBankSize = 0x4000;
constexpr int kTypingFrame = 150;     // the ROMs are at their editor or menu by then
constexpr uint16_t kLastK = 23560;    // LAST_K
constexpr uint16_t kFlags = 23611;    // FLAGS; bit 5: a new key in LAST_K
constexpr uint8_t kNewKey = 0x20;
constexpr uint16_t kFont = 0x3D00;    // the character set in the 48K BASIC ROM

enum class Model { k48, k128, kPlus2A };

struct RomMachine {
  Model model = Model::k48;
  uint8_t ram[8][kBankSize] = {};
  uint8_t rom[4][kBankSize] = {};
  int romCount = 1;
  int fontRom = 0;                // the 48K BASIC ROM
  uint8_t* read[4] = {};
  uint8_t* write[4] = {};         // null where the ROM is
  uint8_t port7ffd = 0;
  uint8_t port1ffd = 0;
  bool locked = false;
  uint8_t border = 7;
  long frameTstates = 69888;
  int interruptLength = 32;
  libspectrum_tape* tape = nullptr;
  bool tapePlaying = false;
  bool tapeEnded = false;
  bool ear = false;
  long edgeCountdown = 0;
  long stopAt = -1;               // a PC that ends the run
  bool stopped = false;

  void Map() {
    if (model == Model::k48) {
      read[0] = rom[0];
      write[0] = nullptr;
      for (int slot = 1; slot < 4; ++slot) read[slot] = write[slot] = ram[slot == 1 ? 5 : slot == 2 ? 2 : 0];
      return;
    }
    if (model == Model::kPlus2A && (port1ffd & 1)) {
      // The special modes: all four slots RAM.
      static const int kSpecial[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {4, 5, 6, 3}, {4, 7, 6, 3}};
      for (int slot = 0; slot < 4; ++slot) read[slot] = write[slot] = ram[kSpecial[(port1ffd >> 1) & 3][slot]];
      return;
    }
    int romNumber = (port7ffd >> 4) & 1;
    if (model == Model::kPlus2A) romNumber |= (port1ffd >> 1) & 2;
    read[0] = rom[romNumber];
    write[0] = nullptr;
    read[1] = write[1] = ram[5];
    read[2] = write[2] = ram[2];
    read[3] = write[3] = ram[port7ffd & 7];
  }
  const uint8_t* Screen() const { return model != Model::k48 && (port7ffd & 8) ? ram[7] : ram[5]; }
  uint8_t Peek(uint16_t address) const { return read[address >> 14][address & 0x3FFF]; }
  void Poke(uint16_t address, uint8_t value) {
    if (uint8_t* bank = write[address >> 14]) bank[address & 0x3FFF] = value;
  }
};

Z80EX_BYTE RomRead(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* data) {
  return static_cast<RomMachine*>(data)->Peek(address);
}

void RomWrite(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* data) {
  static_cast<RomMachine*>(data)->Poke(address, value);
}

Z80EX_BYTE RomReadPort(Z80EX_CONTEXT*, Z80EX_WORD port, void* data) {
  const RomMachine* machine = static_cast<RomMachine*>(data);
  // The ULA: no key pressed in any row, the tape signal on bit 6.
  if ((port & 1) == 0) return static_cast<Z80EX_BYTE>(0xBF | (machine->ear ? 0x40 : 0));
  return 0xFF;
}

void RomWritePort(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* data) {
  RomMachine* machine = static_cast<RomMachine*>(data);
  if ((port & 1) == 0) machine->border = value & 7;
  if (machine->model == Model::k48 || machine->locked) return;
  const bool memoryPort = machine->model == Model::k128 ? (port & 0x8002) == 0 : (port & 0xC002) == 0x4000;
  if (memoryPort) {
    machine->port7ffd = value;
    machine->locked = (value & 0x20) != 0;
    machine->Map();
  } else if (machine->model == Model::kPlus2A && (port & 0xF002) == 0x1000) {
    machine->port1ffd = value;
    machine->Map();
  }
}

bool ReadRom(const std::string& name, uint8_t* into) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(name.c_str(), bytes) || bytes.size() != static_cast<size_t>(kBankSize)) {
    std::printf("no ROM %s\n", name.c_str());
    return false;
  }
  std::memcpy(into, bytes.data(), kBankSize);
  return true;
}

bool LoadRoms(RomMachine& machine, const char* set) {
  const char* dir = std::getenv("ZX_ROMS");
  const std::string folder = std::string(dir && *dir ? dir : "/usr/share/spectrum-roms") + "/";
  const bool opense = std::strcmp(set, "opense") == 0;
  if (!opense && std::strcmp(set, "sinclair") != 0) {
    std::printf("unknown ROM set %s\n", set);
    return false;
  }
  std::vector<std::string> names;
  switch (machine.model) {
    case Model::k48: names = {opense ? "opense.rom" : "48.rom"}; break;
    case Model::k128:
      names = opense ? std::vector<std::string>{"opense-stub.rom", "opense.rom"}
                     : std::vector<std::string>{"128-0.rom", "128-1.rom"};
      break;
    case Model::kPlus2A:
      names = opense ? std::vector<std::string>{"opense-stub.rom", "opense.rom", "opense-stub.rom", "opense.rom"}
                     : std::vector<std::string>{"plus3-0.rom", "plus3-1.rom", "plus3-2.rom", "plus3-3.rom"};
      break;
  }
  machine.romCount = static_cast<int>(names.size());
  machine.fontRom = machine.romCount - 1;
  for (int i = 0; i < machine.romCount; ++i)
    if (!ReadRom(folder + names[static_cast<size_t>(i)], machine.rom[i])) return false;
  return true;
}

// The tape's next edge: the level changes as libspectrum says, and the time
// to the edge after it is added to the countdown.
void TapeEdge(RomMachine& machine) {
  libspectrum_dword tstates = 0;
  int flags = 0;
  if (libspectrum_tape_get_next_edge(&tstates, &flags, machine.tape) != LIBSPECTRUM_ERROR_NONE) {
    machine.tapePlaying = false;
    return;
  }
  if (!(flags & LIBSPECTRUM_TAPE_FLAGS_NO_EDGE)) machine.ear = !machine.ear;
  if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_LOW) machine.ear = false;
  if (flags & LIBSPECTRUM_TAPE_FLAGS_LEVEL_HIGH) machine.ear = true;
  if (flags & (LIBSPECTRUM_TAPE_FLAGS_TAPE | LIBSPECTRUM_TAPE_FLAGS_STOP)) {
    machine.tapePlaying = false;
    machine.tapeEnded = (flags & LIBSPECTRUM_TAPE_FLAGS_TAPE) != 0;
  }
  machine.edgeCountdown += static_cast<long>(tstates);
}

void Advance(RomMachine& machine, long tstates) {
  if (!machine.tapePlaying) return;
  machine.edgeCountdown -= tstates;
  while (machine.tapePlaying && machine.edgeCountdown <= 0) TapeEdge(machine);
}

// One frame: the interrupt is held for its first T-states, then the Z80 runs
// to the frame's end. Returns the T-states run past the end.
long RunFrame(Z80EX_CONTEXT* cpu, RomMachine& machine, long start) {
  long t = start;
  bool interrupt = true;
  while (t < machine.frameTstates) {
    if (interrupt) {
      if (t >= machine.interruptLength) {
        interrupt = false;
      } else if (z80ex_int_possible(cpu)) {
        const long taken = z80ex_int(cpu);
        interrupt = false;
        t += taken;
        Advance(machine, taken);
        continue;
      }
    }
    if (z80ex_get_reg(cpu, regPC) == machine.stopAt) {
      machine.stopped = true;
      return 0;
    }
    const long taken = z80ex_step(cpu);
    t += taken;
    Advance(machine, taken);
  }
  return t - machine.frameTstates;
}

bool Blank(const uint8_t* cell, uint8_t value) {
  for (int i = 0; i < 8; ++i)
    if (cell[i] != value) return false;
  return true;
}

// The character a cell shows: a font match, as it is or inverted.
char ReadCell(const RomMachine& machine, const uint8_t cell[8], bool& inverse) {
  inverse = false;
  if (Blank(cell, 0) || Blank(cell, 0xFF)) return ' ';
  const uint8_t* font = machine.rom[machine.fontRom] + kFont;
  for (int code = 33; code < 128; ++code) {
    const uint8_t* glyph = font + (code - 32) * 8;
    bool plain = true;
    bool inverted = true;
    for (int i = 0; i < 8; ++i) {
      plain = plain && cell[i] == glyph[i];
      inverted = inverted && cell[i] == static_cast<uint8_t>(~glyph[i]);
    }
    if (plain || inverted) {
      inverse = !plain;
      return static_cast<char>(code);
    }
  }
  return '~';
}

void PrintScreen(const RomMachine& machine, bool withInk) {
  const uint8_t* screen = machine.Screen();
  std::vector<std::string> lines;
  for (int row = 0; row < 24; ++row) {
    std::string text;
    std::string ink;
    for (int column = 0; column < 32; ++column) {
      uint8_t cell[8];
      for (int line = 0; line < 8; ++line)
        cell[line] = screen[((row & 0x18) << 8) | (line << 8) | ((row & 7) << 5) | column];
      bool inverse;
      const char c = ReadCell(machine, cell, inverse);
      // The three characters of the set that are not ASCII's.
      if (c == 0x5E) text += "\u2191";
      else if (c == 0x60) text += "\u00A3";
      else if (c == 0x7F) text += "\u00A9";
      else text += c;
      const uint8_t attribute = screen[0x1800 + row * 32 + column];
      // An inverted character shows in its paper colour.
      ink += c == ' ' ? ' ' : static_cast<char>('0' + (inverse ? (attribute >> 3) & 7 : attribute & 7));
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    while (!ink.empty() && ink.back() == ' ') ink.pop_back();
    lines.push_back(text);
    if (withInk) lines.push_back(ink);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::printf("screen:\n");
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  std::printf("border %d\n", machine.border);
}

struct RomOptions {
  const char* roms = "opense";
  const char* keys = nullptr;  // by the machine and the ROMs when not given
  int fill = -1;
  bool ink = false;
  struct Dump {
    int bank;  // -1: through the paging at the end
    long address;
    long length;
  };
  std::vector<Dump> dumps;
};

bool IsTape(const char* name) {
  const char* dot = std::strrchr(name, '.');
  return dot && (strcasecmp(dot, ".tap") == 0 || strcasecmp(dot, ".tzx") == 0);
}

// Registers and memory from a snapshot of the same kind of machine.
bool StartSnapshot(const std::vector<uint8_t>& file, const char* name, RomMachine& machine, Z80EX_CONTEXT* cpu) {
  libspectrum_snap* snap = libspectrum_snap_alloc();
  if (libspectrum_snap_read(snap, file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name) != LIBSPECTRUM_ERROR_NONE) {
    std::printf("libspectrum cannot read %s\n", name);
    libspectrum_snap_free(snap);
    return false;
  }
  const libspectrum_machine kind = libspectrum_snap_machine(snap);
  const int capabilities = libspectrum_machine_capabilities(kind);
  const bool paged = capabilities & LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY;
  const bool plus3 = capabilities & LIBSPECTRUM_MACHINE_CAPABILITY_PLUS3_MEMORY;
  if (paged != (machine.model != Model::k48) || (plus3 && machine.model != Model::kPlus2A)) {
    std::printf("%s is a %s snapshot\n", name, libspectrum_machine_name(kind));
    libspectrum_snap_free(snap);
    return false;
  }
  if (machine.model == Model::k48) {
    static const int kBanks[3] = {5, 2, 0};
    for (int i = 0; i < 3; ++i)
      if (const libspectrum_byte* page = libspectrum_snap_pages(snap, kBanks[i]))
        std::memcpy(machine.ram[kBanks[i]], page, kBankSize);
  } else {
    for (int bank = 0; bank < 8; ++bank)
      if (const libspectrum_byte* page = libspectrum_snap_pages(snap, bank)) std::memcpy(machine.ram[bank], page, kBankSize);
    machine.port7ffd = libspectrum_snap_out_128_memoryport(snap);
    if (plus3) machine.port1ffd = libspectrum_snap_out_plus3_memoryport(snap);
    machine.locked = (machine.port7ffd & 0x20) != 0;
  }
  machine.Map();
  machine.border = libspectrum_snap_out_ula(snap) & 7;
  SetRegisters(cpu, snap);
  libspectrum_snap_free(snap);
  return true;
}

// The pages of the RAM disk, where a +2A/+3 leaves 0xE5.
void FillFreePages(RomMachine& machine, int value) {
  if (value < 0 || machine.model == Model::k48) return;
  for (int bank : {1, 3, 4, 6}) std::memset(machine.ram[bank], value, kBankSize);
}

int RunRom(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: zx_run rom 48|128|plus2a FILE FRAMES [options]\n");
    return 2;
  }
  std::unique_ptr<RomMachine> owner(new RomMachine);
  RomMachine* machine = owner.get();
  if (std::strcmp(argv[2], "48") == 0) {
    machine->model = Model::k48;
  } else if (std::strcmp(argv[2], "128") == 0) {
    machine->model = Model::k128;
    machine->frameTstates = 70908;
    machine->interruptLength = 36;
  } else if (std::strcmp(argv[2], "plus2a") == 0) {
    machine->model = Model::kPlus2A;
    machine->frameTstates = 70908;
  } else {
    std::fprintf(stderr, "unknown machine %s\n", argv[2]);
    return 2;
  }
  const char* name = argv[3];
  const long frames = std::strtol(argv[4], nullptr, 0);
  RomOptions options;
  for (int next = 5; next < argc; ++next) {
    const bool value = next + 1 < argc;
    if (std::strcmp(argv[next], "roms") == 0 && value) options.roms = argv[++next];
    else if (std::strcmp(argv[next], "keys") == 0 && value) options.keys = argv[++next];
    else if (std::strcmp(argv[next], "fill") == 0 && value) options.fill = static_cast<int>(std::strtol(argv[++next], nullptr, 0)) & 0xFF;
    else if (std::strcmp(argv[next], "ink") == 0) options.ink = true;
    else if (std::strcmp(argv[next], "until") == 0 && value) machine->stopAt = std::strtol(argv[++next], nullptr, 0);
    else if (std::strcmp(argv[next], "dump") == 0 && next + 2 < argc) {
      options.dumps.push_back({-1, std::strtol(argv[next + 1], nullptr, 0), std::strtol(argv[next + 2], nullptr, 0)});
      next += 2;
    } else if (std::strcmp(argv[next], "bank") == 0 && next + 3 < argc) {
      options.dumps.push_back({static_cast<int>(std::strtol(argv[next + 1], nullptr, 0)) & 7,
                               std::strtol(argv[next + 2], nullptr, 0), std::strtol(argv[next + 3], nullptr, 0)});
      next += 3;
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[next]);
      return 2;
    }
  }
  if (!LoadRoms(*machine, options.roms)) return 3;
  std::vector<uint8_t> file;
  if (!ReadFile(name, file)) {
    std::printf("cannot open %s\n", name);
    return 1;
  }
  if (options.fill >= 0)
    for (auto& bank : machine->ram) std::memset(bank, options.fill, kBankSize);
  machine->Map();
  std::unique_ptr<Z80EX_CONTEXT, void (*)(Z80EX_CONTEXT*)> context(
      z80ex_create(RomRead, machine, RomWrite, machine, RomReadPort, machine, RomWritePort, machine, ReadInterrupt,
                   machine),
      z80ex_destroy);
  Z80EX_CONTEXT* cpu = context.get();
  std::unique_ptr<libspectrum_tape, libspectrum_error (*)(libspectrum_tape*)> tape(nullptr, libspectrum_tape_free);
  std::vector<uint8_t> keys;
  if (IsTape(name)) {
    tape.reset(libspectrum_tape_alloc());
    machine->tape = tape.get();
    if (libspectrum_tape_read(machine->tape, file.data(), file.size(), LIBSPECTRUM_ID_UNKNOWN, name) !=
        LIBSPECTRUM_ERROR_NONE) {
      std::printf("libspectrum cannot read %s\n", name);
      return 1;
    }
    const bool menu = machine->model != Model::k48 && std::strcmp(options.roms, "sinclair") == 0;
    const char* typing = options.keys ? options.keys : menu ? "menu" : "basic";
    if (std::strcmp(typing, "basic") == 0) keys = {0xEF, '"', '"', 0x0D};  // LOAD "" ENTER
    else if (std::strcmp(typing, "menu") == 0) keys = {0x0D};
    else if (std::strcmp(typing, "none") != 0) {
      // A list of key codes: 10,10,13 (cursor down twice, ENTER).
      for (const char* at = typing; *at;) {
        char* end;
        keys.push_back(static_cast<uint8_t>(std::strtol(at, &end, 0)));
        if (end == at || (*end && *end != ',')) {
          std::fprintf(stderr, "unknown keys %s\n", typing);
          return 2;
        }
        at = *end ? end + 1 : end;
      }
    }
    if (keys.empty()) machine->tapePlaying = true;
  } else if (!StartSnapshot(file, name, *machine, cpu)) {
    return 1;
  }
  size_t typed = 0;
  bool waiting = !keys.empty();  // for the keys to be taken, before the tape plays
  long over = 0;
  for (long frame = 0; frame < frames; ++frame) {
    over = RunFrame(cpu, *machine, over);
    if (machine->stopped) {
      std::printf("stopped at %04X in frame %ld, sp %04X, port 7FFD %02X\n", z80ex_get_reg(cpu, regPC), frame,
                  z80ex_get_reg(cpu, regSP), machine->port7ffd);
      break;
    }
    if (!waiting || frame < kTypingFrame || (machine->Peek(kFlags) & kNewKey)) continue;
    if (typed < keys.size()) {
      machine->Poke(kLastK, keys[typed++]);
      machine->Poke(kFlags, static_cast<uint8_t>(machine->Peek(kFlags) | kNewKey));
    } else {
      FillFreePages(*machine, options.fill);
      machine->tapePlaying = true;
      waiting = false;
    }
  }
  if (machine->tape) {
    if (waiting) std::printf("tape not started: keys not taken\n");
    else if (!machine->tapeEnded) std::printf("tape still playing\n");
  }
  PrintScreen(*machine, options.ink);
  for (const auto& dump : options.dumps) {
    for (long row = 0; row < dump.length; row += 16) {
      std::printf("%04lX:", (dump.address + row) & 0xFFFF);
      for (long i = row; i < dump.length && i < row + 16; ++i) {
        const uint16_t at = static_cast<uint16_t>(dump.address + i);
        std::printf(" %02X", dump.bank < 0 ? machine->Peek(at) : machine->ram[dump.bank][at & 0x3FFF]);
      }
      std::printf("\n");
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "rom") == 0) {
    libspectrum_init();
    return RunRom(argc, argv);
  }
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: zx_run snap FILE | tape FILE 48|128 [run STEPS] [dump ADDRESS LENGTH]...\n"
                 "       zx_run rom 48|128|plus2a FILE FRAMES [options]\n");
    return 2;
  }
  libspectrum_init();
  Machine machine;
  Z80EX_CONTEXT* cpu = z80ex_create(ReadMemory, &machine, WriteMemory, &machine, ReadPort, &machine, WritePort,
                                    &machine, ReadInterrupt, &machine);
  std::vector<uint8_t> file;
  if (!ReadFile(argv[2], file)) {
    std::printf("cannot open %s\n", argv[2]);
    return 1;
  }
  int next = 3;
  bool loaded;
  if (std::strcmp(argv[1], "tape") == 0 && argc > 3) {
    machine.model128 = std::strcmp(argv[3], "128") == 0;
    next = 4;
    loaded = LoadTape(file, argv[2], machine, cpu);
  } else {
    loaded = LoadSnapshot(file, argv[2], machine, cpu);
  }
  if (!loaded) return 1;
  for (; next < argc; ++next) {
    if (std::strcmp(argv[next], "run") == 0 && next + 1 < argc) {
      Run(cpu, machine, std::strtol(argv[++next], nullptr, 0));
    } else if (std::strcmp(argv[next], "dump") == 0 && next + 2 < argc) {
      const long address = std::strtol(argv[next + 1], nullptr, 0);
      const long length = std::strtol(argv[next + 2], nullptr, 0);
      next += 2;
      Dump(machine, static_cast<uint16_t>(address), static_cast<unsigned>(length));
    } else {
      std::fprintf(stderr, "unknown argument %s\n", argv[next]);
      return 2;
    }
  }
  z80ex_destroy(cpu);
  return 0;
}
