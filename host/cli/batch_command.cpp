// plughost batch COMMAND LIST OUTDIR [options of COMMAND] [-j N] [--shard K/N] [--report FILE]
//
// Runs corvane, dravick or quillan over many inputs: LIST is a folder (its files of the
// command's input kind, in name order) or a text file of paths, one a line. N worker processes
// of plughost (batch_worker.cpp) each load the plug-ins once and take input after input from
// this process, which hands the next one to whichever worker answers first; each input is run
// exactly as the single command runs it, all or nothing on its own, with its outputs under
// OUTDIR. A failing input is reported and the batch goes on. The host is single-threaded, so
// the parallelism is across processes; this process waits on all the workers' pipes at once.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/batch_plan.h"
#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "files/file_names.h"
#include "files/files.h"
#include "host.h"
#include "process/child_process.h"

namespace {
const char* const kBatch = "batch";
// WaitForMultipleObjects waits on at most 64 handles, one per worker.
const long long kMostWorkers = 32;
// A worker that ends while it runs an input is replaced, but not without end.
const int kMostReplacements = 8;
const DWORD kProgressMilliseconds = 200;

std::string CorvaneOutput(const std::string& folder, const std::string& input, const Arguments&) {
  return JoinedPath(folder, FileNameOf(input));
}

std::string DravickOutput(const std::string& folder, const std::string& input, const Arguments&) {
  return JoinedPath(folder, FileStem(input));
}

// One frame (--frame N) keeps the input's name; every frame gets its number after the stem.
std::string QuillanOutput(const std::string& folder, const std::string& input,
                          const Arguments& options) {
  if (std::find(options.begin(), options.end(), "--frame") != options.end())
    return JoinedPath(folder, FileNameOf(input));
  return JoinedPath(folder, FileStem(input) + "_%04d.png");
}

const BatchableCommand kBatchable[] = {
    {"corvane",
     RunCorvaneInput,
     CheckCorvaneArguments,
     {".obj", ".gltf", ".glb"},
     "corvane.dlu",
     CorvaneOutput},
    {"dravick",
     RunDravickInput,
     CheckDravickArguments,
     {".obj", ".gltf", ".glb"},
     "dravick.dlu",
     DravickOutput},
    {"quillan", RunQuillanInput, CheckQuillanArguments, {".png"}, "quillan.flt", QuillanOutput},
};

struct BatchOptions {
  const BatchableCommand* command = nullptr;
  std::string list;
  std::string outputFolder;
  Arguments commandOptions;  // handed to every run after IN and OUT
  long long workers = 0;     // 0: one per core
  BatchShard shard;
  std::string reportPath;
  bool quiet = false;
};

// Empty when the arguments are sound, else what is wrong with them.
std::string ParseOptions(const Arguments& arguments, BatchOptions& options) {
  if (arguments.size() < 3)
    return "needs COMMAND LIST OUTDIR (plughost batch COMMAND LIST OUTDIR [options of COMMAND] "
           "[-j N] [--shard K/N] [--report FILE])";
  options.command = FindBatchableCommand(arguments[0]);
  if (!options.command) return "batch runs " + BatchableCommandNames() + ", not " + arguments[0];
  options.list = arguments[1];
  options.outputFolder = arguments[2];
  for (size_t i = 3; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    bool hasValue = i + 1 < arguments.size();
    if (argument == "-j") {
      if (!hasValue || !ParseInt(arguments[i + 1], 1, kMostWorkers, options.workers))
        return "-j takes a number of worker processes from 1 to " + std::to_string(kMostWorkers);
      i++;
    } else if (argument == "--shard") {
      if (!hasValue || !ParseShard(arguments[i + 1], options.shard))
        return "--shard takes K/N with whole numbers 0 <= K < N";
      i++;
    } else if (argument == "--report") {
      if (!hasValue) return "--report needs a file";
      options.reportPath = arguments[++i];
    } else if (argument == "--json") {
      return "--json names one file for one run; a batch writes --report FILE";
    } else {
      if (IsQuietOption(argument)) options.quiet = true;
      options.commandOptions.push_back(argument);
    }
  }
  return "";
}

// The inputs of LIST, in the batch's order; false with the problem (exit 2).
bool ListInputs(const BatchOptions& options, std::vector<std::string>& inputs,
                std::string& problem) {
  PathKind kind = KindOfPath(options.list);
  if (kind == PathKind::kNone) {
    problem = options.list + ": no such folder or list file";
    return false;
  }
  if (kind == PathKind::kFile) {
    FileContents contents;
    if (ReadWholeFile(options.list, contents, problem) != FileReadResult::kOk) return false;
    inputs = ListFilePaths(std::string(contents.data, contents.size));
    return true;
  }
  std::vector<FolderEntry> entries;
  if (!ListFolder(options.list, entries, problem)) return false;
  std::vector<std::string> names;
  for (const FolderEntry& entry : entries) {
    if (entry.isFolder) continue;
    for (const std::string& extension : options.command->inputExtensions)
      if (HasExtension(entry.name, extension)) names.push_back(entry.name);
  }
  SortNames(names);
  for (const std::string& name : names) inputs.push_back(JoinedPath(options.list, name));
  return true;
}

// One input of the batch and what became of it.
struct BatchInput {
  std::string path;
  Arguments arguments;  // of its run: IN OUT options...
  bool finished = false;
  int exitCode = kExitFailed;
  std::string message;
  std::vector<std::string> outputs;
  double seconds = 0;
};

// A worker process, with the pipe it reads inputs from and the one it answers on.
struct Worker {
  PROCESS_INFORMATION process = {};
  ChildPipe inputs;   // this process writes
  ChildPipe answers;  // this process reads, through `overlapped`
  OVERLAPPED overlapped = {};
  char buffer[4096];
  std::string received;
  long long current = -1;  // the input it runs, or -1
  bool running = false;

  ~Worker() { Close(); }
  void Close() {
    ClosePipe(inputs);
    ClosePipe(answers);
    if (overlapped.hEvent) CloseHandle(overlapped.hEvent);
    overlapped.hEvent = nullptr;
    if (process.hProcess) CloseHandle(process.hProcess);
    if (process.hThread) CloseHandle(process.hThread);
    process = PROCESS_INFORMATION{};
    running = false;
  }
};

std::string ExecutablePath() {
  wchar_t path[MAX_PATH] = L"";
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return Utf8Text(std::wstring(path, length < MAX_PATH ? length : 0));
}

bool StandardErrorIsConsole() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

class Batch {
 public:
  Batch(const BatchOptions& batchOptions, std::vector<BatchInput>& batchInputs)
      : options(batchOptions), inputs(batchInputs) {
    tally.total = inputs.size();
    showProgress = StandardErrorIsConsole();
  }
  // Runs every input; false with the problem when no worker could be started at all.
  void Run();
  const BatchTally& Tally() const { return tally; }

 private:
  bool Start(Worker& worker, std::string& problem);
  bool Read(Worker& worker);
  void HandOut(Worker& worker);
  void Answered(Worker& worker, const std::vector<std::string>& fields);
  void Ended(Worker& worker);
  void Finish(size_t index, int exitCode, const std::string& message,
              const std::vector<std::string>& outputs, double seconds);
  void ShowProgress(bool now);
  void ClearProgress();

  const BatchOptions& options;
  std::vector<BatchInput>& inputs;
  std::vector<std::unique_ptr<Worker>> workers;
  size_t next = 0;  // the next input to hand out
  BatchTally tally;
  int replacements = 0;
  bool showProgress = false;
  DWORD startTick = GetTickCount();
  DWORD progressTick = 0;
  size_t progressWidth = 0;
  std::string current;
};

bool Batch::Start(Worker& worker, std::string& problem) {
  DWORD error = 0;
  if (!CreatePipeToChild(worker.inputs, error) || !CreatePipeFromChild(worker.answers, error)) {
    problem = "no pipe for a worker process: " + SystemReason(error);
    worker.Close();
    return false;
  }
  worker.overlapped.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ChildProcessStart start;
  start.program = ExecutablePath();
  start.commandLine =
      "\"" + start.program + "\" " + kBatchWorkerCommand + " " + options.command->name;
  start.creationFlags = CREATE_NO_WINDOW;
  if (!worker.overlapped.hEvent ||
      !StartChildProcess(
          start, {worker.inputs.child, worker.answers.child, GetStdHandle(STD_ERROR_HANDLE)},
          worker.process, error)) {
    problem = "a worker process cannot be started: " + SystemReason(error);
    worker.Close();
    return false;
  }
  // The worker holds its ends now, so that a read here ends when the worker does.
  CloseHandle(worker.inputs.child);
  worker.inputs.child = nullptr;
  CloseHandle(worker.answers.child);
  worker.answers.child = nullptr;
  worker.running = true;
  worker.received.clear();
  worker.current = -1;
  if (!Read(worker)) {
    Ended(worker);
    return false;
  }
  HandOut(worker);
  return true;
}

// Starts the next read of the worker's answers; false when its pipe has ended.
bool Batch::Read(Worker& worker) {
  ResetEvent(worker.overlapped.hEvent);
  if (ReadFile(worker.answers.ours, worker.buffer, sizeof(worker.buffer), nullptr,
               &worker.overlapped))
    return true;  // done at once; the event is set all the same
  return GetLastError() == ERROR_IO_PENDING;
}

void Batch::HandOut(Worker& worker) {
  if (next >= inputs.size()) {
    // Nothing left: the end of its input tells the worker to end.
    ClosePipe(worker.inputs);
    return;
  }
  size_t index = next++;
  worker.current = (long long)index;
  current = FileNameOf(inputs[index].path);
  std::string line = JoinFields(inputs[index].arguments) + "\n";
  DWORD written = 0;
  if (!WriteFile(worker.inputs.ours, line.data(), (DWORD)line.size(), &written, nullptr) ||
      written != line.size())
    ClosePipe(worker.inputs);  // the worker is gone; its pipe's end says so next
}

void Batch::Answered(Worker& worker, const std::vector<std::string>& fields) {
  if (worker.current < 0 || fields.size() < 4 || fields[0] != "result") return;
  size_t index = (size_t)worker.current;
  worker.current = -1;
  long long exitCode = kExitFailed;
  if (!ParseInt(fields[1], 0, 255, exitCode)) exitCode = kExitFailed;
  std::vector<std::string> outputs(fields.begin() + 4, fields.end());
  Finish(index, (int)exitCode, fields[3], outputs, strtod(fields[2].c_str(), nullptr));
  HandOut(worker);
}

void Batch::Ended(Worker& worker) {
  DWORD code = 0;
  WaitForSingleObject(worker.process.hProcess, 5000);
  GetExitCodeProcess(worker.process.hProcess, &code);
  long long lost = worker.current;
  worker.Close();
  if (lost >= 0)
    Finish(
        (size_t)lost, kExitFailed,
        "the worker process ended while it ran this input (exit code " + std::to_string(code) + ")",
        {}, 0);
  if (next >= inputs.size() || replacements >= kMostReplacements) return;
  replacements++;
  std::string problem;
  Start(worker, problem);
}

void Batch::Finish(size_t index, int exitCode, const std::string& message,
                   const std::vector<std::string>& outputs, double seconds) {
  BatchInput& input = inputs[index];
  input.finished = true;
  input.exitCode = exitCode;
  input.message = message;
  input.outputs = outputs;
  input.seconds = seconds;
  CountResult(tally, exitCode);
  if (exitCode != kExitDone) {
    ClearProgress();
    CommandFailure(options.command->name, exitCode, message);
  }
  ShowProgress(false);
}

void Batch::ShowProgress(bool now) {
  if (!showProgress) return;
  DWORD tick = GetTickCount();
  if (!now && tick - progressTick < kProgressMilliseconds) return;
  progressTick = tick;
  std::string line = ProgressLine(tally, (tick - startTick) / 1000.0, current);
  size_t width = line.size();
  if (line.size() < progressWidth) line += std::string(progressWidth - line.size(), ' ');
  progressWidth = width;
  fprintf(stderr, "\r%s", line.c_str());
  fflush(stderr);
}

void Batch::ClearProgress() {
  if (!showProgress || progressWidth == 0) return;
  fprintf(stderr, "\r%s\r", std::string(progressWidth, ' ').c_str());
  fflush(stderr);
  progressWidth = 0;
}

void Batch::Run() {
  long long count = options.workers;
  if (count == 0) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    count = std::min<long long>(std::max<long long>(1, system.dwNumberOfProcessors), kMostWorkers);
  }
  count = std::min<long long>(count, (long long)inputs.size());
  std::string problem;
  for (long long i = 0; i < count; i++) {
    workers.emplace_back(new Worker);
    if (!Start(*workers.back(), problem)) break;
  }
  ShowProgress(true);
  for (;;) {
    std::vector<HANDLE> events;
    std::vector<Worker*> waiting;
    for (const std::unique_ptr<Worker>& worker : workers) {
      if (!worker->running) continue;
      events.push_back(worker->overlapped.hEvent);
      waiting.push_back(worker.get());
    }
    if (events.empty()) break;
    DWORD signalled =
        WaitForMultipleObjects((DWORD)events.size(), events.data(), FALSE, kProgressMilliseconds);
    if (signalled == WAIT_TIMEOUT) {
      ShowProgress(true);
      continue;
    }
    if (signalled >= WAIT_OBJECT_0 + events.size()) break;
    Worker& worker = *waiting[signalled - WAIT_OBJECT_0];
    DWORD received = 0;
    if (!GetOverlappedResult(worker.answers.ours, &worker.overlapped, &received, FALSE)) {
      Ended(worker);
      continue;
    }
    worker.received.append(worker.buffer, received);
    size_t end;
    while ((end = worker.received.find('\n')) != std::string::npos) {
      std::string line = worker.received.substr(0, end);
      worker.received.erase(0, end + 1);
      Answered(worker, SplitFields(line));
    }
    if (!Read(worker)) Ended(worker);
  }
  // Inputs no worker could take fail with the reason.
  if (problem.empty()) problem = "no worker process was left to run it";
  for (size_t i = 0; i < inputs.size(); i++)
    if (!inputs[i].finished) Finish(i, kExitFailed, problem, {}, 0);
  ClearProgress();
}

// Writes --report: one JSON line per input, in the list's order. 0, or 2 after the message.
int WriteReport(const BatchOptions& options, const std::vector<BatchInput>& inputs) {
  if (options.reportPath.empty()) return kExitDone;
  std::string text;
  for (const BatchInput& input : inputs)
    text += ReportLine(input.path, input.outputs, input.exitCode, input.message, input.seconds);
  std::string problem;
  if (!ReplaceWholeFile(options.reportPath, text, problem))
    return CommandFailure(kBatch, kExitUsage, problem);
  return kExitDone;
}

// The inputs the shard takes, each with the arguments of its run; false with the problem when two
// would write the same output.
bool PlanInputs(const BatchOptions& options, const std::vector<std::string>& listed,
                std::vector<BatchInput>& inputs, std::string& problem) {
  std::set<std::wstring> outputKeys;
  std::vector<std::string> outputOwners;
  for (size_t position : ShardPositions(listed.size(), options.shard)) {
    BatchInput input;
    input.path = listed[position];
    std::string output =
        options.command->output(options.outputFolder, input.path, options.commandOptions);
    if (!outputKeys.insert(PathKey(output)).second) {
      problem = "two inputs would both write " + output + " (one is " + input.path + ")";
      return false;
    }
    input.arguments = {input.path, output};
    input.arguments.insert(input.arguments.end(), options.commandOptions.begin(),
                           options.commandOptions.end());
    inputs.push_back(input);
  }
  return true;
}
}  // namespace

const BatchableCommand* FindBatchableCommand(const std::string& name) {
  for (const BatchableCommand& command : kBatchable)
    if (name == command.name) return &command;
  return nullptr;
}

std::string BatchableCommandNames() { return "corvane, dravick or quillan"; }

int RunBatchCommand(const Arguments& arguments) {
  BatchOptions options;
  std::string problem = ParseOptions(arguments, options);
  if (!problem.empty()) return CommandFailure(kBatch, kExitUsage, problem);
  // One run's arguments stand for all: a wrong option stops the batch before it starts.
  Arguments sample = {"IN" + options.command->inputExtensions[0],
                      options.command->output(options.outputFolder, "IN", options.commandOptions)};
  sample.insert(sample.end(), options.commandOptions.begin(), options.commandOptions.end());
  problem = options.command->check(sample);
  if (problem.empty())
    problem = CheckCommandPaths({{options.list}, {options.outputFolder}, options.reportPath});
  if (!problem.empty()) return CommandFailure(kBatch, kExitUsage, problem);

  std::vector<std::string> listed;
  if (!ListInputs(options, listed, problem)) return CommandFailure(kBatch, kExitUsage, problem);
  std::vector<BatchInput> inputs;
  if (!PlanInputs(options, listed, inputs, problem))
    return CommandFailure(kBatch, kExitUsage, problem);

  // Loading the command's plug-in here checks it once, and fills the check cache for the workers.
  {
    PluginLoader plugins;
    plugins.LoadFromFolder(DefaultPluginFolder(), options.command->pluginFile);
    if (!plugins.Find(options.command->name))
      return CommandFailure(kBatch, kExitFailed,
                            PluginNotLoaded(plugins, options.command->pluginFile));
  }
  std::vector<std::string> madeFolders;
  if (!inputs.empty() && !MakeFolders(options.outputFolder, madeFolders, problem))
    return CommandFailure(kBatch, kExitUsage, problem);

  Batch batch(options, inputs);
  batch.Run();
  if (batch.Tally().done == 0)
    for (auto folder = madeFolders.rbegin(); folder != madeFolders.rend(); ++folder)
      RemoveEmptyFolder(*folder);
  int reported = WriteReport(options, inputs);
  if (!options.quiet) printf("%s\n", SummaryLine(batch.Tally(), options.reportPath).c_str());
  if (reported != kExitDone) return reported;
  return batch.Tally().failed == 0 ? kExitDone : kExitFailed;
}
