// The parts of the plug-in check that read outside input: a library file's headers, the check
// process's record, and the cache file's text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "loader/pe_image_check.h"
#include "loader/plugin_check_cache.h"
#include "loader/plugin_check_record.h"

namespace {
// A minimal 32-bit DLL's headers, laid out as the linker lays them out:
//   0x000 "MZ" ... e_lfanew = 0x40 at 0x3C
//   0x040 "PE\0\0", file header (machine, 1 section, 0xE0 optional header bytes, DLL)
//   0x058 optional header, magic 0x10B
//   0x138 one section header: 0x200 raw bytes at 0x200
//   0x200 the section's bytes, to 0x400, the end of the file
const size_t kSignatureOffset = 0x40;
// The offsets build on kSignatureOffset: the file header starts 4 bytes after it and is 20 bytes
// long, so the optional header is at 0x40 + 24 = 0x58 and the section table at 0x58 + 0xE0 =
// 0x138.
const size_t kMachineOffset = kSignatureOffset + 4;
const size_t kCharacteristicsOffset = kSignatureOffset + 22;
const size_t kMagicOffset = kSignatureOffset + 24;
const size_t kSectionOffset = kMagicOffset + 0xE0;

// Stores the low 16 bits, low byte first as PE files have them: 0x014C becomes 4C 01. The index is
// not checked, so offset + 1 must lie inside the vector.
void Put16(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
  bytes[offset] = (unsigned char)value;
  bytes[offset + 1] = (unsigned char)(value >> 8);
}

// The low half goes first, so 0x200 becomes 00 02 00 00. Four bytes from the offset must exist.
void Put32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value) {
  Put16(bytes, offset, value & 0xFFFF);
  Put16(bytes, offset + 2, value >> 16);
}

// Every test row starts from this image, which must pass the check as it stands. Fields not set
// here stay zero. The one section ends at 0x200 + 0x200 = 0x400, exactly the file's end, so losing
// even one byte makes the file truncated.
std::vector<unsigned char> DllImage() {
  std::vector<unsigned char> bytes(0x400, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, kSignatureOffset);
  memcpy(&bytes[kSignatureOffset], "PE\0\0", 4);
  Put16(bytes, kMachineOffset, 0x014C);
  Put16(bytes, kSignatureOffset + 6, 1);
  // The optional header's size places the section table, so it must agree with the 0xE0 in
  // kSectionOffset.
  Put16(bytes, kSignatureOffset + 20, 0xE0);
  // Bit 0x2000 marks a DLL. The row for a program writes 0x0102, which lacks it.
  Put16(bytes, kCharacteristicsOffset, 0x2102);
  Put16(bytes, kMagicOffset, 0x010B);
  // Within a section header, +16 holds the size of the raw data and +20 its place in the file.
  Put32(bytes, kSectionOffset + 16, 0x200);
  Put32(bytes, kSectionOffset + 20, 0x200);
  return bytes;
}

// An empty reason makes an accepted entry, any other text a refused one. The content hash is not
// set here; a test that needs a certain one sets it on the key afterwards.
PluginCheckCacheEntry Entry(const std::string& path, uint64_t size, uint64_t writeTime,
                            const std::string& reason = "") {
  PluginCheckCacheEntry entry;
  entry.key.path = path;
  entry.key.size = size;
  entry.key.writeTime = writeTime;
  entry.accepted = reason.empty();
  entry.problem = reason;
  return entry;
}

// The bytes at hand and the file's size are passed apart, as the check may see only the start of a
// large file. The minimum keeps the count within both the buffer and the file.
std::string Problem(const std::vector<unsigned char>& bytes, uint64_t fileSize) {
  return PeImageProblem(CheckPeImage(bytes.empty() ? nullptr : bytes.data(),
                                     (size_t)std::min<uint64_t>(bytes.size(), fileSize), fileSize));
}
}  // namespace

TEST(PeImageCheck, NamesWhatAFileIsWhenItIsNoWhole32BitDll) {
  struct Row {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*change)(std::vector<unsigned char>&);
    uint64_t fileSize;  // 0: the size of the bytes
    const char* problem;
  };
  // The needed sizes follow from the layout. A cut at 0x100 still needs the headers up to 0x138 =
  // 312, and one at 0x140 needs the 40-byte section header too, 352. The sums must be made in 64
  // bits: 0xFFFFFF00 + 0x200 is 4294967552, which would wrap to 256 in 32 bits and pass as whole.
  // With the signature at 0x3F0 its headers end at 0x408, past the 0x400 bytes read but well
  // inside the stated file size, so that file is not called truncated.
  const Row rows[] = {
      {"a whole DLL", [](std::vector<unsigned char>&) {}, 0, ""},
      {"an empty file", [](std::vector<unsigned char>& b) { b.clear(); }, 0,
       "an empty file, not a 32-bit Windows DLL"},
      {"text", [](std::vector<unsigned char>& b) { b.assign(100, 'a'); }, 0,
       "not a 32-bit Windows DLL"},
      {"cut in the DOS header", [](std::vector<unsigned char>& b) { b.resize(40); }, 0,
       "truncated (40 bytes, needs at least 64)"},
      {"cut in the optional header", [](std::vector<unsigned char>& b) { b.resize(0x100); }, 0,
       "truncated (256 bytes, needs at least 312)"},
      {"cut in the section table", [](std::vector<unsigned char>& b) { b.resize(0x140); }, 0,
       "truncated (320 bytes, needs at least 352)"},
      {"cut in the section", [](std::vector<unsigned char>& b) { b.resize(0x300); }, 0,
       "truncated (768 bytes, needs at least 1024)"},
      {"a section that ends past 4 GB",
       [](std::vector<unsigned char>& b) { Put32(b, kSectionOffset + 20, 0xFFFFFF00); }, 0,
       "truncated (1024 bytes, needs at least 4294967552)"},
      {"a signature past the end",
       [](std::vector<unsigned char>& b) { Put32(b, 0x3C, 0xFFFFFFF0); }, 0,
       "truncated (1024 bytes, needs at least 4294967304)"},
      {"a signature beyond the headers read",
       [](std::vector<unsigned char>& b) { Put32(b, 0x3C, 0x3F0); }, 0x100000,
       "not a 32-bit Windows DLL"},
      {"no PE signature", [](std::vector<unsigned char>& b) { b[kSignatureOffset + 1] = 'X'; }, 0,
       "not a 32-bit Windows DLL"},
      {"x64", [](std::vector<unsigned char>& b) { Put16(b, kMachineOffset, 0x8664); }, 0,
       "not a 32-bit Windows DLL (built for x64)"},
      {"ARM64", [](std::vector<unsigned char>& b) { Put16(b, kMachineOffset, 0xAA64); }, 0,
       "not a 32-bit Windows DLL (built for ARM64)"},
      {"an unknown machine",
       [](std::vector<unsigned char>& b) { Put16(b, kMachineOffset, 0x1234); }, 0,
       "not a 32-bit Windows DLL (built for machine 0x1234)"},
      {"PE32+", [](std::vector<unsigned char>& b) { Put16(b, kMagicOffset, 0x020B); }, 0,
       "not a 32-bit Windows DLL (not a 32-bit image)"},
      {"a program", [](std::vector<unsigned char>& b) { Put16(b, kCharacteristicsOffset, 0x0102); },
       0, "not a 32-bit Windows DLL (a program, not a library)"},
      {"an empty section far out",
       [](std::vector<unsigned char>& b) {
         // A section without raw data takes no room in the file, so its offset must not count. If
         // it did, this file would seem to need 0x7FFFFFFF bytes.
         Put32(b, kSectionOffset + 16, 0);
         Put32(b, kSectionOffset + 20, 0x7FFFFFFF);
       },
       0, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh image for each row, so that one row's damage does not carry over into the next.
    std::vector<unsigned char> bytes = DllImage();
    row.change(bytes);
    // The size is taken after the change, so a row that cuts the vector also shortens the file.
    EXPECT_EQ(Problem(bytes, row.fileSize ? row.fileSize : bytes.size()), row.problem);
  }
}

// The verdict comes from two sources: the lines the check process wrote and the way it ended. The
// last step read names the function to blame, and the exit code counts when no verdict line
// follows the steps.
TEST(CheckRecord, JudgesTheRecordAndTheEndingOfACheck) {
  const std::string dllMain = "@step DllMain\n";
  const std::string upToClassDesc = dllMain + "@step LibVersion\n@step LibClassDesc\n";
  struct Row {
    std::string record;
    bool timedOut;
    uint32_t exitCode;
    bool printedTerminate;
    PluginCheckResult result;
    const char* problem;
    // False where the outcome may say more about the machine than about the library: a timeout, or
    // a check that never reached the library.
    bool keep;
  };
  const PluginCheckResult ok = PluginCheckResult::kOk, refused = PluginCheckResult::kRefused,
                          notChecked = PluginCheckResult::kNotChecked;
  // Upon @crash the code in the record counts, not the exit code: the 0xE06D7363 row has exit code
  // 0. Upon @abort the printed terminate message tells a C++ exception from a plain abort. With no
  // verdict line, 0xC00000FD is read as a stack overflow and 7 as the library ending the process.
  // A timeout after a step refuses the library; one before the first step means it was not checked
  // at all. The unreadable rows cover steps out of order, repeated or unknown, two verdicts, a
  // control byte, a reason one byte too long and a crash code short of eight digits.
  const Row rows[] = {
      {upToClassDesc + "@step DllMain at unload\n@ok\n", false, 0, false, ok, "", true},
      {dllMain + "@refused DllMain returned FALSE\n", false, 0, false, refused,
       "DllMain returned FALSE", true},
      {upToClassDesc + "@crash 0xC0000005\n", false, 0xC0000005, false, refused,
       "crashed in LibClassDesc (access violation)", true},
      {upToClassDesc + "@crash 0xE06D7363\n", false, 0, false, refused,
       "crashed in LibClassDesc (exception 0xE06D7363)", true},
      {upToClassDesc + "@abort\n", false, 3, true, refused, "threw a C++ exception in LibClassDesc",
       true},
      {upToClassDesc + "@abort\n", false, 3, false, refused, "aborted in LibClassDesc", true},
      {upToClassDesc, false, 0xC00000FD, false, refused, "crashed in LibClassDesc (stack overflow)",
       true},
      {upToClassDesc, false, 7, false, refused, "ended the process in LibClassDesc (exit code 7)",
       true},
      {dllMain, true, 1, false, refused, "did not return from DllMain within 5 s", false},
      {"", true, 1, false, notChecked,
       "cannot be checked: the check program did not start within 5 s", false},
      {"", false, 2, false, notChecked,
       "cannot be checked: the check program ended with exit code 2 before it loaded the library",
       false},
      // A line cut short by the end of the process is not read.
      {dllMain + "@step LibVer", false, 0xC0000005, false, refused,
       "crashed in DllMain (access violation)", true},
      // Whatever breaks the form makes the answer unreadable.
      {"hello\n", false, 0, false, refused, "gave an unreadable answer to its check", true},
      {"@step LibVersion\n@step DllMain\n@ok\n", false, 0, false, refused,
       "gave an unreadable answer to its check", true},
      {dllMain + dllMain + "@ok\n", false, 0, false, refused,
       "gave an unreadable answer to its check", true},
      {"@step start\n@ok\n", false, 0, false, refused, "gave an unreadable answer to its check",
       true},
      {dllMain + "@ok\n@ok\n", false, 0, false, refused, "gave an unreadable answer to its check",
       true},
      {dllMain + "@refused \x01\n", false, 0, false, refused,
       "gave an unreadable answer to its check", true},
      {dllMain + "@refused " + std::string(kMaxCheckReasonLength + 1, 'x') + "\n", false, 0, false,
       refused, "gave an unreadable answer to its check", true},
      {dllMain + "@crash 0xC00005\n", false, 0, false, refused,
       "gave an unreadable answer to its check", true},
  };
  for (const Row& row : rows) {
    // Cut to 200 characters so that the row with the overlong reason does not flood a failure
    // message.
    SCOPED_TRACE(row.record.substr(0, 200));
    CheckEnding ending;
    ending.timedOut = row.timedOut;
    // 5000 ms is what the expected texts print as \"5 s\".
    ending.timeoutMs = 5000;
    ending.exitCode = row.exitCode;
    ending.printedTerminate = row.printedTerminate;
    PluginCheckOutcome outcome = JudgeCheck(ParseCheckRecord(row.record), ending);
    EXPECT_EQ(outcome.result, row.result);
    EXPECT_EQ(outcome.problem, row.problem);
    EXPECT_EQ(outcome.keep, row.keep);
  }
}

TEST(CheckRecord, WhatTheCheckProcessWritesReadsBack) {
  std::string record;
  // Step 0 is left out, as it has no line a record may hold. The others are written in the order
  // of the enum, which the parser insists on, and end with kUnload.
  for (int step = 1; step < kPluginStepCount; step++) record += CheckStepLine((PluginStep)step);
  // The crash line is formatted into a fixed buffer of the caller's, and the returned length, not
  // a terminator, says how much of it is text.
  char crash[kCheckCrashLineSize];
  CheckTranscript crashed =
      ParseCheckRecord(record + std::string(crash, FormatCheckCrashLine(0xC0000094, crash)));
  EXPECT_EQ(crashed.lastStep, PluginStep::kUnload);
  EXPECT_EQ(crashed.verdict, CheckVerdict::kCrashed);
  EXPECT_EQ(crashed.exceptionCode, 0xC0000094u);
  EXPECT_EQ(ParseCheckRecord(record + kCheckAbortLine).verdict, CheckVerdict::kAborted);
  // The check process cannot write a reason the loader would not read.
  CheckTranscript refused = ParseCheckRecord(CheckRefusedLine("bad\tbyte \xE9\n"));
  EXPECT_EQ(refused.verdict, CheckVerdict::kRefused);
  // The tab, the byte 0xE9 and the line feed each became a question mark. Had the line feed
  // stayed, it would have ended the record's line early.
  EXPECT_EQ(refused.problem, "bad?byte ??");
  // The parser rejects a reason longer than kMaxCheckReasonLength, so the writer has to keep a
  // long one within that limit. Otherwise the real refusal would turn into an unreadable answer.
  EXPECT_EQ(ParseCheckRecord(CheckRefusedLine(std::string(1000, 'r'))).verdict,
            CheckVerdict::kRefused);
  EXPECT_EQ(DurationText(250), "250 ms");
}

// Four entries are put in and two come back: one is replaced by a newer one for its path, and the
// one with a line break in its path is not carried through the text.
TEST(PluginCheckCache, KeepsOneEntryPerPathAndReadsBackWhatItWrites) {
  PluginCheckCache cache;
  PluginCheckCacheEntry good = Entry("C:\\plugins\\good.dlu", 90905, 0x01DD91C7BB306C24ull);
  // The largest 64-bit write time shows that the text form loses no high bits.
  PluginCheckCacheEntry bad = Entry("C:\\plugins\\bad.dlu", 12, 0xFFFFFFFFFFFFFFFFull,
                                    "crashed in LibClassDesc (access violation)");
  cache.Put(good);
  cache.Put(bad);
  PluginCheckCacheEntry newer = good;
  newer.key.size = 91000;
  newer.key.contentHash = 0xFEDCBA9876543210ull;
  cache.Put(newer);
  cache.Put(Entry("C:\\plugins\\odd\n.dlu", 1, 1));  // a line break cannot be written
  PluginCheckCache read;
  read.Parse(cache.Format());
  ASSERT_EQ(read.Entries().size(), 2u);
  EXPECT_EQ(read.Find(good.key), nullptr) << "the newer entry for the path replaced it";
  // An ASSERT, because Find returns null for an unknown key and the next line dereferences the
  // result.
  ASSERT_NE(read.Find(newer.key), nullptr);
  EXPECT_TRUE(read.Find(newer.key)->accepted);
  PluginCheckKey otherBytes = newer.key;
  // One changed bit, making the hash end in 3211 instead of 3210, must be enough to miss.
  // Otherwise a library with other content could take over an old verdict.
  otherBytes.contentHash ^= 1;
  EXPECT_EQ(read.Find(otherBytes), nullptr) << "the same path, size and time with other bytes";
  ASSERT_NE(read.Find(bad.key), nullptr);
  EXPECT_EQ(read.Find(bad.key)->problem, bad.problem);
}

TEST(PluginCheckCache, DropsTheOldestEntryWhenFull) {
  PluginCheckCache cache;
  // With <= the loop puts one entry more than the cache holds. All paths differ, so none replaces
  // another and the last Put has to push one out.
  for (size_t i = 0; i <= kMaxPluginCheckCacheEntries; i++)
    cache.Put(Entry("C:\\p\\" + std::to_string(i) + ".dlu", 1, 1));
  EXPECT_EQ(cache.Entries().size(), kMaxPluginCheckCacheEntries);
  EXPECT_EQ(cache.Find(Entry("C:\\p\\0.dlu", 1, 1).key), nullptr);
  // Entry 1 is still there, so making room cost only the first entry put in.
  EXPECT_NE(cache.Find(Entry("C:\\p\\1.dlu", 1, 1).key), nullptr);
}
