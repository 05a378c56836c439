// The commands of plughost.exe. Each takes the arguments after its name (UTF-8, as read from the
// wide command line) and returns the program's exit code, following command_rules.h: 0 done, 1
// the operation refused or failed, 2 bad usage, unreadable input or an output that cannot be
// written, with one line on stderr saying why.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

typedef std::vector<std::string> Arguments;

struct LoadedPlugin;
struct RefusedPlugin;
struct CommandOutcome;
class PluginFolder;

int RunListCommand(const Arguments& arguments);
int RunCorvaneCommand(const Arguments& arguments);
int RunDravickCommand(const Arguments& arguments);
int RunQuillanCommand(const Arguments& arguments);
int RunBrisvelCommand(const Arguments& arguments);
// The runs of one input of the commands a batch takes (input_command.h).
CommandOutcome RunCorvaneInput(const Arguments& arguments, PluginFolder& plugins);
CommandOutcome RunDravickInput(const Arguments& arguments, PluginFolder& plugins);
CommandOutcome RunQuillanInput(const Arguments& arguments, PluginFolder& plugins);
// "" when the arguments of one run are sound, else the problem that run would report.
std::string CheckCorvaneArguments(const Arguments& arguments);
std::string CheckDravickArguments(const Arguments& arguments);
std::string CheckQuillanArguments(const Arguments& arguments);
// plughost batch COMMAND LIST OUTDIR ... (batch_command.cpp), and the hidden worker process it
// starts, "plughost batch-worker COMMAND" (batch_worker.cpp).
int RunBatchCommand(const Arguments& arguments);
int RunBatchWorker(const Arguments& arguments);
extern const char kBatchWorkerCommand[];  // "batch-worker"
int RunDemoCommand(const Arguments& arguments);
int RunGuiCommand(const Arguments& arguments);
extern const char kGuiUsage[];  // "gui [SCENE | MESH.obj]"
// plughost scene SUBCOMMAND ...: the scene-file commands (scene_command.cpp).
int RunSceneCommand(const Arguments& arguments);
// One line "  plughost scene USAGE" per sub-command.
void PrintSceneUsage(FILE* stream);

// The line `list` prints for a library, and for a refused one.
std::string DescribePlugin(const LoadedPlugin& plugin);
std::string DescribeRefusal(const RefusedPlugin& refused);

// Prints "plughost: message" on stderr and returns 2.
int UsageError(const std::string& problem);
