// What every command of plughost follows, in one place.
//
// Exit codes: 0 done; 1 the operation refused or failed; 2 bad usage, unreadable input, or an
// output that cannot be written. Every failure prints one line on standard error, "plughost:
// COMMAND: message", saying why (with the path and the system's reason for a file); results go
// to standard output. --help or -h among a command's arguments prints that command's usage to
// standard output and exits 0 (the command tables in plughost_main.cpp and scene_command.cpp).
//
// Files: a command names every path it takes in CommandPaths and has them checked before it
// starts (CheckCommandPaths); it writes its outputs through StagedOutputs and moves them into
// place with CommitOutputs once everything succeeded, so that a failure leaves no new file and
// no old one changed. A command whose operation fails writes nothing.
#pragma once

#include <string>
#include <vector>

#include "cli/commands.h"
#include "files/staged_outputs.h"

const int kExitDone = 0;
const int kExitFailed = 1;  // the operation refused or failed
const int kExitUsage = 2;   // bad usage, unreadable input, an output that cannot be written

// "plughost: COMMAND: message" on standard error; returns exitCode.
int CommandFailure(const std::string& command, int exitCode, const std::string& problem);
// While a command runs other commands as steps of its own (demo), their failure lines go into
// `lines` in place of standard error, so that it can say what went wrong in its own terms;
// null sends them to standard error again.
void KeepFailures(std::vector<std::string>* lines);

// The paths of one run of a command.
struct CommandPaths {
  std::vector<std::string> inputs;   // files read
  std::vector<std::string> outputs;  // files and folders written
  std::string json;                  // --json FILE; "" for none
};
// "" when the paths may be used, else why not: a reserved device name anywhere in a path
// ("nul", "con.obj", "lpt1\x.obj"), an output that is one of the inputs (OutputNamesAnInput),
// or a --json file that names an input or an output.
std::string CheckCommandPaths(const CommandPaths& paths);
// The same for a command that reads `edited` (a scene) and writes it back in place, beside the
// other files it takes: `edited` may be no other input or output.
std::string CheckEditPaths(const std::string& edited, const CommandPaths& others);
// "the output OUT is the input IN" when `output` names one of `inputs` as the system compares
// files (SamePath: one file under two names, or one full path in any case), else "".
std::string OutputNamesAnInput(const std::string& output, const std::vector<std::string>& inputs);
// "--json names the input PATH" when `json` is one of `paths`, else "".
std::string JsonNamesAnotherFile(const std::string& json, const std::vector<std::string>& paths,
                                 const char* role);

// Moves the staged outputs into place: 0, or 2 after "plughost: COMMAND: cannot write PATH:
// REASON" (and then nothing has changed).
int CommitOutputs(const std::string& command, StagedOutputs& outputs);

class PluginLoader;
// Why the plug-in `fileName` ("corvane.dlu") is not among the loaded ones: the loader's reason
// when it refused the library, else that the folder does not hold it. For an exit 1.
std::string PluginNotLoaded(const PluginLoader& plugins, const std::string& fileName);

// "--help" or "-h".
bool IsHelpRequest(const std::string& argument);
// True when any argument asks for help.
bool AsksForHelp(const Arguments& arguments);
