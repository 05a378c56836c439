// The commands of plughost.exe. Each takes the arguments after its name and returns the
// program's exit code: 0 success, 1 the operation failed or refused something, 2 bad usage or
// unreadable input (with a one-line message on stderr).
#pragma once

#include <string>
#include <vector>

typedef std::vector<std::string> Arguments;

int RunListCommand(const Arguments& arguments);
int RunCorvaneCommand(const Arguments& arguments);
int RunDravickCommand(const Arguments& arguments);
int RunQuillanCommand(const Arguments& arguments);
int RunDemoCommand(const Arguments& arguments);

// Prints "plughost: message" on stderr and returns 2.
int UsageError(const std::string& message);
