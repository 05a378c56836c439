// plughost: the stand-in host on the command line. It loads the real plug-ins and drives them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "cli/command_help.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "files/file_names.h"
#include "loader/plugin_check_process.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  bool hasSubcommands;  // it answers --help itself, for each of its sub-commands
};

// Every command, in the order plughost --help lists them; what each does, its usage and its
// help are its section of the manual (command_help.h).
const Command kCommands[] = {
    {"list", RunListCommand, false},       {"corvane", RunCorvaneCommand, false},
    {"dravick", RunDravickCommand, false}, {"quillan", RunQuillanCommand, false},
    {"brisvel", RunBrisvelCommand, false}, {"batch", RunBatchCommand, false},
    {"scene", RunSceneCommand, true},      {"demo", RunDemoCommand, false},
    {"gui", RunGuiCommand, false},
};

const CommandHelp* HelpOf(const std::vector<CommandHelp>& manual, const std::string& name) {
  for (const CommandHelp& help : manual)
    if (help.name == name) return &help;
  return nullptr;
}

// One line per command on what it does.
void PrintCommandList(FILE* stream) {
  std::vector<CommandHelp> manual = ManualCommandHelp(CarriedManual());
  fprintf(stream,
          "usage: plughost COMMAND ...; plughost COMMAND --help explains one, plughost --version "
          "gives the version\n\ncommands:\n");
  for (const Command& command : kCommands) {
    const CommandHelp* help = HelpOf(manual, command.name);
    fprintf(stream, "  %-9s %s\n", command.name, help ? help->summary.c_str() : "");
  }
}

void PrintCommandHelp(const std::string& name) {
  std::vector<CommandHelp> manual = ManualCommandHelp(CarriedManual());
  const CommandHelp* help = HelpOf(manual, name);
  printf("%s", help ? help->text.c_str() : ("plughost " + name + "\n").c_str());
}

std::string UnknownCommand(const std::string& name) {
  std::vector<std::string> names;
  for (const Command& command : kCommands) names.push_back(command.name);
  std::string nearest = NearestName(name, names);
  if (nearest.empty()) return "unknown command '" + name + "'; plughost --help lists the commands";
  return "unknown command '" + name + "'; did you mean '" + nearest + "'?";
}

// A console shows the UTF-8 of names and messages as text while the program runs; pipes and
// files get the bytes as they are.
UINT consoleCodePage = 0;
void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }
void ShowUtf8OnTheConsole() {
  DWORD mode = 0;
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
      !GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode))
    return;
  consoleCodePage = GetConsoleOutputCP();
  if (consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) atexit(RestoreConsoleCodePage);
}

int Run(const Arguments& all) {
  if (all.empty()) {
    PrintCommandList(stderr);
    return kExitUsage;
  }
  if (IsHelpRequest(all[0])) {
    PrintCommandList(stdout);
    return kExitDone;
  }
  if (all[0] == "--version") {
    printf("plughost %s\n", VORNAK_VERSION);
    return kExitDone;
  }
  // The loader's check of one plug-in library in a process of its own; not for users, so it is
  // not in the usage.
  if (all[0] == kPluginCheckCommand && all.size() == 2) return RunPluginCheckProcess(all[1]);
  Arguments arguments(all.begin() + 1, all.end());
  // A worker process of batch; not for users either.
  if (all[0] == kBatchWorkerCommand) return RunBatchWorker(arguments);
  for (const Command& command : kCommands) {
    if (all[0] != command.name) continue;
    if (!command.hasSubcommands && AsksForHelp(arguments)) {
      PrintCommandHelp(command.name);
      return kExitDone;
    }
    // The commands answer a file too large for memory themselves; this catches what memory
    // runs out on besides, so that no exception ends the program.
    try {
      return command.run(arguments);
    } catch (const std::bad_alloc&) {
      return CommandFailure(command.name, kExitUsage, "out of memory");
    }
  }
  return UsageError(UnknownCommand(all[0]));
}
}  // namespace

int UsageError(const std::string& problem) {
  fprintf(stderr, "plughost: %s\n", problem.c_str());
  return kExitUsage;
}

// The arguments come from the wide command line, so that a name outside the ANSI code page
// arrives whole; inside, every text is UTF-8.
int wmain(int argc, wchar_t** argv) {
  ShowUtf8OnTheConsole();
  Arguments arguments;
  for (int i = 1; i < argc; i++) arguments.push_back(Utf8Text(argv[i]));
  return Run(arguments);
}
