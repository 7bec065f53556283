// The dependency file (--dep): one make rule with every file the run wrote
// as a target and every file it read as a prerequisite, so that make
// rebuilds when an included source or binary changes, and an empty rule for
// each prerequisite but the first source, so that a file the sources no
// longer include does not stop make.
#include <string>
#include <unordered_set>
#include <vector>

#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"

bool DependenciesTracked = false;

namespace {

// make wraps nothing itself; a rule longer than this goes on after a
// backslash, one name per line beyond it.
constexpr size_t kRuleLineWidth = 75;

// Names in the order first met; the sets keep each once.
std::vector<std::string> Targets;
std::vector<std::string> Prerequisites;
std::unordered_set<std::string> TargetKeys;
std::unordered_set<std::string> PrerequisiteKeys;
bool Written = false;

// The name without the working directory that the file search put in front
// of it (it joins names to the directory of the file being read, which
// begins with it): the rule then reads the same from any folder the project
// is copied to.
std::string Relative(const char* name) { return PlatformPathBelow(WorkingDirectory, name); }

// What two names are compared by: "./a.bin" is "a.bin".
std::string Key(const std::string& name) {
  size_t start = 0;
  while (name.size() > start + 2 && name[start] == '.' && name[start + 1] == '/') start += 2;
  return name.substr(start);
}

// Targets keep the name they were opened with; they are compared with the
// prerequisites as the prerequisites are written.
void NoteWritten(const char* name) {
  if (TargetKeys.insert(Key(Relative(name))).second) Targets.push_back(name);
}

// make reads a blank as the end of a name, '$' as a variable and '#' as a
// comment.
std::string Escaped(const std::string& name) {
  std::string text;
  for (const char c : name) {
    if (c == ' ') text += "\\ ";
    else if (c == '$') text += "$$";
    else if (c == '#') text += "\\#";
    else text += c;
  }
  return text;
}

class CRuleWriter {
 public:
  explicit CRuleWriter(std::string& text) : text_(text) {}
  // A name after the first of the line, wrapped where the line is full.
  void Name(const std::string& name) {
    if (column_ > 0 && column_ + 1 + name.size() > kRuleLineWidth) {
      text_ += " \\\n ";
      column_ = 1;
    } else if (column_ > 0) {
      text_ += ' ';
      ++column_;
    }
    text_ += name;
    column_ += name.size();
  }
  void Colon() {
    text_ += ':';
    ++column_;
  }
  void LineEnd() {
    text_ += '\n';
    column_ = 0;
  }

 private:
  std::string& text_;
  size_t column_ = 0;
};

}  // namespace

void StartDependencies() {
  DependenciesTracked = true;
  Written = false;
  PlatformWatchWrites(NoteWritten);
}

void RecordInputFile(const char* name) {
  std::string text = Relative(name);
  if (PrerequisiteKeys.insert(Key(text)).second) Prerequisites.push_back(std::move(text));
}

void WriteDependencyFile() {
  // The rule's own file is none of the run's outputs.
  PlatformWatchWrites(nullptr);
  if (IsSourceFile(DependencyFileName)) {
    ReportError("Output file is a source file", DependencyFileName, LEVEL_FATAL);
    return;
  }
  // A file the run both read and wrote (an image SAVETRD adds to, a binary
  // that OUTPUT writes over after INCBIN read it) is a target only: a rule
  // that needs its own target is one that make drops with a warning.
  const std::string ownKey = Key(Relative(DependencyFileName));
  std::vector<std::string> targets, prerequisites;
  for (const std::string& name : Targets)
    if (Key(Relative(name.c_str())) != ownKey) targets.push_back(Escaped(name));
  for (const std::string& name : Prerequisites)
    if (!TargetKeys.count(Key(name))) prerequisites.push_back(Escaped(name));

  std::string text;
  // A run that wrote nothing has no rule to give.
  if (!targets.empty()) {
    CRuleWriter rule(text);
    for (const std::string& name : targets) rule.Name(name);
    rule.Colon();
    for (const std::string& name : prerequisites) rule.Name(name);
    rule.LineEnd();
    for (size_t i = 1; i < prerequisites.size(); ++i) {
      text += prerequisites[i];
      text += ":\n";
    }
  }

  CFile file;
  if (!file.Open(DependencyFileName, "w")) {
    ReportError("Error opening file", DependencyFileName, LEVEL_FATAL);
    return;
  }
  const bool complete = file.Write(text.data(), text.size());
  if (!file.Close() || !complete) {
    ReportError("Write error (disk full?)", DependencyFileName, LEVEL_FATAL);
    return;
  }
  Written = true;
}

void EndDependencies() {
  if (!DependenciesTracked) return;
  PlatformWatchWrites(nullptr);
  DependenciesTracked = false;
  if (!Written && !IsSourceFile(DependencyFileName)) PlatformRemoveFile(DependencyFileName);
}

void ReleaseDependencies() {
  Targets.clear();
  Targets.shrink_to_fit();
  Prerequisites.clear();
  Prerequisites.shrink_to_fit();
  TargetKeys = {};
  PrerequisiteKeys = {};
}
