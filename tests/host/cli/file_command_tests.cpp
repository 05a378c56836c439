// What plughost's mesh and image commands say about input files they cannot take, and that the
// program may use all the memory a 32-bit process can have.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "formats/image_file.h"
#include "host.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and a failure can be repeated.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = (char)(random() & 0xFF);
  return bytes;
}

// Counts line ends, so text after the last '\n' does not count as a line.
int LineCount(const std::string& text) { return (int)std::count(text.begin(), text.end(), '\n'); }

// The one line of standard error, without its line end.
std::string OnlyLine(const std::string& errors) {
  // With no line or several, the whole text comes back behind a marker, so the caller's comparison
  // fails and prints everything the program said.
  if (LineCount(errors) != 1) return "(not one line) " + errors;
  return errors.substr(0, errors.find('\n'));
}
}  // namespace

TEST(FileCommands, MeshCommandsRefuseFilesTheReaderRefuses) {
  TempFolder folder;
  struct Row {
    const char* name;
    std::string text;
    std::string problem;  // after "plughost: COMMAND: " and the path
  };
  // The face indices sit where a narrower conversion would go wrong: 4294967297 is 2^32 + 1, which
  // cut to 32 bits becomes vertex 1, and -2147483648 is the lowest 32-bit int, which has no
  // positive counterpart. Both must be refused by the number as written, with its line.
  const Row rows[] = {
      {"wrap.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4294967297\n",
       ": line 4: the face names vertex 4294967297, which does not fit a mesh index"},
      {"negative.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 -2147483648\n",
       ": line 4: the face names vertex -2147483648, which does not fit a mesh index"},
      {"nan.obj", "v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n",
       ": line 2: the coordinate nan is not a finite float"},
  };
  for (const char* command : {"corvane", "dravick"}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(command) + " " + row.name);
      std::string input = folder.Write(row.name, row.text);
      ProgramRun run = RunProgram(std::string("plughost.exe ") + command + " " + Quoted(input) +
                                  " " + Quoted(folder.File("out")));
      EXPECT_EQ(run.exitCode, 2);
      EXPECT_EQ(OnlyLine(run.errors),
                std::string("plughost: ") + command + ": " + input + row.problem);
    }
    // Neither an empty file nor 64 KiB of noise is reported as a syntax error: both end as a mesh
    // without faces. The second pass overwrites the first one's file.
    for (const std::string& empty : {std::string(), RandomBytes(64 * 1024, 17)}) {
      std::string input = folder.Write("empty.obj", empty);
      ProgramRun run = RunProgram(std::string("plughost.exe ") + command + " " + Quoted(input) +
                                  " " + Quoted(folder.File("out")));
      EXPECT_EQ(run.exitCode, 2) << command << " " << empty.size();
      EXPECT_EQ(OnlyLine(run.errors),
                std::string("plughost: ") + command + ": no faces in " + input);
    }
    // The attributes are invalid only if the path cannot be queried, so this catches a file and a
    // folder alike. One check after all the runs is enough, because they share the path "out".
    EXPECT_EQ(GetFileAttributesA(folder.File("out").c_str()), INVALID_FILE_ATTRIBUTES)
        << command << " wrote nothing";
  }
}

TEST(FileCommands, QuillanRefusesImagesTheDecoderRefuses) {
  TempFolder folder;
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // The length is passed because the literal starts with a zero byte, where a plain string
  // constructor would stop. A PNG header chunk takes 25 bytes: 4 of length, 4 of type, 13 of data
  // and 4 of checksum.
  const std::string header20000(
      "\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\0\0\0\0\xc6\x1b\x19\xe5", 25);
  const std::string tail("\0\0\0\x01IDAT\0\x28\x38\x7d\xe8\0\0\0\0IEND\xae\x42\x60\x82", 25);
  std::string flippedChecksum = signature + header20000 + tail;
  // Index 32 is the last byte of the header chunk, behind the 8 signature bytes, so only the
  // checksum changes. The size stays too large, and the expected message shows that the checksum
  // is judged first.
  flippedChecksum[8 + 24] ^= 0x01;
  struct Row {
    const char* name;
    std::string bytes;
    std::string problem;  // after the path
  };
  // Twelve bytes of the header chunk end inside its data. The huge picture has to be refused for
  // its 400 million pixels, not for a damaged chunk.
  const Row rows[] = {
      {"cut.png", signature + header20000.substr(0, 12),
       " as a PNG (the file ends inside a chunk or before IEND)"},
      {"random.png", RandomBytes(4096, 3), " as a PNG (not a PNG file)"},
      {"huge.png", signature + header20000 + tail, ": too large for memory (20000 x 20000 pixels)"},
      {"checksum.png", flippedChecksum, " as a PNG (chunk IHDR at offset 8: checksum differs)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string input = folder.Write(row.name, row.bytes);
    ProgramRun run = RunProgram("plughost.exe quillan " + Quoted(input) + " " +
                                Quoted(folder.File("f%d.png")) + " --frames 1");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_THAT(run.errors, StartsWith("plughost: quillan: "));
    // The words between the command and the path are left open here, unlike in the mesh test.
    EXPECT_THAT(run.errors, HasSubstr(input + row.problem));
    EXPECT_EQ(LineCount(run.errors), 1) << run.errors;
  }
}

TEST(FileCommands, PlughostIsLargeAddressAware) {
  std::string image = ReadTextFile(ExecutableFolder() + "\\plughost.exe");
  ASSERT_GT(image.size(), sizeof(IMAGE_DOS_HEADER));
  const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image.data());
  // Each header must fit in the bytes read before a field of it is used, hence the fatal
  // assertions. Without the flag checked below, Windows keeps a 32-bit process to 2 GB of
  // addresses.
  ASSERT_LT((size_t)dos->e_lfanew + sizeof(IMAGE_NT_HEADERS32), image.size());
  const IMAGE_NT_HEADERS32* nt =
      reinterpret_cast<const IMAGE_NT_HEADERS32*>(image.data() + dos->e_lfanew);
  EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE);
}

// quillan's PNG frames have the depth of its input, and a 16-bit one holds the exact values that
// the .pam of the same run holds.
TEST(FileCommands, QuillanWritesPngFramesOfTheInputsBitDepth) {
  TempFolder folder;
  // Two pixels of four samples. The high and low bytes differ in each, so a dropped or swapped
  // byte would show.
  const std::vector<uint16_t> deep = {0x0102, 0x0304, 0x0506, 0x0708, 0xF1F2, 0xF3F4, 0xF5F6, 9};
  std::string problem;
  const std::string deepInput = folder.File("deep.png");
  ASSERT_TRUE(WritePng16(deepInput, 2, 1, deep.data(), problem)) << problem;
  const unsigned char rgb[2 * 3] = {10, 20, 30, 40, 50, 60};
  const std::string flatInput = folder.File("flat.png");
  ASSERT_TRUE(WritePng8(flatInput, 2, 1, 3, rgb));
  // 4660 is 0x1234: its low byte does not survive in an 8-bit sample.
  const std::string colours = " --frames 3 --start 4660,4661,4662 --end 65535,65534,65533";
  // The PNG and PAM frames come from separate runs with the same input and colours, which makes
  // them comparable below.
  for (const char* out : {"d%d.png", "d%d.pam"})
    ASSERT_EQ(RunProgram("plughost.exe quillan " + Quoted(deepInput) + " " +
                         Quoted(folder.File(out)) + colours)
                  .exitCode,
              0);
  ASSERT_EQ(RunProgram("plughost.exe quillan " + Quoted(flatInput) + " " +
                       Quoted(folder.File("e%d.png")) + colours)
                .exitCode,
            0);
  for (int frame = 0; frame < 3; frame++) {
    SCOPED_TRACE(frame);
    const std::string n = std::to_string(frame);
    const std::string deepPng = ReadTextFile(folder.File("d" + n + ".png"));
    // In a PNG the bit depth is at offset 24, after 8 signature bytes, 8 of chunk length and type,
    // and 8 of width and height.
    ASSERT_GT(deepPng.size(), 24u);
    EXPECT_EQ(deepPng[24], 16) << "a 16-bit PNG";
    Image16 png, pam, flat;
    ASSERT_TRUE(ReadPng16(folder.File("d" + n + ".png"), png, problem)) << problem;
    ASSERT_TRUE(ReadPam16(folder.File("d" + n + ".pam"), pam, problem)) << problem;
    EXPECT_EQ(png.rgba, pam.rgba) << "sample for sample";
    // If the low byte were zero, the comparison above would prove little about 16-bit precision.
    EXPECT_NE(pam.rgba[0] & 0xFF, 0) << "the frame's colour has a low byte";
    EXPECT_EQ(ReadTextFile(folder.File("e" + n + ".png"))[24], 8) << "8-bit input, 8-bit PNG";
    ASSERT_TRUE(ReadPng16(folder.File("e" + n + ".png"), flat, problem)) << problem;
    // Times 257 repeats a byte in both halves: 0x1234 is stored as 0x12 and read back as 0x1212.
    // The high byte is cut, not rounded, so 0x12F0 would also give 0x12.
    EXPECT_EQ(flat.rgba[0], (pam.rgba[0] >> 8) * 257) << "the high byte";
  }
}
