// The emitter against emulated memory and the listing of statements with
// more bytes than the per-statement record holds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "device/device.h"
#include "driver/driver.h"
#include "driver/platform.h"
#include "output/output.h"
#include "source/source.h"

namespace {

class EmitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PassNumber = 3;
    CurrentAddress = 0;
    RealAddress = 0;
    DispActive = false;
    LineBytesCount = 0;
    ListAddress = -1;
    OutputBufferCount = 0;
    std::memset(ram, 0x11, sizeof(ram));
    page.Size = sizeof(ram);
    page.RAM = ram;
    written[0] = rewritten[0] = 0;
    page.Written = written;
    page.Rewritten = rewritten;
  }
  void TearDown() override {
    DeviceID = nullptr;
    Page = nullptr;
    MemoryPointer = nullptr;
    OutputBufferCount = 0;
    LineBytesCount = 0;
    PassNumber = 1;
  }
  void UseDevice() {
    DeviceID = "TEST";
    Page = &page;
    MemoryPointer = ram;
  }

  uint8_t ram[8];
  uint8_t written[1];
  uint8_t rewritten[1];
  CDevicePage page;
};

TEST_F(EmitTest, BlockWithKeepMemorySkipsOverDeviceMemory) {
  UseDevice();
  CurrentAddress = 0x8000;
  EXPECT_EQ(EmitBlock(0xAA, 3, true), 0x8000u);
  EXPECT_EQ(EmitBlock(0xBB, 2, false), 0x8003u);

  const uint8_t memory[] = {0x11, 0x11, 0x11, 0xBB, 0xBB, 0x11, 0x11, 0x11};
  EXPECT_EQ(0, std::memcmp(ram, memory, sizeof(ram)));
  // Only the bytes stored count as written; storing one again marks it.
  EXPECT_EQ(written[0], 0x18);
  uint32_t first = 0, last = 0;
  ASSERT_TRUE(PageWrittenSpan(page, 0, 8, first, last));
  EXPECT_EQ(first, 3u);
  EXPECT_EQ(last, 5u);
  EXPECT_FALSE(PageWrittenSpan(page, 5, 8, first, last));
  EXPECT_EQ(PageWrittenCount(page), 2u);
  EXPECT_EQ(rewritten[0], 0);
  EXPECT_EQ(MemoryPointer, ram + 5);
  // The output files get every byte of both blocks.
  ASSERT_EQ(OutputBufferCount, 5);
  const uint8_t output[] = {0xAA, 0xAA, 0xAA, 0xBB, 0xBB};
  EXPECT_EQ(0, std::memcmp(OutputBuffer, output, sizeof(output)));
  EXPECT_EQ(CurrentAddress, 0x8005u);
  // Each block is listed as one value, at the address of the latest call.
  ASSERT_EQ(LineBytesCount, 2);
  EXPECT_EQ(LineBytes[0], 0xAA);
  EXPECT_EQ(LineBytes[1], 0xBB);
  EXPECT_EQ(ListAddress, 0x8003);
  CurrentAddress = 0x8004;
  MemoryPointer = ram + 4;
  EmitBlock(0xCC, 2, false);
  EXPECT_EQ(written[0], 0x38);
  EXPECT_EQ(rewritten[0], 0x10);
}

TEST_F(EmitTest, NothingIsStoredPastTheEndOfAPage) {
  UseDevice();
  // The page holds 8 bytes; the device model would map the next page on the
  // 8th, but with none mapped the later bytes must not land past the page.
  for (int i = 0; i < 12; ++i) PutByte(i);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(ram[i], i);
  EXPECT_EQ(MemoryPointer, ram + 8);
  EXPECT_EQ(CurrentAddress, 12u);
  EXPECT_EQ(OutputBufferCount, 12);
}

TEST_F(EmitTest, DisplacedBytesAdvanceBothAddresses) {
  UseDevice();
  CurrentAddress = 0x8000;
  RealAddress = 0x4000;
  DispActive = true;
  const int bytes[] = {1, 2, -1};
  EmitBytes(bytes);
  EmitBlock(3, 2, false);
  EXPECT_EQ(CurrentAddress, 0x8004u);
  EXPECT_EQ(RealAddress, 0x4004u);
  EXPECT_EQ(ram[0], 1);
  EXPECT_EQ(ram[3], 3);
}

TEST_F(EmitTest, EarlierPassesTouchNeitherMemoryNorOutput) {
  UseDevice();
  PassNumber = 2;
  EmitWord(0x1234);
  EmitBlock(0xFF, 4, false);
  EXPECT_EQ(CurrentAddress, 6u);
  EXPECT_EQ(OutputBufferCount, 0);
  EXPECT_EQ(MemoryPointer, ram);
  EXPECT_EQ(ram[0], 0x11);
}

TEST_F(EmitTest, RamLimitEndsTheRunInEveryPass) {
  UseDevice();
  for (int pass : {1, 3}) {
    PassNumber = pass;
    CurrentAddress = 0x10000;
    EXPECT_EXIT(
        {
          dup2(2, 1);  // the console is standard output
          PutByte(0);
        },
        ::testing::ExitedWithCode(1), "error: RAM limit exceeded 65536")
        << "pass " << pass;
  }
  // 0xFFFF itself is still inside the address space.
  PassNumber = 1;
  CurrentAddress = 0xFFFF;
  PutByte(0);
  EXPECT_EQ(CurrentAddress, 0x10000u);
}

// A statement can emit more values than the record keeps; the listing shows
// the recorded ones and the addresses still follow every byte.
TEST_F(EmitTest, ListingOfAnOverlongStatementStopsAtTheRecord) {
  char path[] = "/tmp/brimvex_listing_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  ASSERT_TRUE(ListingFile.Open(path, "w"));
  CurrentLine = 7;
  LineNumberWidth = 3;
  IncludeDepth = 0;
  LineListed = false;
  ExpandingLines = false;
  std::snprintf(LineBuffer, sizeof(LineBuffer), " long");
  CurrentAddress = 0xF000;
  ListAddress = CurrentAddress;

  const int total = kLineBytesSize + 1000;
  for (int i = 0; i < total; ++i) PutByte(i);
  EXPECT_EQ(LineBytesCount, kLineBytesSize);
  EXPECT_EQ(CurrentAddress, 0xF000u + total);
  ListLine();
  ListingFile.Close();

  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::remove(path);
  ASSERT_EQ(lines.size(), 1u + kLineBytesSize / 32);
  EXPECT_EQ(lines[0], "007   F000              long");
  EXPECT_EQ(lines[1], "007   F000 000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F");
  // Row addresses keep their low 16 bits: 0xF000 + 32 * 2047 = 0x1EFE0.
  const std::string& last = lines.back();
  EXPECT_EQ(last.substr(0, 10), "007   EFE0");
  EXPECT_EQ(last.size(), 11u + 64u);
  EXPECT_EQ(LineBytesCount, 0);
  EXPECT_EQ(ListAddress, -1);
  EXPECT_EQ(NextListAddress, CurrentAddress);
}

}  // namespace
