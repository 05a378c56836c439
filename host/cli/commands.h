// The commands of plughost.exe. Each takes the arguments after its name and returns the
// program's exit code: 0 success, 1 the operation failed or refused something, 2 bad usage or
// unreadable input (with a one-line message on stderr).
#pragma once

#include <string>
#include <vector>

typedef std::vector<std::string> Arguments;

struct LoadedPlugin;
struct RefusedPlugin;

int RunListCommand(const Arguments& arguments);
extern const char kListUsage[];  // "list [--plugins DIR]"
int RunCorvaneCommand(const Arguments& arguments);
int RunDravickCommand(const Arguments& arguments);
int RunQuillanCommand(const Arguments& arguments);
int RunBrisvelCommand(const Arguments& arguments);
int RunDemoCommand(const Arguments& arguments);
int RunGuiCommand(const Arguments& arguments);
extern const char kGuiUsage[];  // "gui [SCENE | MESH.obj]"
// plughost scene SUBCOMMAND ...: the scene-file commands (scene_command.cpp).
int RunSceneCommand(const Arguments& arguments);

// The line `list` prints for a library, and for a refused one.
std::string DescribePlugin(const LoadedPlugin& plugin);
std::string DescribeRefusal(const RefusedPlugin& refused);

// Prints "plughost: message" on stderr and returns 2.
int UsageError(const std::string& message);
// "--help" or "-h".
bool IsHelpRequest(const std::string& argument);
