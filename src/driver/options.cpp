// The command line: settings, include directories and source files.
#include <cstring>
#include <string>

#include "driver/driver.h"
#include "tables/tables.h"

// An empty name means the output was not asked for: RunAssembler tests the first character before
// it writes the symbol file, the memory map or the dependency rule. It also empties these names
// before it reads the options.
char RawFileName[kFileNameSize];
char ListingFileName[kFileNameSize];
char SymbolFileName[kFileNameSize];
char ExportFileName[kFileNameSize];
char LabelsListFileName[kFileNameSize];
char BreakpointFileName[kFileNameSize];
char MemoryMapFileName[kFileNameSize];
int ListingFormat = LISTING_DEFAULT;
char DependencyFileName[kFileNameSize];
bool LabelTableInListing = false;
bool FullPathInMessages = false;
bool ReversePop = false;
bool NoBanner = false;
// The one switch here that starts on; its option can only turn it off.
bool FakeInstructions = true;
bool CharacterConversion = false;
bool DirectivesAtLineStart = false;
bool ZxNext = false;
bool GnuMessageFormat = false;
bool HelpRequested = false;
bool VersionRequested = false;

char SourceFiles[kMaxSourceFiles][kSourceNameSize];
int SourceFileCount = 0;
// RunAssembler puts "." in this list before the options are read, and each directory given goes in
// front of what is there, so "." stays last.
CStringList* IncludePaths = nullptr;
std::string CurrentDirectory;
std::string WorkingDirectory;

namespace {

// The newest directory becomes the head: after -ia -ib the search order is b, a, then ".".
void AddIncludePath(const char* directory) { IncludePaths = new CStringList(directory, IncludePaths); }

// Copies an option value into a fixed setting; an oversized value is refused
// with a message rather than cut, since a cut file name would name another file.
void SetFileName(char* setting, const char* name, const char* value) {
  // The ending NUL needs a byte too, so the longest value accepted is 2047 characters. A refused
  // value leaves the setting as it was.
  if (std::strlen(value) >= static_cast<size_t>(kFileNameSize)) {
    PrintLine((std::string("Option value too long: ") + name).c_str());
    return;
  }
  std::strcpy(setting, value);
}

}  // namespace

// RunAssembler calls this again after each source name, so options may stand before, between or
// after the sources and still hold for all of them, since assembly starts only once the whole line
// is read. A bad option prints a message and parsing goes on.
void ParseCommandLine(int argc, char** argv, int& index) {
  while (index < argc && argv[index][0] == '-') {
    const char* argument = argv[index++];
    const char* option = argument + 1;
    // One dash or two mean the same: -sym=x and --sym=x both give the name sym.
    if (*option == '-') ++option;

    // Only the first '=' splits, so --sym=a=b gives the value "a=b". Without any '=' the value is
    // null, while --sym= gives an empty one.
    const char* equals = std::strchr(option, '=');
    std::string name = equals ? std::string(option, equals - option) : std::string(option);
    const char* value = equals ? equals + 1 : nullptr;

    char* fileSetting = nullptr;
    if (name == "sym") fileSetting = SymbolFileName;
    else if (name == "lst") fileSetting = ListingFileName;
    else if (name == "exp") fileSetting = ExportFileName;
    else if (name == "raw") fileSetting = RawFileName;
    else if (name == "memmap") fileSetting = MemoryMapFileName;
    else if (name == "dep") fileSetting = DependencyFileName;

    if (fileSetting || name == "inc" || name == "msg-format") {
      if (!value) {
        PrintLine((std::string("No parameters found in ") + argument).c_str());
      } else if (fileSetting) {
        SetFileName(fileSetting, name.c_str(), value);
      } else if (name == "msg-format") {
        if (std::strcmp(value, "gnu") == 0) GnuMessageFormat = true;
        else if (std::strcmp(value, "default") == 0) GnuMessageFormat = false;
        else PrintLine((std::string("Unrecognized message format (gnu or default): ") + value).c_str());
      } else if (std::strlen(value) >= static_cast<size_t>(kFileNameSize)) {
        PrintLine("Option value too long: inc");
      } else {
        AddIncludePath(value);
      }
    } else if (name == "lst-format") {
      if (!value) PrintLine((std::string("No parameters found in ") + argument).c_str());
      else if (std::strcmp(value, "default") == 0) ListingFormat = LISTING_DEFAULT;
      else if (std::strcmp(value, "z80asm") == 0) ListingFormat = LISTING_Z80ASM;
      else PrintLine((std::string("Unrecognized listing format: ") + value).c_str());
    } else if (name == "lstlab") {
      LabelTableInListing = true;
    } else if (name == "help") {
      // Only noted here; RunAssembler acts on it after the whole command line is read.
      HelpRequested = true;
    } else if (name == "version") {
      VersionRequested = true;
    } else if (name == "fullpath") {
      FullPathInMessages = true;
    } else if (name == "reversepop") {
      ReversePop = true;
    } else if (name == "nologo") {
      NoBanner = true;
    } else if (name == "nofakes") {
      FakeInstructions = false;
    } else if (name == "dos866") {
      CharacterConversion = true;
    } else if (name == "dirbol") {
      DirectivesAtLineStart = true;
    } else if (name == "zxnext") {
      ZxNext = true;
    } else if (option[0] == 'i' || option[0] == 'I') {
      // Tested after the full names, or --inc=dir would be taken for the path "nc=dir". The path
      // is read from option, not name, so one with '=' in it stays whole.
      if (std::strlen(option + 1) >= static_cast<size_t>(kFileNameSize)) {
        PrintLine("Option value too long: i");
      } else {
        AddIncludePath(option + 1);
      }
    } else {
      PrintLine(("Unrecognized option: " + name).c_str());
    }
  }
}
