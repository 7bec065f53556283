// Starting outside programs: how the program and its parameters reach the
// new process, the bounded wait, no zombie left, and no file of ours passed on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "driver/platform.h"

namespace {

class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/brimvex-run.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    // Writes its arguments after the first, each in brackets, to the file
    // named by the first; the file appears whole or not at all.
    Write(dir + "/args.sh", "out=$1; shift; printf '[%s]' \"$@\" >\"$out.part\"; mv \"$out.part\" \"$out\"\n");
  }
  void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
  }
  // The file's text once it exists; programs are not ours to wait for.
  static std::string WaitForFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
      std::ifstream file(path);
      if (file) {
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "(not written)";
  }
  static long Milliseconds(std::chrono::steady_clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - start)
                                 .count());
  }

  std::string dir;
};

TEST_F(RunProgramTest, ParametersAreTheArgumentsSplitAtBlanks) {
  const std::string out = dir + "/out";
  ASSERT_TRUE(PlatformRunProgram("/bin/sh", (dir + "/args.sh " + out + "  one\ttwo   $HOME;* ").c_str(), 5000));
  EXPECT_EQ(WaitForFile(out), "[one][two][$HOME;*]");
}

TEST_F(RunProgramTest, WithoutParametersTheFirstWordIsTheProgram) {
  const std::string out = dir + "/out";
  ASSERT_TRUE(PlatformRunProgram(("  sh " + dir + "/args.sh " + out + " a  b").c_str(), nullptr, 5000));
  EXPECT_EQ(WaitForFile(out), "[a][b]");
}

TEST_F(RunProgramTest, ProgramGivenWithParametersIsTakenWhole) {
  const std::string program = dir + "/my tool";
  Write(program, "#!/bin/sh\nexec /bin/sh \"$(dirname \"$0\")/args.sh\" \"$@\"\n");
  ASSERT_EQ(chmod(program.c_str(), 0755), 0);
  const std::string out = dir + "/out";
  ASSERT_TRUE(PlatformRunProgram(program.c_str(), (out + " x").c_str(), 5000));
  EXPECT_EQ(WaitForFile(out), "[x]");
}

TEST_F(RunProgramTest, ProgramsThatCannotStartFail) {
  for (const char* command : {"brimvex-no-such-program", "/nonexistent/tool", "/", "", "  \t "})
    EXPECT_FALSE(PlatformRunProgram(command, nullptr, 500)) << '"' << command << '"';
  EXPECT_FALSE(PlatformRunProgram("brimvex-no-such-program", "-x", 500));
  EXPECT_FALSE(PlatformRunProgram("", "-x", 500));
  const std::string plain = dir + "/args.sh";  // not executable
  EXPECT_FALSE(PlatformRunProgram(plain.c_str(), "x", 500));
}

TEST_F(RunProgramTest, WaitEndsWithTheProgramOrAtTheLimitAndLeavesNoChild) {
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PlatformRunProgram("true", nullptr, 4000));
  EXPECT_LT(Milliseconds(start), 3000) << "a program that ended is not waited for further";

  start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PlatformRunProgram("sleep", "2", 500));
  const long waited = Milliseconds(start);
  EXPECT_GE(waited, 450);
  EXPECT_LT(waited, 1500) << "a long program does not hold up the caller";

  // Neither the running program nor anything that started it is a child
  // of ours: nothing can be left as a zombie.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(RunProgramTest, OpenFilesAreNotPassedOn) {
  CFile listing;
  const std::string name = dir + "/open-listing.lst";
  ASSERT_TRUE(listing.Open(name.c_str(), "w"));
  const std::string script = dir + "/fds.sh";
  Write(script, "ls -l /proc/$$/fd >\"$1.part\" 2>&1; mv \"$1.part\" \"$1\"\n");
  const std::string out = dir + "/fds";
  ASSERT_TRUE(PlatformRunProgram("/bin/sh", (script + " " + out).c_str(), 5000));
  const std::string descriptors = WaitForFile(out);
  EXPECT_EQ(descriptors.find("open-listing.lst"), std::string::npos) << descriptors;
  EXPECT_TRUE(listing.Close());
}

// Files and the console share the run's write budget; the write that passes
// it calls the hook, once, with the budget lifted for the report.
int BudgetHits = 0;
std::string BudgetMessage;
void CountBudgetHit(const char* message) {
  ++BudgetHits;
  BudgetMessage = message;
}

TEST(WriteBudgetTest, TheWritePastTheBudgetCallsTheHookOnce) {
  char pattern[] = "/tmp/brimvex-budget.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/out.bin";
  BudgetHits = 0;
  PlatformLimitWrites(10, 100, CountBudgetHit);
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), "wb"));
  EXPECT_TRUE(file.Write("12345", 5));
  ConsoleWrite("");
  ConsoleWrite("1234");
  EXPECT_TRUE(file.Write("6", 1));
  EXPECT_EQ(BudgetHits, 0);  // 10 bytes: at the budget
  EXPECT_TRUE(file.Write("7", 1));
  EXPECT_EQ(BudgetHits, 1);
  EXPECT_EQ(BudgetMessage, "Over 10 bytes written");
  EXPECT_TRUE(file.Write("89", 2));
  EXPECT_EQ(BudgetHits, 1);
  file.Close();

  // Files opened for writing: the third of two is refused.
  BudgetHits = 0;
  PlatformLimitWrites(UINT64_MAX, 2, CountBudgetHit);
  CFile reader;
  EXPECT_TRUE(file.Open(path.c_str(), "wb"));
  EXPECT_TRUE(reader.Open("/dev/null", "rb"));  // reading is not counted
  EXPECT_TRUE(file.Open(path.c_str(), "r+b"));
  EXPECT_EQ(BudgetHits, 0);
  EXPECT_TRUE(file.Open(path.c_str(), "wb"));
  EXPECT_EQ(BudgetHits, 1);
  EXPECT_EQ(BudgetMessage, "Over 2 files opened for writing");
  PlatformLimitWrites(UINT64_MAX, UINT64_MAX, nullptr);
  file.Close();
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

// An input that is also an output of the run would read what the run writes.
TEST(FileOpenTest, AFileBeingWrittenCannotBeOpenedForReading) {
  char pattern[] = "/tmp/brimvex-open.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string path = std::string(pattern) + "/own.lst";
  const std::string other = std::string(pattern) + "/other.lst";
  CFile out, second, in;
  ASSERT_TRUE(out.Open(path.c_str(), "w"));
  ASSERT_TRUE(second.Open(other.c_str(), "w"));
  EXPECT_FALSE(in.Open(path.c_str(), "rb"));
  EXPECT_FALSE(in.Open((std::string(pattern) + "/./own.lst").c_str(), "rb"));
  EXPECT_TRUE(in.Open(path.c_str(), "r+b"));  // another writer, as OUTPUT ,r would be
  in.Close();
  out.Close();
  EXPECT_FALSE(in.Open(other.c_str(), "rb"));
  EXPECT_TRUE(in.Open(path.c_str(), "rb"));
  second.Close();
  EXPECT_TRUE(in.Open(other.c_str(), "rb"));
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

// The end of a run closes whatever is still open, the files of a directive
// that a fatal error cut short among them, with every byte they were given.
TEST(FileOpenTest, CloseAllClosesEveryOpenFileWithItsBytes) {
  char pattern[] = "/tmp/brimvex-close.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string first = std::string(pattern) + "/first.bin";
  const std::string second = std::string(pattern) + "/second.txt";
  CFile a, b, check;
  ASSERT_TRUE(a.Open(first.c_str(), "wb"));
  ASSERT_TRUE(b.Open(second.c_str(), "w"));
  ASSERT_TRUE(a.Write("\x01\x02\x03", 3));
  ASSERT_TRUE(b.WriteText("listing line\n"));
  EXPECT_TRUE(PlatformCloseAllFiles());
  EXPECT_FALSE(a.IsOpen());
  EXPECT_FALSE(b.IsOpen());
  EXPECT_TRUE(PlatformCloseAllFiles());  // nothing left: each is closed once
  char bytes[32] = {};
  ASSERT_TRUE(check.Open(first.c_str(), "rb"));
  EXPECT_EQ(check.Read(bytes, sizeof(bytes)), 3u);
  EXPECT_EQ(std::string(bytes, 3), "\x01\x02\x03");
  ASSERT_TRUE(check.Open(second.c_str(), "rb"));
  EXPECT_EQ(std::string(bytes, check.Read(bytes, sizeof(bytes))), "listing line\n");
  check.Close();
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

// The dependency file names a found file from the working directory.
TEST(PathBelowTest, OnlyAPathBelowTheDirectoryLosesIt) {
  struct Case {
    const char* Directory;
    const char* Path;
    const char* Expected;
  };
  const Case cases[] = {
      {"/w/p", "/w/p/a.asm", "a.asm"},
      {"/w/p", "/w/p/../x/a.asm", "../x/a.asm"},
      {"/w/p", "/w/pq/a.asm", "/w/pq/a.asm"},  // a sibling that starts alike
      {"/w/p", "/w/p", "/w/p"},                // the directory itself
      {"/w/p", "/w/p/", "/w/p/"},
      {"/w/p", "lib/a.asm", "lib/a.asm"},      // relative already
      {"/w/p/", "/w/p/a.asm", "a.asm"},
      {"/", "/a.asm", "a.asm"},
      {"", "/w/p/a.asm", "/w/p/a.asm"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PlatformPathBelow(c.Directory, c.Path), c.Expected) << c.Directory << " " << c.Path;
}

std::vector<std::string> Watched;
void Watch(const char* name) { Watched.push_back(name); }

// Every output is seen where it is created; inputs and failed opens are not.
TEST(WatchWritesTest, EveryFileOpenedForWritingIsSeenOnce) {
  char pattern[] = "/tmp/brimvex-watch.XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string a = std::string(pattern) + "/a.bin", b = std::string(pattern) + "/b.txt";
  Watched.clear();
  PlatformWatchWrites(Watch);
  CFile file, reader;
  EXPECT_TRUE(file.Open(a.c_str(), "wb"));
  file.Close();
  EXPECT_TRUE(reader.Open(a.c_str(), "rb"));
  reader.Close();
  EXPECT_TRUE(file.Open(a.c_str(), "r+b"));
  file.Close();
  EXPECT_TRUE(file.Open(b.c_str(), "w"));
  file.Close();
  EXPECT_FALSE(file.Open((std::string(pattern) + "/no/such/c.bin").c_str(), "wb"));
  PlatformWatchWrites(nullptr);
  EXPECT_TRUE(file.Open(b.c_str(), "w"));
  file.Close();
  EXPECT_EQ(Watched, (std::vector<std::string>{a, a, b}));
  EXPECT_TRUE(PlatformRemoveFile(a.c_str()));
  EXPECT_FALSE(PlatformRemoveFile(a.c_str()));
  std::system(("rm -rf '" + std::string(pattern) + "'").c_str());
}

}  // namespace
