// plughost: the stand-in host on the command line. It loads the real plug-ins and drives them.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "cli/command_rules.h"
#include "cli/commands.h"
#include "files/file_names.h"
#include "loader/plugin_check_process.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
  bool hasSubcommands;  // it answers --help itself, for each of its sub-commands
};

// Every command, with its usage as --help prints it.
const Command kCommands[] = {
    {"list", RunListCommand, "list [--plugins DIR]", false},
    {"corvane", RunCorvaneCommand, "corvane IN.obj OUT.obj [--range LO HI] [--json FILE]", false},
    {"dravick", RunDravickCommand, "dravick IN.obj OUTDIR [--keep] [--json FILE]", false},
    {"quillan", RunQuillanCommand,
     "quillan IN.png OUT --frames C [--frame N] [--start R,G,B] [--end R,G,B] [--mask MASK.png] "
     "[--block HEX]",
     false},
    {"brisvel", RunBrisvelCommand,
     "brisvel PRESS... [--panel L,T,R,B] [--editor TITLE]... [--no-listener] [--json FILE] "
     "[--screenshot FILE.png]",
     false},
    {"scene", RunSceneCommand, nullptr, true},  // the usage of each sub-command
    {"demo", RunDemoCommand, "demo OUTDIR", false},
    {"gui", RunGuiCommand, kGuiUsage, false},
};

void PrintUsage(FILE* stream) {
  fprintf(stream, "usage:\n");
  for (const Command& command : kCommands) {
    if (command.usage)
      fprintf(stream, "  plughost %s\n", command.usage);
    else
      PrintSceneUsage(stream);
  }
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
    PrintUsage(stderr);
    return kExitUsage;
  }
  if (IsHelpRequest(all[0])) {
    PrintUsage(stdout);
    return kExitDone;
  }
  // The loader's check of one plug-in library in a process of its own; not for users, so it is
  // not in the usage.
  if (all[0] == kPluginCheckCommand && all.size() == 2) return RunPluginCheckProcess(all[1]);
  Arguments arguments(all.begin() + 1, all.end());
  for (const Command& command : kCommands) {
    if (all[0] != command.name) continue;
    if (!command.hasSubcommands && AsksForHelp(arguments)) {
      printf("usage: plughost %s\n", command.usage);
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
  PrintUsage(stderr);
  return UsageError("unknown command " + all[0]);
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
