// What a batch decides without Windows: which inputs a shard takes, the list file's paths, the
// lines between the batch and its workers, and what it tells the user (progress, the summary,
// the report's JSON lines). batch_command.cpp and batch_worker.cpp do the rest.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// --shard K/N: the inputs whose position in the list is K modulo N.
struct BatchShard {
  long long index = 0;  // K, from 0 to count - 1
  long long count = 1;  // N, 1 or more
};
// "K/N" with whole numbers 0 <= K < N; false for anything else.
bool ParseShard(const std::string& text, BatchShard& shard);
// The positions (from 0, ascending) of the inputs that the shard takes from a list of
// `inputCount`.
std::vector<size_t> ShardPositions(size_t inputCount, const BatchShard& shard);

// The paths of a list file: one a line, in the file's order; a UTF-8 byte order mark, the
// carriage return of a "\r\n" line end, and lines that are empty or only blanks are dropped.
std::vector<std::string> ListFilePaths(const std::string& text);
// Names in the order the batch takes a folder's files: by their bytes, so that every machine
// that lists the folder finds the same order, and so the same shards.
void SortNames(std::vector<std::string>& names);

// One line between the batch and a worker: fields separated by tabs, each with its backslashes,
// tabs, carriage returns and line ends escaped, so that any text (a message, a path) travels
// whole. SplitFields takes the line without its "\n".
std::string JoinFields(const std::vector<std::string>& fields);
std::vector<std::string> SplitFields(const std::string& line);

// How far a batch has come. An input that failed or was refused counts as failed, never as
// done.
struct BatchTally {
  size_t total = 0;
  size_t done = 0;
  size_t failed = 0;
  size_t Finished() const { return done + failed; }
};
void CountResult(BatchTally& tally, int exitCode);

// "39/1,000  3%  (2 failed)  52.1 inputs/s  0:18 left  box_0039.obj": finished of total, the
// percent finished, the failures so far, the rate and the time left at that rate (both left out
// before the first input finished), and the input last handed out.
std::string ProgressLine(const BatchTally& tally, double seconds, const std::string& current);
// "9,998 done, 2 failed (see FILE)", without the parenthesis when no input failed or no report
// is written.
std::string SummaryLine(const BatchTally& tally, const std::string& reportPath);

// One line of --report: {"input": ..., "outputs": [...], "exitCode": N, "message": ...,
// "seconds": S}, with its "\n".
std::string ReportLine(const std::string& input, const std::vector<std::string>& outputs,
                       int exitCode, const std::string& message, double seconds);
