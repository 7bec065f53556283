// The fuzz target: the whole assembler, all three passes, on one input.
//
//   brimvex_fuzz INPUT ARGUMENT...     one run
//   brimvex_fuzz --dictionary          every directive and mnemonic name,
//                                      as an AFL dictionary
//
// A run empties the directory "scratch" under the working directory, copies
// INPUT there as main.asm, changes into it and runs the assembler with the
// ARGUMENTs as its command line (so "main.asm" names the input, and "../x"
// a file next to scratch). Everything a run writes lands in scratch: the
// fuzz build refuses to write through absolute names and "..", and starts
// no programs. Each output file is capped by RLIMIT_FSIZE; a write past the
// cap fails (SIGXFSZ is ignored) and the assembler reports it like a full
// disk, instead of the process dying of a signal that would pass for a
// crash. Without AddressSanitizer (which maps terabytes and keeps its own
// limit, hard_rss_limit_mb) the address space is capped too, so that a
// source that makes the assembler take all memory fails an allocation
// ("No enough memory!") instead of taking the machine. AFL's fork server
// starts every run at main(), so no state carries over from one input to
// the next.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "directives/directives.h"
#include "driver/driver.h"
#include "tables/tables.h"
#include "z80/z80.h"

#if defined(__SANITIZE_ADDRESS__)
#define FUZZ_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FUZZ_WITH_ASAN 1
#endif
#endif

namespace {

constexpr rlim_t kFileSizeCap = 64 << 20;

// AFL dictionary lines: name="text", with quotes and backslashes escaped.
void PrintDictionary(const CFunctionTable& table, const char* prefix) {
  for (int i = 1; i < table.Count(); ++i) {
    std::string text;
    for (char c : table.Name(i)) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    std::printf("%s_%d=\"%s\"\n", prefix, i, text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--dictionary") == 0) {
    RegisterDirectives();
    ZxNext = true;  // the Z80N words too
    RegisterMnemonics();
    PrintDictionary(DirectiveTable, "directive");
    PrintDictionary(MnemonicTable, "mnemonic");
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: brimvex_fuzz INPUT ARGUMENT...\n       brimvex_fuzz --dictionary\n");
    return 2;
  }

  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path scratch = fs::current_path(error) / "scratch";
  fs::remove_all(scratch, error);
  if (!fs::create_directory(scratch, error) ||
      !fs::copy_file(argv[1], scratch / "main.asm", error) || (fs::current_path(scratch, error), error)) {
    std::fprintf(stderr, "brimvex_fuzz: cannot prepare %s: %s\n", scratch.c_str(), error.message().c_str());
    return 2;
  }

  const rlimit cap = {kFileSizeCap, kFileSizeCap};
  setrlimit(RLIMIT_FSIZE, &cap);
  signal(SIGXFSZ, SIG_IGN);
#ifndef FUZZ_WITH_ASAN
  constexpr rlim_t kMemoryCap = rlim_t(4) << 30;
  const rlimit memory = {kMemoryCap, kMemoryCap};
  setrlimit(RLIMIT_AS, &memory);
#endif

  std::vector<char*> arguments;
  arguments.push_back(argv[0]);
  for (int i = 2; i < argc; ++i) arguments.push_back(argv[i]);
  arguments.push_back(nullptr);
  return RunAssembler(argc - 1, arguments.data());
}
