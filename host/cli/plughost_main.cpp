// plughost: the stand-in host on the command line. It loads the real plug-ins and drives them.
#include <cstdio>
#include <cstring>
#include <new>

#include "commands.h"

namespace {
struct Command {
  const char* name;
  int (*run)(const Arguments&);
  const char* usage;
};

const Command kCommands[] = {
    {"list", RunListCommand, "list [--plugins DIR]"},
    {"corvane", RunCorvaneCommand, "corvane IN.obj OUT.obj [--range LO HI] [--json FILE]"},
    {"dravick", RunDravickCommand, "dravick IN.obj OUTDIR [--keep] [--json FILE]"},
    {"quillan", RunQuillanCommand,
     "quillan IN.png OUT --frames C [--frame N] [--start R,G,B] [--end R,G,B] [--mask MASK.png] "
     "[--block HEX]"},
    {"demo", RunDemoCommand, "demo OUTDIR"},
};

void PrintUsage() {
  fprintf(stderr, "usage:\n");
  for (const Command& command : kCommands) fprintf(stderr, "  plughost %s\n", command.usage);
}
}  // namespace

int UsageError(const std::string& message) {
  fprintf(stderr, "plughost: %s\n", message.c_str());
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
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
  PrintUsage();
  return UsageError(std::string("unknown command ") + argv[1]);
}
