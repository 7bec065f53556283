// The platform layer on Windows: files through CreateFile (never inherited,
// shared as POSIX files are), a file's identity from its volume serial number
// and file index, paths with '\' or '/' and drive letters, and programs
// started through CreateProcess. Names are bytes of the ANSI code page, as
// the command line and the sources give them; a name too long for the
// system's classic limit of 260 characters is made absolute and passed in
// the long form, as POSIX takes it.
#include "driver/platform.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Full paths from this length on pass the classic limit (directories have
// 12 characters less room than files).
constexpr size_t kShortPathLimit = MAX_PATH - 12;

// A name as the wide-character calls take it. One whose full path is long is
// given as that path ("." and ".." resolved, '/' turned into '\') with the
// "\\?\" prefix, in which the system takes every name as it stands, up to
// 32767 characters. An empty result when the name cannot be converted.
std::wstring SystemName(const char* name) {
  const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), length);
  wide.pop_back();
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (got == 0 || got >= size || got < kShortPathLimit) return wide;
  full.resize(got);
  // "\\server\share\x" becomes "\\?\UNC\server\share\x".
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

HANDLE OpenName(const char* name, DWORD access, DWORD disposition, DWORD flags) {
  const std::wstring system = SystemName(name);
  if (system.empty()) return INVALID_HANDLE_VALUE;
  return CreateFileW(system.c_str(), access, kShareAll, nullptr, disposition, flags, nullptr);
}

// A file's identity: the volume's serial number and the file's index on it,
// the same for every name (links, relative paths, other cases) of one file.
struct CFileIdentity {
  uint64_t Volume = 0, Index = 0;
};

bool IdentityOf(HANDLE handle, CFileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(handle, &information)) return false;
  identity.Volume = information.dwVolumeSerialNumber;
  identity.Index = (static_cast<uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow;
  return true;
}

// The identity of a named file, directories included; false when it cannot
// be opened to ask.
bool IdentityOfName(const char* name, CFileIdentity& identity) {
  const HANDLE handle = OpenName(name, 0, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = IdentityOf(handle, identity);
  CloseHandle(handle);
  return known;
}

bool IsDirectory(const char* name) {
  const std::wstring system = SystemName(name);
  const DWORD attributes = system.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(system.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of a path's drive part: 2 for "C:", 0 without one.
size_t DriveLength(const char* path) { return IsDriveLetter(path[0]) && path[1] == ':' ? 2 : 0; }

}  // namespace

bool CFile::Open(const char* name, const char* mode) {
  Close();
  const bool writes = mode[0] != 'r' || std::strchr(mode, '+');
  if (IsDirectory(name)) return false;
  if (!MayOpen(name, writes)) return false;

  // As fopen would, with two differences: the handle is not inheritable (a
  // program started by SHELLEXEC must not hold, and keep open past the
  // assembler's end, the files being written), and other openers may read,
  // write and delete the file meanwhile, as on POSIX.
  const bool plus = std::strchr(mode, '+') != nullptr;
  DWORD access = 0, disposition = 0;
  int flags = 0;
  switch (mode[0]) {
    case 'r':
      access = plus ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
      disposition = OPEN_EXISTING;
      flags = plus ? 0 : _O_RDONLY;
      break;
    case 'w':
      access = plus ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case 'a':
      access = plus ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      flags = _O_APPEND;
      break;
    default:
      return false;
  }
  const HANDLE system = OpenName(name, access, disposition, FILE_ATTRIBUTE_NORMAL);
  if (system == INVALID_HANDLE_VALUE) return false;
  CFileIdentity identity;
  const bool known = IdentityOf(system, identity);
  if (!writes && known && IsBeingWritten(identity.Volume, identity.Index)) {
    CloseHandle(system);
    return false;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(system), flags);
  if (descriptor < 0) {
    CloseHandle(system);
    return false;
  }
  // Text files get the system's line ends; everything else is byte for byte.
  _setmode(descriptor, std::strchr(mode, 'b') ? _O_BINARY : _O_TEXT);
  handle_ = _fdopen(descriptor, mode);
  if (!handle_) {
    _close(descriptor);
    return false;
  }
  Opened(name, writes, known, identity.Volume, identity.Index);
  return true;
}

namespace {

// A file's attributes and size, read without opening it (a pipe opened only
// to be asked would lose its writer).
bool RegularFileData(const char* name, WIN32_FILE_ATTRIBUTE_DATA& data) {
  const std::wstring system = SystemName(name);
  if (system.empty() || !GetFileAttributesExW(system.c_str(), GetFileExInfoStandard, &data)) return false;
  return !(data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

}  // namespace

uint64_t PlatformFileSize(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!RegularFileData(name, data)) return 0;
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool PlatformFileExists(const char* name) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return RegularFileData(name, data);
}

bool PlatformSameFile(const char* a, const char* b) {
  CFileIdentity first, second;
  return IdentityOfName(a, first) && IdentityOfName(b, second) && first.Volume == second.Volume &&
         first.Index == second.Index;
}

bool PlatformIsAbsolutePath(const char* name) {
  return PlatformIsSeparator(name[0]) || DriveLength(name) != 0;
}

bool PlatformIsSeparator(char c) { return c == '/' || c == '\\'; }

size_t PlatformFileNameStart(const char* path) {
  size_t start = DriveLength(path);
  for (size_t i = start; path[i]; ++i)
    if (PlatformIsSeparator(path[i])) start = i + 1;
  return start;
}

std::string PlatformDirectoryOf(const std::string& path, size_t nameStart) {
  if (nameStart == 0) return ".";
  const size_t drive = DriveLength(path.c_str());
  // "C:x" is x in drive C's current directory: the directory is "C:".
  if (nameStart == drive) return path.substr(0, drive);
  // The root keeps its separator: "\x" is in "\", "C:\x" in "C:\".
  if (nameStart == drive + 1) return path.substr(0, nameStart);
  return path.substr(0, nameStart - 1);
}

std::string PlatformJoinPath(const std::string& directory, const char* name) {
  if (PlatformIsAbsolutePath(name) || directory.empty()) return name;
  std::string path = directory;
  const bool bareDrive = path.size() == 2 && DriveLength(path.c_str()) == 2;
  if (!PlatformIsSeparator(path.back()) && !bareDrive) path += '\\';
  path += name;
  return path;
}

bool PlatformRemoveFile(const char* name) {
  const std::wstring system = SystemName(name);
  return !system.empty() && DeleteFileW(system.c_str());
}

// As the file system compares names: either separator, letters in any case.
std::string PlatformPathBelow(const std::string& directory, const char* path) {
  const size_t length = directory.size();
  if (length == 0 || std::strlen(path) < length) return path;
  for (size_t i = 0; i < length; ++i) {
    const unsigned char a = static_cast<unsigned char>(directory[i]), b = static_cast<unsigned char>(path[i]);
    if (PlatformIsSeparator(static_cast<char>(a)) && PlatformIsSeparator(static_cast<char>(b))) continue;
    if (std::tolower(a) != std::tolower(b)) return path;
  }
  // "C:\a\b" is below "C:\a" and "C:\", "C:\ab" is not below "C:\a".
  if (PlatformIsSeparator(directory.back())) return path[length] ? path + length : path;
  if (!PlatformIsSeparator(path[length]) || !path[length + 1]) return path;
  return path + length + 1;
}

std::string PlatformWorkingDirectory() {
  std::string path(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return ".";
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);  // the size asked for, its terminating zero included
  }
}

uint32_t PlatformTicks() { return GetTickCount(); }

// A job object caps the memory the process commits; an enclosing job with a
// lower cap keeps it, since every job's limit applies. Programs that SHELLEXEC
// starts leave the job: the cap is the assembler's own.
void PlatformLimitMemory(uint64_t bytes) {
  const HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (!job) return;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_SILENT_BREAKAWAY_OK;
  limits.ProcessMemoryLimit = static_cast<SIZE_T>(bytes);
  if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof(limits)) ||
      !AssignProcessToJobObject(job, GetCurrentProcess()))
    CloseHandle(job);
  // Otherwise the handle stays open to the process's end, and the job with it.
}

#ifdef BRIMVEX_NO_PROGRAMS

// Fuzzing builds: generated sources must not run programs.
bool PlatformRunProgram(const char*, const char*, int) { return false; }

#else

namespace {

// Appends a word to a command line so that the C library of the program
// started gives it back whole as one argument: quoted when it holds a blank
// or a quote, with its quotes and the backslashes before them escaped.
void AppendArgument(std::string& line, const std::string& word) {
  if (!line.empty()) line += ' ';
  if (!word.empty() && word.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += word;
    return;
  }
  line += '"';
  size_t backslashes = 0;
  for (const char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped; others
    // stand for themselves.
    line.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(2 * backslashes, '\\');  // before the closing quote
  line += '"';
}

// Makes a standard handle inheritable and adds it to the list passed on;
// false when the process has no such handle.
bool PassOn(DWORD which, std::vector<HANDLE>& handles) {
  const HANDLE handle = GetStdHandle(which);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  for (const HANDLE known : handles)
    if (known == handle) return true;
  handles.push_back(handle);
  return true;
}

}  // namespace

bool PlatformRunProgram(const char* program, const char* parameters, int waitMilliseconds) {
  std::vector<std::string> words;
  if (!PlatformProgramWords(program, parameters, words)) return false;
  std::string line;
  for (const std::string& word : words) AppendArgument(line, word);

  // The program gets the standard streams and nothing else: the handles of
  // our files are not inheritable, and the list below names the only ones
  // passed on, also if the assembler itself inherited others.
  STARTUPINFOEXA startup = {};
  startup.StartupInfo.cb = sizeof(startup);
  std::vector<HANDLE> handles;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = PassOn(STD_INPUT_HANDLE, handles) ? GetStdHandle(STD_INPUT_HANDLE) : nullptr;
  startup.StartupInfo.hStdOutput = PassOn(STD_OUTPUT_HANDLE, handles) ? GetStdHandle(STD_OUTPUT_HANDLE) : nullptr;
  startup.StartupInfo.hStdError = PassOn(STD_ERROR_HANDLE, handles) ? GetStdHandle(STD_ERROR_HANDLE) : nullptr;
  std::vector<char> attributeSpace;
  DWORD creation = 0;
  SIZE_T attributeSize = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &attributeSize);
  if (!handles.empty() && attributeSize > 0) {
    attributeSpace.resize(attributeSize);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributeSpace.data());
    if (InitializeProcThreadAttributeList(list, 1, 0, &attributeSize)) {
      if (UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles.data(),
                                    handles.size() * sizeof(HANDLE), nullptr, nullptr)) {
        startup.lpAttributeList = list;
        creation |= EXTENDED_STARTUPINFO_PRESENT;
      } else {
        DeleteProcThreadAttributeList(list);
      }
    }
  }

  std::fflush(stdout);
  PROCESS_INFORMATION process = {};
  std::vector<char> commandLine(line.begin(), line.end());
  commandLine.push_back(0);
  const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, !handles.empty(), creation,
                                      nullptr, nullptr, &startup.StartupInfo, &process);
  if (startup.lpAttributeList) DeleteProcThreadAttributeList(startup.lpAttributeList);
  if (!started) return false;
  WaitForSingleObject(process.hProcess, static_cast<DWORD>(waitMilliseconds));
  // A program that runs longer goes on on its own; no handle of ours keeps
  // anything of it once it ends.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

#endif
