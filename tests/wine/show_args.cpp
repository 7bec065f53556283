// A program for the Windows golden cases to start with SHELLEXEC.
//
//   show_args ARGUMENT...     prints the arguments, each in brackets, on one
//                             line: how the command line the assembler made
//                             reached a program's C library
//   show_args --handles       prints every file on disk it holds besides its
//                             standard streams (inherited from the assembler)
//                             as "holds NAME", then "handles checked"
#include <windows.h>

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

// Handle values are multiples of four; an inherited one has a value of the
// assembler's, which stays far below this.
constexpr unsigned kHighestHandle = 1024;

bool IsStandard(HANDLE handle) {
  for (const DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
    if (GetStdHandle(which) == handle) return true;
  return false;
}

int ShowHandles() {
  for (unsigned value = 4; value < kHighestHandle; value += 4) {
    const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(value));
    DWORD flags;
    if (!GetHandleInformation(handle, &flags) || IsStandard(handle)) continue;
    // Files only: every process holds its working directory.
    BY_HANDLE_FILE_INFORMATION information;
    if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      continue;
    char name[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleA(handle, name, sizeof(name), FILE_NAME_NORMALIZED);
    // Only the base name: the case's folder differs from run to run.
    const char* base = name;
    for (DWORD i = 0; i < length && i < sizeof(name); ++i)
      if (name[i] == '\\' || name[i] == '/') base = name + i + 1;
    std::printf("holds %s\n", length ? base : "(unnamed)");
  }
  std::printf("handles checked\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--handles") == 0) return ShowHandles();
  for (int i = 1; i < argc; ++i) std::printf("[%s]", argv[i]);
  std::printf("\n");
  return 0;
}
