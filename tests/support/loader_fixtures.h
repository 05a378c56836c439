// The small libraries of tests/fixtures that the loader must accept or refuse, and what it said.
#pragma once

#include <string>

#include "host.h"

// The build's folder of fixture libraries called `name` ("mixed", "refusals", ...).
inline std::string FixtureFolder(const char* name) {
  return ExecutableFolder() + "\\fixtures\\" + name;
}

// Why the loader refused the library of this file name, or "(not refused)".
inline std::string ReasonFor(const PluginLoader& loader, const std::string& fileName) {
  for (const RefusedPlugin& refused : loader.Refused())
    if (refused.fileName == fileName) return refused.problem;
  return "(not refused)";
}
