// plughost scene SUBCOMMAND SCENE ...: makes, changes and shows scene files. Every sub-command
// loads the plug-ins first, so that the scene's plug-in objects can be made and kept. A new
// sub-command is one row of kSubcommands; --help on it prints that row's usage.
#include <cstdio>
#include <string>

#include "cli/command_rules.h"
#include "cli/commands.h"
#include "cli/scene/scene_commands.h"

namespace {
// One row ties a sub-command's name to its handler and its help text; RunSceneCommand searches the
// rows and PrintSceneUsage lists them.
struct SceneSubcommand {
  const char* name;
  // Gets the arguments without the sub-command's own name; its result becomes the exit code
  // unchanged.
  int (*run)(const Arguments&);
  // Starts with the sub-command's name and has no newline at its end, because both printers put
  // "plughost scene " before it and end the line themselves.
  const char* usage;
};

// Row order is the order of the usage list. The lookup stops at the first equal name, so a second
// row with the same name would never run.
const SceneSubcommand kSubcommands[] = {
    {"add-dummy", RunSceneAddDummy,
     "add-dummy SCENE [--at X,Y,Z] [--size S] [--sphere] [--color R,G,B] [--no-box] "
     "[--no-tripod] [--axis L] [--name NAME]"},
    {"create-dummy", RunSceneCreateDummy,
     "create-dummy SCENE --drag X0,Y0 X1,Y1 [--drag X0,Y0 X1,Y1]... [--view V] [--size WxH] "
     "[--zoom Z] [--sphere] [--pick-color R,G,B] [--no-box] [--no-tripod] [--axis L] "
     "[--grid-snap] [--abort]"},
    {"dump", RunSceneDump, "dump SCENE [--json FILE]"},
    {"copy", RunSceneCopy, "copy SCENE NAME [--name NEWNAME]"},
    {"import", RunSceneImport, "import SCENE MESH.obj|IN.gltf|IN.glb [--name NAME] [--up y|z]"},
    {"export", RunSceneExport, "export SCENE OUT.gltf|OUT.glb [--helpers empties|lines]"},
    {"render", RunSceneRender,
     "render SCENE OUT.png [--view top|front|left|persp|all] [--size WxH] [--fit | --zoom Z] "
     "[--select NAME]... [--freeze NAME]...  (--fit, the default, frames every node, or those "
     "named by --select; --zoom Z is world units per pixel, so a smaller Z magnifies)"},
    {"pick", RunScenePick,
     "pick SCENE X Y [--view V] [--size WxH] [--zoom Z] [--rect X2,Y2] [--circle R] "
     "[--crossing]"},
    {"snap", RunSceneSnap,
     "snap SCENE X Y [--view V] [--size WxH] [--zoom Z] [--strength PX] [--in-plane]"},
    {"bounds", RunSceneBounds, "bounds SCENE NAME [--zoom-ext] [--view V] [--size WxH] [--zoom Z]"},
};

void PrintUsage(FILE* stream) {
  fprintf(stream, "usage:\n");
  PrintSceneUsage(stream);
}
}  // namespace

// Prints no heading, so the caller supplies one, as PrintUsage does.
void PrintSceneUsage(FILE* stream) {
  for (const SceneSubcommand& subcommand : kSubcommands)
    fprintf(stream, "  plughost scene %s\n", subcommand.usage);
}

int RunSceneCommand(const Arguments& arguments) {
  // Must come before the first read of arguments[0], which an empty list does not have.
  if (arguments.empty()) {
    PrintUsage(stderr);
    return UsageError("scene: give a sub-command");
  }
  // Help that was asked for goes to stdout and succeeds; the same text after a mistake goes to
  // stderr.
  if (IsHelpRequest(arguments[0])) {
    PrintUsage(stdout);
    return kExitDone;
  }
  // For "copy a.scn Dummy01" the handler sees only "a.scn" and "Dummy01", so its positional counts
  // leave out the name.
  Arguments rest(arguments.begin() + 1, arguments.end());
  for (const SceneSubcommand& subcommand : kSubcommands) {
    if (arguments[0] != subcommand.name) continue;
    // Tested before the handler runs, so a help request opens no scene and loads no plug-ins.
    if (AsksForHelp(rest)) {
      printf("usage: plughost scene %s\n", subcommand.usage);
      return kExitDone;
    }
    return subcommand.run(rest);
  }
  PrintUsage(stderr);
  return UsageError("scene: unknown sub-command " + arguments[0]);
}
