/*
 * Turns a command's problems into one-line messages and exit codes, and finds path clashes before
 * files are touched. The path checks return the first problem as text, with "" meaning none, and
 * print nothing; the caller hands that text to CommandFailure, which prints or keeps it. That
 * choice hangs on one pointer shared by the whole process, so KeepFailures affects every later
 * failure until it is called again.
 */
#include "cli/command_rules.h"

#include <cstdio>

#include "files/file_names.h"
#include "loader/plugin_loader.h"

namespace {
// Not owned: the caller's vector must outlive its use here, until KeepFailures(nullptr).
std::vector<std::string>* keptFailures = nullptr;
}  // namespace

int CommandFailure(const std::string& command, int exitCode, const std::string& problem) {
  const std::string line = "plughost: " + command + ": " + problem;
  if (keptFailures)
    keptFailures->push_back(line);
  else
    fprintf(stderr, "%s\n", line.c_str());
  return exitCode;
}

void KeepFailures(std::vector<std::string>* lines) { keptFailures = lines; }

std::string JsonNamesAnotherFile(const std::string& json, const std::vector<std::string>& paths,
                                 const char* role) {
  for (const std::string& path : paths)
    if (SamePath(json, path)) return std::string("--json names the ") + role + " " + path;
  return "";
}

std::string OutputNamesAnInput(const std::string& output, const std::vector<std::string>& inputs) {
  for (const std::string& input : inputs)
    if (SamePath(output, input)) return "the output " + output + " is the input " + input;
  return "";
}

std::string CheckCommandPaths(const CommandPaths& paths) {
  for (const std::vector<std::string>* group : {&paths.inputs, &paths.outputs})
    for (const std::string& path : *group) {
      std::string device = ReservedDeviceProblem(path);
      if (!device.empty()) return device;
    }
  // Writing over a file that is still to be read loses it, whichever name it was given by.
  for (const std::string& output : paths.outputs) {
    std::string problem = OutputNamesAnInput(output, paths.inputs);
    if (!problem.empty()) return problem;
  }
  // With no --json file the checks end here, so an empty name is never compared with real paths.
  if (paths.json.empty()) return "";
  // The loop above covers only inputs and outputs, so the --json path needs its own device check.
  std::string device = ReservedDeviceProblem(paths.json);
  if (!device.empty()) return device;
  std::string problem = JsonNamesAnotherFile(paths.json, paths.inputs, "input");
  return problem.empty() ? JsonNamesAnotherFile(paths.json, paths.outputs, "output") : problem;
}

std::string CheckEditPaths(const std::string& edited, const CommandPaths& others) {
  std::string problem = ReservedDeviceProblem(edited);
  if (problem.empty()) problem = OutputNamesAnInput(edited, others.inputs);
  // Here the edited file plays the input: with edited "a.scene" and an output "a.scene", the
  // answer is "the output a.scene is the input a.scene". An earlier problem is kept, not
  // overwritten.
  for (const std::string& output : others.outputs)
    if (problem.empty()) problem = OutputNamesAnInput(output, {edited});
  if (problem.empty() && !others.json.empty())
    problem = JsonNamesAnotherFile(others.json, {edited}, "input");
  return problem.empty() ? CheckCommandPaths(others) : problem;
}

int CommitOutputs(const std::string& command, StagedOutputs& outputs) {
  std::string problem;
  if (outputs.Commit(problem)) return kExitDone;
  return CommandFailure(command, kExitUsage, problem);
}

std::string PluginNotLoaded(const PluginLoader& plugins, const std::string& fileName) {
  // The name must match exactly, extension and letter case included.
  for (const RefusedPlugin& refused : plugins.Refused())
    if (refused.fileName == fileName) return fileName + " was refused: " + refused.problem;
  return fileName + " is not in the plug-in folder";
}

bool IsHelpRequest(const std::string& argument) { return argument == "--help" || argument == "-h"; }

bool AsksForHelp(const Arguments& arguments) {
  // Position doesn't matter: in "--json --help" the second word still counts as a help request,
  // not as a file name.
  for (const std::string& argument : arguments)
    if (IsHelpRequest(argument)) return true;
  return false;
}
