// What the platform layer of every system shares: the open files, the
// budgets of bytes and files written, the CFile operations that go through
// the C library's streams, and how a command line is split into words.
// platform_posix.cpp and platform_windows.cpp open the files, answer for
// their identity and start the programs.
#include <cstring>

#include "driver/platform.h"

namespace {

// Every CFile that is open, so that the end of a run can close what is still
// open (a save directive's file when a fatal error cuts it short), and so that
// a file being written can be told from an input. A plain array: it has no
// destructor, so a CFile with static storage may leave it at any point of
// the process's exit. A run holds at most the nested sources (21, each open
// twice for a listing by source line), the run-wide outputs and the file of
// one directive open at once.
constexpr int kMaxOpenFiles = 64;
CFile* OpenFiles[kMaxOpenFiles];
int OpenFileCount = 0;

uint64_t WriteBudget = UINT64_MAX;
uint64_t BytesWrittenInRun = 0;
uint64_t FileBudget = UINT64_MAX;
uint64_t FilesWrittenInRun = 0;
void (*WriteBudgetExceeded)(const char*) = nullptr;
void (*WriteWatcher)(const char*) = nullptr;

void BudgetExceeded(const char* what, uint64_t budget) {
  WriteBudget = FileBudget = UINT64_MAX;
  char message[64];
  std::snprintf(message, sizeof(message), "Over %llu %s", static_cast<unsigned long long>(budget), what);
  if (WriteBudgetExceeded) WriteBudgetExceeded(message);
}

void CountWrite(size_t count) {
  BytesWrittenInRun += count;
  if (BytesWrittenInRun > WriteBudget) BudgetExceeded("bytes written", WriteBudget);
}

#ifdef BRIMVEX_FUZZ
// The fuzz target runs in a scratch directory that it empties before every
// run; a file written by a generated source must land there and nowhere
// else, so names that could lead out of it are refused for writing.
bool LeavesWorkingDirectory(const char* name) {
  if (PlatformIsAbsolutePath(name)) return true;
  for (const char* p = name; *p; ++p)
    if (p[0] == '.' && p[1] == '.' && (p == name || PlatformIsSeparator(p[-1])) &&
        (p[2] == 0 || PlatformIsSeparator(p[2])))
      return true;
  return false;
}
#endif

}  // namespace

bool CFile::IsBeingWritten(uint64_t device, uint64_t inode) {
  for (int i = 0; i < OpenFileCount; ++i) {
    const CFile* file = OpenFiles[i];
    if (file->writing_ && file->device_ == device && file->inode_ == inode) return true;
  }
  return false;
}

bool CFile::MayOpen(const char* name, bool writes) {
#ifdef BRIMVEX_FUZZ
  if (writes && LeavesWorkingDirectory(name)) return false;
#else
  (void)name;
#endif
  if (OpenFileCount == kMaxOpenFiles) return false;
  if (writes && ++FilesWrittenInRun > FileBudget) BudgetExceeded("files opened for writing", FileBudget);
  return true;
}

void CFile::Opened(const char* name, bool writes, bool known, uint64_t device, uint64_t inode) {
  failed_ = false;
  OpenFiles[OpenFileCount++] = this;
  if (writes && known) {
    writing_ = true;
    device_ = device;
    inode_ = inode;
  }
  if (writes && WriteWatcher) WriteWatcher(name);
}

bool CFile::Close() {
  if (!handle_) return true;
  for (int i = 0; i < OpenFileCount; ++i) {
    if (OpenFiles[i] != this) continue;
    OpenFiles[i] = OpenFiles[--OpenFileCount];
    break;
  }
  writing_ = false;
  bool complete = !failed_ && !std::ferror(handle_);
  if (std::fclose(handle_) != 0) complete = false;
  handle_ = nullptr;
  failed_ = false;
  return complete;
}

bool PlatformCloseAllFiles() {
  bool complete = true;
  // The latest first: a file opened inside another's use is done first.
  while (OpenFileCount > 0)
    if (!OpenFiles[OpenFileCount - 1]->Close()) complete = false;
  return complete;
}

size_t CFile::Read(void* buffer, size_t count) {
  return handle_ ? std::fread(buffer, 1, count, handle_) : 0;
}

bool CFile::Write(const void* buffer, size_t count) {
  if (!handle_) return false;
  CountWrite(count);
  if (std::fwrite(buffer, 1, count, handle_) == count) return true;
  failed_ = true;
  return false;
}

bool CFile::WriteText(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return Write(text, length);
}

bool CFile::Seek(long offset, int whence) {
  return handle_ && std::fseek(handle_, offset, whence) == 0;
}

long CFile::Tell() { return handle_ ? std::ftell(handle_) : -1; }

bool CFile::AtEnd() { return !handle_ || std::feof(handle_); }

bool CFile::HasError() { return !handle_ || std::ferror(handle_); }

// The console is the C library's standard output (on Windows in its text
// mode: lines end in CR LF, as every console program's do there).
void ConsoleWrite(const char* text) {
  CountWrite(std::strlen(text));
  std::fputs(text, stdout);
}

void PlatformLimitWrites(uint64_t bytes, uint64_t files, void (*exceeded)(const char*)) {
  WriteBudget = bytes;
  BytesWrittenInRun = 0;
  FileBudget = files;
  FilesWrittenInRun = 0;
  WriteBudgetExceeded = exceeded;
}

void ConsoleFlush() { std::fflush(stdout); }

void PlatformWatchWrites(void (*opened)(const char*)) { WriteWatcher = opened; }

namespace {

// Words separated by blanks; nothing else is interpreted.
void SplitWords(const char* text, std::vector<std::string>& words) {
  while (*text) {
    while (*text && static_cast<unsigned char>(*text) <= ' ') ++text;
    const char* start = text;
    while (static_cast<unsigned char>(*text) > ' ') ++text;
    if (text != start) words.emplace_back(start, text);
  }
}

}  // namespace

bool PlatformProgramWords(const char* program, const char* parameters, std::vector<std::string>& words) {
  words.clear();
  if (parameters) {
    words.emplace_back(program);
    SplitWords(parameters, words);
  } else {
    SplitWords(program, words);
  }
  return !words.empty() && !words[0].empty();
}
