// Runs another program of the build (plughost.exe) as a user would from a command prompt.
#pragma once

#include <string>

// A control id (or any number) as it stands in a recorded call or a command's output, so that a
// test names the id by its resource.h name.
inline std::string IdText(int id) { return std::to_string(id); }

// A path or argument in double quotes, as it stands on a command line.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

struct ProgramRun {
  int exitCode = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// Runs `commandLine` (UTF-8, handed on as the wide command line) in the test program's folder and
// waits for it. exitCode is -1 when the program could not be started. Output and errors come
// with their line ends as "\n".
ProgramRun RunProgram(const std::string& commandLine);
