/*
 * Carries out file, console, path and clock requests with the C stdio and the C++ filesystem and
 * chrono libraries. A CFile holds one stdio handle, null while closed, and its operations test
 * that handle first, so on a closed file they report failure or zero bytes. The filesystem queries
 * take an error_code, so a failed one yields a plain result instead of an exception.
 */
#include "driver/platform.h"

#include <chrono>
#include <filesystem>
#include <system_error>

bool CFile::Open(const char* name, const char* mode) {
  // A CFile can be reused, but even an open that fails has closed the previous file.
  Close();
  // Some systems open a directory for reading and then read nothing from it;
  // it must fail like any other file that cannot be read.
  std::error_code error;
  if (std::filesystem::is_directory(name, error)) return false;
  handle_ = std::fopen(name, mode);
  return handle_ != nullptr;
}

void CFile::Close() {
  if (handle_) {
    std::fclose(handle_);
    // Without this the destructor would close the same handle again after an explicit Close.
    handle_ = nullptr;
  }
}

size_t CFile::Read(void* buffer, size_t count) {
  return handle_ ? std::fread(buffer, 1, count, handle_) : 0;
}

bool CFile::Write(const void* buffer, size_t count) {
  return handle_ && std::fwrite(buffer, 1, count, handle_) == count;
}

bool CFile::WriteText(const char* text) {
  size_t length = 0;
  while (text[length]) ++length;
  return Write(text, length);
}

bool CFile::Seek(long offset, int whence) {
  return handle_ && std::fseek(handle_, offset, whence) == 0;
}

// True only after a read has run into the end, not when the last byte has just been read.
bool CFile::AtEnd() { return !handle_ || std::feof(handle_); }

bool CFile::HasError() { return !handle_ || std::ferror(handle_); }

void ConsoleWrite(const char* text) { std::fputs(text, stdout); }

void ConsoleFlush() { std::fflush(stdout); }

bool PlatformFileExists(const char* name) {
  std::error_code error;
  return std::filesystem::is_regular_file(name, error);
}

bool PlatformSameFile(const char* a, const char* b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error);
}

bool PlatformIsAbsolutePath(const char* name) { return name[0] == '/'; }

std::string PlatformJoinPath(const std::string& directory, const char* name) {
  if (PlatformIsAbsolutePath(name) || directory.empty()) return name;
  std::string path = directory;
  // Both "src" and "src/" joined with "a.asm" give "src/a.asm".
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::string PlatformWorkingDirectory() {
  std::error_code error;
  std::string path = std::filesystem::current_path(error).string();
  return error ? std::string(".") : path;
}

uint32_t PlatformTicks() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits; unsigned subtraction still gives the right span across a wrap,
  // as from 4294967290 to 5, which is 11.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}
