// plughost gui [SCENE | MESH.obj]: the stand-in host as a desktop application
// (host_application.h), with the build's plug-ins loaded and the file given opened: a scene
// file, or a mesh imported into a new scene. Exit 0 when the user quits; 2 for bad usage. A file
// that does not read is named on standard error and in a message box, and the application starts
// with a new scene.
#include <cstdio>
#include <string>

#include "app/host_application.h"
#include "cli/commands.h"

const char kGuiUsage[] = "gui [SCENE | MESH.obj]";

int RunGuiCommand(const Arguments& arguments) {
  std::string path;
  // --help is plughost's, from the command table.
  for (const std::string& argument : arguments) {
    if (argument.size() > 1 && argument[0] == '-')
      return UsageError("gui: unknown option " + argument);
    if (!path.empty())
      return UsageError(std::string("gui: one file at most (plughost ") + kGuiUsage + ")");
    path = argument;
  }

  Host host;
  host.LoadPlugins();
  for (const RefusedPlugin& refused : host.plugins.Refused())
    fprintf(stderr, "plughost: gui: %s\n", DescribeRefusal(refused).c_str());
  HostApplication application(host);
  std::string problem;
  application.Show();
  // As File > Open does: the message box names the file and what is wrong, and the application
  // goes on with a new scene.
  if (!path.empty() && !application.OpenStartFile(path, problem)) {
    fprintf(stderr, "plughost: gui: %s\n", problem.c_str());
    application.ShowProblem(problem);
  }
  return application.Run();
}
