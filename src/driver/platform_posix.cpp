#include "driver/platform.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <system_error>
#include <vector>

extern char** environ;

bool CFile::Open(const char* name, const char* mode) {
  Close();
  const bool writes = mode[0] != 'r' || std::strchr(mode, '+');
  // Some systems open a directory for reading and then read nothing from it;
  // it must fail like any other file that cannot be read.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return false;
  struct stat status;
  if (!writes && stat(name, &status) == 0 &&
      IsBeingWritten(static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino)))
    return false;
  if (!MayOpen(name, writes)) return false;
  // Close-on-exec: a program started by SHELLEXEC must not hold (and keep
  // open past the assembler's end) the files being written.
  char closing[16];
  std::snprintf(closing, sizeof(closing), "%se", mode);
  handle_ = std::fopen(name, closing);
  if (!handle_) return false;
  const bool known = writes && fstat(fileno(handle_), &status) == 0;
  Opened(name, writes, known, static_cast<uint64_t>(status.st_dev), static_cast<uint64_t>(status.st_ino));
  return true;
}

bool PlatformRemoveFile(const char* name) { return unlink(name) == 0; }

uint64_t PlatformFileSize(const char* name) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return 0;
  const auto size = std::filesystem::file_size(name, error);
  return error ? 0 : static_cast<uint64_t>(size);
}

bool PlatformFileExists(const char* name) {
  std::error_code error;
  return std::filesystem::is_regular_file(name, error);
}

bool PlatformSameFile(const char* a, const char* b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

bool PlatformIsAbsolutePath(const char* name) { return name[0] == '/'; }

bool PlatformIsSeparator(char c) { return c == '/'; }

size_t PlatformFileNameStart(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash ? static_cast<size_t>(slash - path) + 1 : 0;
}

std::string PlatformDirectoryOf(const std::string& path, size_t nameStart) {
  if (nameStart == 0) return ".";
  if (nameStart == 1) return "/";
  return path.substr(0, nameStart - 1);
}

std::string PlatformJoinPath(const std::string& directory, const char* name) {
  if (PlatformIsAbsolutePath(name) || directory.empty()) return name;
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string PlatformPathBelow(const std::string& directory, const char* path) {
  const size_t length = directory.size();
  if (length == 0 || std::strncmp(path, directory.c_str(), length) != 0) return path;
  // "/a/b" is below "/a" and "/", "/ab" is not below "/a".
  if (directory.back() == '/') return path[length] ? path + length : path;
  if (path[length] != '/' || !path[length + 1]) return path;
  return path + length + 1;
}

std::string PlatformWorkingDirectory() {
  std::error_code error;
  std::string path = std::filesystem::current_path(error).string();
  return error ? std::string(".") : path;
}

uint32_t PlatformTicks() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

#if defined(__SANITIZE_ADDRESS__)
#define BRIMVEX_WITH_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMVEX_WITH_ASAN 1
#endif
#endif

void PlatformLimitMemory(uint64_t bytes) {
#ifndef BRIMVEX_WITH_ASAN
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) != 0) return;
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= bytes) return;
  limit.rlim_cur = static_cast<rlim_t>(bytes);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_AS, &limit);
#else
  (void)bytes;
#endif
}

#ifdef BRIMVEX_NO_PROGRAMS

// Fuzzing builds: generated sources must not run programs.
bool PlatformRunProgram(const char*, const char*, int) { return false; }

#else

namespace {

// Waits until every holder of the pipe's write end has closed it, or until
// the time is up.
void WaitForEnd(int readEnd, int waitMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd watch = {readEnd, POLLIN, 0};
    const int ready = poll(&watch, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    char byte;
    const ssize_t got = read(readEnd, &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) return;
  }
}

}  // namespace

bool PlatformRunProgram(const char* program, const char* parameters, int waitMilliseconds) {
  std::vector<std::string> words;
  if (!PlatformProgramWords(program, parameters, words)) return false;
  const std::string path = words[0];
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  // The program keeps the write end of this pipe until it ends, so the read
  // end tells when it has ended without it being our child.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  std::fflush(stdout);
  // An intermediate process starts the program and leaves at once: the
  // program is then adopted by the system and can never remain a zombie of
  // the assembler, however long it runs.
  const pid_t starter = fork();
  if (starter < 0) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  if (starter == 0) {
    close(ends[0]);
    const int flags = fcntl(ends[1], F_GETFD);
    if (flags < 0 || fcntl(ends[1], F_SETFD, flags & ~FD_CLOEXEC) != 0) _exit(127);
    pid_t pid;
    const int result = posix_spawnp(&pid, path.c_str(), nullptr, nullptr, arguments.data(), environ);
    _exit(result == 0 ? 0 : 127);
  }
  close(ends[1]);
  int status = 0;
  pid_t reaped;
  do {
    reaped = waitpid(starter, &status, 0);
  } while (reaped < 0 && errno == EINTR);
  const bool started = reaped == starter && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (started) WaitForEnd(ends[0], waitMilliseconds);
  close(ends[0]);
  return started;
}

#endif
