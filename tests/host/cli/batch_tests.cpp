// plughost batch: what a shard takes, how the progress and the summary count, the lines between
// the batch and its workers, and whole batches of corvane, dravick and quillan beside the single
// commands they stand for.
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/batch_plan.h"
#include "cli/cli_support.h"
#include "formats/image_file.h"
#include "run_program.h"
#include "temp_files.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Two quads of two materials side by side, shifted by `offset` so that every file differs.
std::string TwoQuads(int offset) {
  // With offset 5 the x values are 5, 6 and 7. The red face 1 2 4 3 and the blue face 2 5 6 4
  // share the edge between vertices 2 and 4, which is where the materials meet.
  std::string x0 = std::to_string(offset), x1 = std::to_string(offset + 1),
              x2 = std::to_string(offset + 2);
  return "v " + x0 + " 0 0\nv " + x1 + " 0 0\nv " + x0 + " 1 0\nv " + x1 + " 1 0\nv " + x2 +
         " 0 0\nv " + x2 + " 1 0\nusemtl red\nf 1 2 4 3\nusemtl blue\nf 2 5 6 4\n";
}

// A newline at the end adds no empty last line, so the number of lines equals the number of report
// entries; empty lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The "input" of each report line, unescaped only as far as the paths here need.
std::vector<std::string> ReportInputs(const std::string& report) {
  std::vector<std::string> inputs;
  for (const std::string& line : Lines(report)) {
    const std::string key = "{\"input\": \"";
    size_t start = line.find(key);
    // Only a line that opens with the key counts, so the same text further along a line is not
    // taken for an input.
    if (start != 0) continue;
    // The search includes the next key, so the path ends at the quote just before "outputs".
    size_t end = line.find("\", \"outputs\"");
    std::string input = line.substr(key.size(), end - key.size());
    std::string unescaped;
    for (size_t i = 0; i < input.size(); i++) {
      // Drops the backslash and keeps the character after it, so a doubled backslash becomes one.
      // An escape such as \n would come out as a plain n.
      if (input[i] == '\\' && i + 1 < input.size()) i++;
      unescaped += input[i];
    }
    inputs.push_back(unescaped);
  }
  return inputs;
}

// A path as it stands inside a JSON string.
std::string JsonEscaped(const std::string& path) {
  // Only backslashes are doubled, which is enough for paths without quotes or control characters.
  std::string escaped;
  for (char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

ProgramRun Plughost(const std::string& arguments) {
  return RunProgram("plughost.exe " + arguments);
}
}  // namespace

TEST(BatchPlan, ShardsTakeEveryInputExactlyOnce) {
  // The sizes include no inputs at all and fewer inputs than shards: with 2 inputs and 11 shards,
  // nine shards must come out empty.
  for (size_t inputs : {0u, 1u, 2u, 7u, 10u}) {
    for (long long count : {1, 2, 3, 4, 11}) {
      // Counts how often each position is taken, so that both a missed input and one taken twice
      // show up.
      std::vector<int> taken(inputs, 0);
      for (long long index = 0; index < count; index++) {
        BatchShard shard;
        shard.index = index;
        shard.count = count;
        for (size_t position : ShardPositions(inputs, shard)) {
          ASSERT_LT(position, inputs);
          // Inputs are dealt out in turn: of 7 inputs, shard 1 of 4 takes positions 1 and 5.
          EXPECT_EQ((long long)position % count, index);
          taken[position]++;
        }
      }
      for (size_t i = 0; i < inputs; i++)
        EXPECT_EQ(taken[i], 1) << "input " << i << " of " << inputs << ", " << count << " shards";
    }
  }
  BatchShard shard;
  // K counts from 0, so "0/3" is the first shard and "2/3" the last.
  ASSERT_TRUE(ParseShard("0/3", shard));
  EXPECT_THAT(ShardPositions(7, shard), ElementsAre(0u, 3u, 6u));
  ASSERT_TRUE(ParseShard("2/3", shard));
  EXPECT_THAT(ShardPositions(7, shard), ElementsAre(2u, 5u));
}

TEST(BatchPlan, ShardMustBeKOfN) {
  BatchShard shard;
  // K equal to N, a negative K, a zero N, letters, and a missing or extra part are each refused.
  for (const char* bad : {"3/3", "-1/3", "1/0", "a/b", "1", "1/2/3", "/3", "1/", ""})
    EXPECT_FALSE(ParseShard(bad, shard)) << bad;
  EXPECT_TRUE(ParseShard("0/1", shard));
}

TEST(BatchPlan, FailedInputsAreNeverCountedAsDone) {
  BatchTally tally;
  tally.total = 5;
  // Any exit code but 0 counts as a failure, so these four give 2 done and 2 failed, with one of
  // the five still to run.
  for (int exitCode : {0, 1, 0, 2}) CountResult(tally, exitCode);
  EXPECT_EQ(tally.done, 2u);
  EXPECT_EQ(tally.failed, 2u);
  EXPECT_EQ(SummaryLine(tally, "r.jsonl"), "2 done, 2 failed (see r.jsonl)");
  // Failures count towards progress: 4 of 5 is 80%. The one input left takes 0.5 s at 2.0
  // inputs/s, which shows as 0:01 rather than 0:00.
  EXPECT_EQ(ProgressLine(tally, 2.0, "m04.obj"),
            "4/5  80%  (2 failed)  2.0 inputs/s  0:01 left  m04.obj");

  BatchTally large;
  large.total = 10000;
  large.done = 9998;
  large.failed = 2;
  EXPECT_EQ(SummaryLine(large, "FILE"), "9,998 done, 2 failed (see FILE)");
  // Without failures the summary does not point to the report.
  large.failed = 0;
  large.done = 10000;
  EXPECT_EQ(SummaryLine(large, "FILE"), "10,000 done, 0 failed");
  BatchTally none;
  none.total = 1000;
  // Before the first result the line leaves out the rate and the time left, even though a rate is
  // passed in.
  EXPECT_EQ(ProgressLine(none, 0.5, "a.obj"), "0/1,000  0%  a.obj");
}

TEST(BatchPlan, FieldsTravelWhole) {
  // Each field holds something that could break a one-line format: a tab, line ends, nothing at
  // all, a backslash followed by a t that must not turn into a tab, and a backslash at the very
  // end.
  const std::vector<std::string> fields = {"C:\\a b\\x.obj",   "tab\there", "line\nend\r", "",
                                           "\\t is not a tab", "last\\"};
  EXPECT_EQ(SplitFields(JoinFields(fields)), fields);
  // The joined fields must stay on one line, so the newline inside a field has to be escaped.
  EXPECT_EQ(JoinFields(fields).find('\n'), std::string::npos);
}

TEST(BatchPlan, ListFileTakesOnePathALine) {
  // The byte order mark, the empty line and the line of spaces give no path, and the last line
  // counts without a line end. The literal is split because the a of "a.obj" would otherwise be
  // read as another digit of \xBF.
  EXPECT_THAT(ListFilePaths("\xEF\xBB\xBF"
                            "a.obj\r\n\r\n  \nsub dir\\b.obj\nlast.obj"),
              ElementsAre("a.obj", "sub dir\\b.obj", "last.obj"));
  EXPECT_TRUE(ListFilePaths("").empty());
}

TEST(CliSupport, JoinedPathTakesTheFoldersSeparator) {
  // The last separator in the folder decides, so "a/b\c" takes a backslash and "a\b/c" a slash; a
  // folder without one takes a backslash. Nothing is added after a separator, to an empty folder
  // or to "C:", where a backslash would turn the drive's current folder into its root.
  struct Row {
    const char* folder;
    const char* expected;  // with the name "x.png"
  } rows[] = {
      {"out/demo", "out/demo/x.png"}, {"out\\demo", "out\\demo\\x.png"},
      {"out", "out\\x.png"},          {"out/", "out/x.png"},
      {"out\\", "out\\x.png"},        {"a/b\\c", "a/b\\c\\x.png"},
      {"a\\b/c", "a\\b/c/x.png"},     {"C:", "C:x.png"},
      {"C:\\", "C:\\x.png"},          {"", "x.png"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(JoinedPath(row.folder, "x.png"), row.expected) << row.folder;
}

TEST(CliSupport, CountsAgreeInNumber) {
  // Only 1 takes the singular; 0 takes the plural.
  EXPECT_EQ(Counted(1, "node", "nodes"), "1 node");
  EXPECT_EQ(Counted(0, "node", "nodes"), "0 nodes");
  EXPECT_EQ(Counted(2, "vertex", "vertices"), "2 vertices");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1234567), "1,234,567");
}

// A batch writes what the single runs write, byte for byte, goes on past a broken input and
// reports it, and its three shards together take every input once.
TEST(BatchCommand, CorvaneBatchEqualsSingleRunsAndReportsTheBrokenInput) {
  TempFolder folder;
  CreateDirectoryA(folder.File("in").c_str(), nullptr);
  const int kInputs = 13;
  std::vector<std::string> inputs;
  for (int i = 0; i < kInputs; i++) {
    char name[32];
    // Two digits make the order of names the order of numbers, which the comparisons with `inputs`
    // below rely on.
    snprintf(name, sizeof(name), "in\\m%02d.obj", i);
    // Input 6 is broken on purpose. The others differ by their offset, so an output written under
    // the wrong name would be noticed.
    inputs.push_back(folder.Write(name, i == 6 ? std::string("not a mesh") : TwoQuads(i)));
  }
  // A folder as LIST must pass over this file, or the counts below would be one too high.
  folder.Write("in\\notes.txt", "not an input");
  ProgramRun batch = Plughost("batch corvane " + Quoted(folder.File("in")) + " " +
                              Quoted(folder.File("out\\batch")) + " --range 1 2 -j 3 --report " +
                              Quoted(folder.File("report.jsonl")));
  // The batch exits with 1 when an input failed, while the report keeps that input's own exit
  // code, 2.
  EXPECT_EQ(batch.exitCode, 1);
  EXPECT_EQ(batch.output, "12 done, 1 failed (see " + folder.File("report.jsonl") + ")\n");
  EXPECT_EQ(batch.errors, "plughost: corvane: no faces in " + inputs[6] + "\n");

  std::string report = ReadTextFile(folder.File("report.jsonl"));
  // The report follows the order of the inputs, although three workers may finish them in another
  // order.
  EXPECT_EQ(ReportInputs(report), inputs) << report;
  std::vector<std::string> lines = Lines(report);
  ASSERT_EQ(lines.size(), (size_t)kInputs);
  EXPECT_THAT(lines[6], HasSubstr("\"outputs\": [], \"exitCode\": 2, \"message\": \"no faces in "));
  // The two vertices are the ends of the edge the quads share, and the four faces are the two
  // quads cut into triangles.
  EXPECT_THAT(lines[12], HasSubstr("\"exitCode\": 0, \"message\": \"2 vertices and 2 faces "
                                   "selected of 4; wrote "));

  std::vector<std::string> written = folder.Names("out\\batch");
  std::sort(written.begin(), written.end());
  ASSERT_EQ(written.size(), (size_t)kInputs - 1);
  for (int i = 0; i < kInputs; i++) {
    if (i == 6) continue;
    std::string name = inputs[i].substr(inputs[i].find_last_of('\\') + 1);
    // Each single run writes to the same file, so it is compared before the next one replaces it.
    ProgramRun single = Plughost("corvane " + Quoted(inputs[i]) + " " +
                                 Quoted(folder.File("single.obj")) + " --range 1 2");
    ASSERT_EQ(single.exitCode, 0) << single.errors;
    EXPECT_EQ(ReadTextFile(folder.File("out\\batch\\" + name)),
              ReadTextFile(folder.File("single.obj")))
        << name;
  }

  // A multiset keeps duplicates, so an input taken by two shards would make the list longer than
  // `inputs`; its sorted order is also the order of `inputs`.
  std::multiset<std::string> sharded;
  for (int k = 0; k < 3; k++) {
    std::string reportPath = folder.File("shard" + std::to_string(k) + ".jsonl");
    ProgramRun shard = Plughost(
        "batch corvane " + Quoted(folder.File("in")) + " " + Quoted(folder.File("out\\shards")) +
        " --shard " + std::to_string(k) + "/3 -j 2 --quiet --report " + Quoted(reportPath));
    // 6 % 3 is 0, so shard 0 alone meets the broken input.
    EXPECT_EQ(shard.exitCode, k == 0 ? 1 : 0) << shard.errors;  // m06 is position 6
    // --quiet drops the summary line too.
    EXPECT_EQ(shard.output, "");
    for (const std::string& input : ReportInputs(ReadTextFile(reportPath))) sharded.insert(input);
  }
  EXPECT_EQ(std::vector<std::string>(sharded.begin(), sharded.end()), inputs);
}

TEST(BatchCommand, DravickAndQuillanWriteAFolderAndAFramePerInput) {
  TempFolder folder;
  std::string a = folder.Write("a.obj", TwoQuads(0));
  std::string b = folder.Write("b.obj", TwoQuads(5));
  // The list names b before a, so that its order can be told from the order of names.
  folder.Write("list.txt", b + "\r\n\r\n" + a + "\r\n");
  // Neither folder exists yet. The last separator typed is a slash, although the temporary
  // folder's own path may hold backslashes.
  std::string out = folder.Path() + "/pieces/deep";
  ProgramRun split = Plughost("batch dravick " + Quoted(folder.File("list.txt")) + " " +
                              Quoted(out) + " --keep --report " + Quoted(folder.File("r.jsonl")));
  ASSERT_EQ(split.exitCode, 0) << split.errors;
  EXPECT_EQ(split.output, "2 done, 0 failed\n");
  std::string report = ReadTextFile(folder.File("r.jsonl"));
  EXPECT_EQ(ReportInputs(report), std::vector<std::string>({b, a}));  // the list's order
  // The pieces' paths take the separator of the OUTDIR typed.
  EXPECT_THAT(report, HasSubstr("\"message\": \"2 pieces written to " + JsonEscaped(out + "/b") +
                                ": b_ID_1.obj, b_ID_2.obj\""));
  EXPECT_THAT(report, HasSubstr(JsonEscaped(out + "/a/a_ID_2.obj")));
  ProgramRun single =
      Plughost("dravick " + Quoted(a) + " " + Quoted(folder.File("single")) + " --keep");
  ASSERT_EQ(single.exitCode, 0) << single.errors;
  // A piece from the batch must equal the one a single run writes, byte for byte.
  EXPECT_EQ(ReadTextFile(folder.File("pieces\\deep\\a\\a_ID_2.obj")),
            ReadTextFile(folder.File("single\\a_ID_2.obj")));

  // 3 x 2 pixels of four 16-bit channels.
  const std::vector<uint16_t> pixels(3 * 2 * 4, 40000);
  CreateDirectoryA(folder.File("frames").c_str(), nullptr);
  std::string problem;
  for (const char* name : {"frames\\one.png", "frames\\two.png"})
    ASSERT_TRUE(WritePng16(folder.File(name), 3, 2, pixels.data(), problem)) << problem;
  // Two frames for each of two pictures give four files, numbered from 0000 after the picture's
  // name.
  ProgramRun fill = Plughost("batch quillan " + Quoted(folder.File("frames")) + " " +
                             Quoted(folder.File("filled")) + " --frames 2 --start 0,0,0");
  ASSERT_EQ(fill.exitCode, 0) << fill.errors;
  std::vector<std::string> frames = folder.Names("filled");
  std::sort(frames.begin(), frames.end());
  EXPECT_THAT(frames, ElementsAre("one_0000.png", "one_0001.png", "two_0000.png", "two_0001.png"));
}

TEST(BatchCommand, BadUsageStopsTheBatchBeforeItStarts) {
  TempFolder folder;
  folder.Write("a.obj", TwoQuads(0));
  folder.Write("sub\\a.obj", TwoQuads(1));
  // Both inputs are called a.obj, so from different folders they would end up in the same output
  // file.
  folder.Write("twice.txt", folder.File("a.obj") + "\n" + folder.File("sub\\a.obj") + "\n");
  const std::string list = Quoted(folder.Path()), out = Quoted(folder.File("out"));
  struct Row {
    std::string arguments;
    std::string problem;
  } rows[] = {
      {"brisvel " + list + " " + out, "batch runs corvane, dravick or quillan, not brisvel"},
      {"corvane " + list, "needs COMMAND LIST OUTDIR"},
      {"corvane " + list + " " + out + " -j 0", "-j takes a number of worker processes"},
      {"corvane " + list + " " + out + " --shard 3/3", "--shard takes K/N"},
      {"corvane " + list + " " + out + " --json x.json", "--json names one file for one run"},
      {"corvane " + list + " " + out + " --range 1", "--range needs two IDs"},
      {"corvane " + Quoted(folder.File("none")) + " " + out, "no such folder or list file"},
      {"corvane " + Quoted(folder.File("twice.txt")) + " " + out, "two inputs would both write"},
  };
  for (const Row& row : rows) {
    ProgramRun run = Plughost("batch " + row.arguments);
    // Bad usage exits with 2, which sets it apart from the 1 of a batch in which an input failed.
    EXPECT_EQ(run.exitCode, 2) << row.arguments;
    EXPECT_THAT(run.errors, StartsWith("plughost: batch: ")) << row.arguments;
    EXPECT_THAT(run.errors, HasSubstr(row.problem)) << row.arguments;
  }
  // None of the refused runs may have made the output folder: arguments and inputs are checked
  // before anything is written.
  EXPECT_EQ(GetFileAttributesA(folder.File("out").c_str()), INVALID_FILE_ATTRIBUTES);
}
