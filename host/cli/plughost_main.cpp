// plughost: the stand-in host on the command line. It loads the real plug-ins and drives them.
#include <cstdio>
#include <cstring>
#include <new>

#include "commands.h"
#include "plugin_probe.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
};

const Command kCommands[] = {
    {"list", RunListCommand, kListUsage},
    {"corvane", RunCorvaneCommand, "corvane IN.obj OUT.obj [--range LO HI] [--json FILE]"},
    {"dravick", RunDravickCommand, "dravick IN.obj OUTDIR [--keep] [--json FILE]"},
    {"quillan", RunQuillanCommand,
     "quillan IN.png OUT --frames C [--frame N] [--start R,G,B] [--end R,G,B] [--mask MASK.png] "
     "[--block HEX]"},
    {"brisvel", RunBrisvelCommand,
     "brisvel PRESS... [--panel L,T,R,B] [--editor TITLE]... [--no-listener] [--json FILE] "
     "[--screenshot FILE.png]"},
    {"scene", RunSceneCommand,
     "scene SUBCOMMAND SCENE ... (plughost scene prints the sub-commands and their usage)"},
    {"demo", RunDemoCommand, "demo OUTDIR"},
    {"gui", RunGuiCommand, kGuiUsage},
};

void PrintUsage(FILE* stream) {
  fprintf(stream, "usage:\n");
  for (const Command& command : kCommands) fprintf(stream, "  plughost %s\n", command.usage);
}
}  // namespace

bool IsHelpRequest(const std::string& argument) { return argument == "--help" || argument == "-h"; }

int UsageError(const std::string& message) {
  fprintf(stderr, "plughost: %s\n", message.c_str());
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  if (IsHelpRequest(argv[1])) {
    PrintUsage(stdout);
    return 0;
  }
  // The loader's check of one plug-in library in a process of its own; not for users, so it is
  // not in the usage.
  if (strcmp(argv[1], kPluginCheckCommand) == 0 && argc == 3) return RunPluginProbe(argv[2]);
  Arguments arguments(argv + 2, argv + argc);
  for (const Command& command : kCommands) {
    if (strcmp(argv[1], command.name) != 0) continue;
    // The commands answer a file too large for memory themselves; this catches what memory
    // runs out on besides, so that no exception ends the program.
    try {
      return command.run(arguments);
    } catch (const std::bad_alloc&) {
      return UsageError(std::string(command.name) + ": out of memory");
    }
  }
  PrintUsage(stderr);
  return UsageError(std::string("unknown command ") + argv[1]);
}
