// Loads a snapshot or a tape with libspectrum, as an emulator would, and
// runs it on the z80ex Z80 core, so that tests can see what a machine does
// with the files the assembler writes. There is no ROM: the two ROM routines
// a tape loader calls (CLS at 0x0D6B and LD-BYTES at 0x0556) are stood in by
// traps, and any other jump into the ROM stops the run.
//
//   zx_run snap FILE [run STEPS] [dump ADDRESS LENGTH]...
//   zx_run tape FILE 48|128 [run STEPS] [dump ADDRESS LENGTH]...
//
// Prints what it loaded, every block the LD-BYTES trap loads, where the run
// ended, what the program printed, and the dumped memory (through the
// paging at the end of the run).
#include <libspectrum.h>
#include <z80ex/z80ex.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
      if (machine.nextBlock == machine.blocks.size())
        std::printf("start %04X\n", z80ex_get_reg(cpu, regPC));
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
      {regIM, libspectrum_snap_im(snap)},
      {regIFF1, libspectrum_snap_iff1(snap)},
      {regIFF2, libspectrum_snap_iff2(snap)},
  };
  for (const auto& r : registers) z80ex_set_reg(cpu, r.reg, static_cast<Z80EX_WORD>(r.value));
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
  z80ex_set_reg(cpu, regPC, loadAddress);
  z80ex_set_reg(cpu, regSP, 0x5DFE);  // below RAMTOP after CLEAR 24063
  z80ex_set_reg(cpu, regIY, 0x5C3A);
  z80ex_set_reg(cpu, regIM, 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: zx_run snap FILE | tape FILE 48|128 [run STEPS] [dump ADDRESS LENGTH]...\n");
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
