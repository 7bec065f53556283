// The thin layer between the assembler and the operating system: files,
// console, the working directory, a millisecond tick counter and starting
// outside programs. One implementation per system (platform_posix.cpp,
// platform_windows.cpp), chosen by the build, and what their files share
// (platform_shared.cpp); nothing outside this layer knows which system it
// runs on, nor how the system spells a path.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Owns one open file; closes it when destroyed or when Close is called. The
// end of a run closes every file explicitly (PlatformCloseAllFiles), so the
// destructor of one with static storage finds it closed.
class CFile {
 public:
  CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  ~CFile() { Close(); }

  // mode as for fopen ("rb", "wb", "r+b", "w"...). Returns success. The
  // file is not passed on to programs that SHELLEXEC starts. A file that
  // another CFile has open for writing cannot be opened for reading: an
  // input that is also an output of the run (an INCLUDE of the listing)
  // would read what the run writes, without end.
  bool Open(const char* name, const char* mode);
  // False when buffered bytes could not be written or any earlier write of
  // this file failed: the file on disk is incomplete.
  bool Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // Bytes read; 0 at the end of the file or on error.
  size_t Read(void* buffer, size_t count);
  // True only when every byte was written.
  bool Write(const void* buffer, size_t count);
  bool WriteText(const char* text);
  // Hands buffered bytes to the system; false when they could not be written.
  bool Flush() { return handle_ && std::fflush(handle_) == 0; }
  // whence: SEEK_SET, SEEK_CUR or SEEK_END. Returns success.
  bool Seek(long offset, int whence);
  // The position of the next write or read; -1 when it cannot be told.
  long Tell();
  bool AtEnd();
  bool HasError();

 private:
  // Whether a CFile has the file of this identity open for writing.
  static bool IsBeingWritten(uint64_t device, uint64_t inode);
  // The steps of Open that every system shares, around the system's own
  // opening of the file: whether the file may be opened at all (the fuzz
  // build's confinement, the bound of open files, the budget of files
  // written), and then its joining the open files, with its identity when
  // it is written and the system could tell it (known).
  static bool MayOpen(const char* name, bool writes);
  void Opened(const char* name, bool writes, bool known, uint64_t device, uint64_t inode);

  std::FILE* handle_ = nullptr;
  bool failed_ = false;
  bool writing_ = false;
  // The identity of a file open for writing: device and inode number, or
  // volume serial number and file index.
  uint64_t device_ = 0, inode_ = 0;
};

// Closes every CFile still open, the latest opened first; false when one of
// them did not receive every byte.
bool PlatformCloseAllFiles();

// Console: buffered standard output.
void ConsoleWrite(const char* text);
void ConsoleFlush();

// Everything the run writes, to files and to the console, counts against
// one budget of bytes, and every file opened for writing against one of
// files; the first write or open past either calls exceeded with the
// message to report (it is not expected to return), both budgets lifted so
// that the report can still be made.
void PlatformLimitWrites(uint64_t bytes, uint64_t files, void (*exceeded)(const char* message));
// Every file that a CFile opens for writing from now on is passed to opened,
// by the name it was opened with, once the open has succeeded (null: none).
// The one place where every output of the run is created, so that a new
// writer is seen without being told about it.
void PlatformWatchWrites(void (*opened)(const char* name));
// Deletes a file; false when there was none or it could not be deleted.
bool PlatformRemoveFile(const char* name);

bool PlatformFileExists(const char* name);
// The size of a regular file; 0 for anything else (a pipe, a device) or when
// it cannot be told.
uint64_t PlatformFileSize(const char* name);
// Whether both names reach the same existing file (links and relative paths
// included).
bool PlatformSameFile(const char* a, const char* b);
// Whether a name is taken from the root of the file system rather than from a
// directory ('/' on POSIX; on Windows also '\' and a drive letter, "C:\x"
// and "C:x" alike), so that no directory is put before it.
bool PlatformIsAbsolutePath(const char* name);
// Whether c separates the parts of a path ('/'; on Windows '\' as well).
bool PlatformIsSeparator(char c);
// Where the file's own name starts in a path: after its last separator (and
// a drive letter), 0 for a bare name.
size_t PlatformFileNameStart(const char* path);
// The directory of a path whose own name starts at nameStart: "." for a bare
// name, the root itself for a name in the root ("/", "C:\").
std::string PlatformDirectoryOf(const std::string& path, size_t nameStart);
// Joins a directory and a name with the platform's separator.
std::string PlatformJoinPath(const std::string& directory, const char* name);
// A path below directory without the directory in front of it; any other
// path as it stands.
std::string PlatformPathBelow(const std::string& directory, const char* path);
std::string PlatformWorkingDirectory();
// Milliseconds from an arbitrary origin; wraps at 2^32.
uint32_t PlatformTicks();
// Caps the memory the process may take (never raises a lower cap); without
// effect under AddressSanitizer, which maps far more for itself.
void PlatformLimitMemory(uint64_t bytes);

// Starts a program and waits for it to end, at most waitMilliseconds; one
// that runs longer goes on on its own. With parameters, program names the
// program as it stands and parameters are its arguments, split at blanks;
// without (null), program is a whole command line split at blanks, its first
// word the program. A program without a separator is searched in PATH (on
// Windows as the system searches, ".exe" added). No shell sees the text. It
// inherits the standard streams, the environment and the working directory,
// and no other file. Returns false when the program could not be started.
bool PlatformRunProgram(const char* program, const char* parameters, int waitMilliseconds);
// The words PlatformRunProgram starts, the program first, from its program
// and parameters as it takes them (split at blanks, nothing else
// interpreted); false when they name no program.
bool PlatformProgramWords(const char* program, const char* parameters, std::vector<std::string>& words);
