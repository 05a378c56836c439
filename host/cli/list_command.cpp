// plughost list: what every library of a plug-in folder answers, and the refusals.
#include <cstdio>
#include <string>

#include "commands.h"
#include "host.h"

namespace {
std::string TextOrNone(const char* text) { return text ? text : "(none)"; }
}  // namespace

std::string DescribePlugin(const LoadedPlugin& plugin) {
  ClassDesc* desc = plugin.classDesc;
  // ClassName and Category may share the library's one string buffer: copy each at once.
  std::string description = TextOrNone(plugin.LibDescription());
  std::string className = TextOrNone(desc->ClassName());
  std::string category = TextOrNone(desc->Category());
  Class_ID id = desc->ClassID();
  char line[1024];
  snprintf(line, sizeof(line),
           "%s  kind=%s  description=\"%s\"  class=\"%s\"  category=\"%s\"  superclass=0x%04lX  "
           "classid=0x%08lX,0x%08lX  version=0x%08lX",
           plugin.fileName.c_str(), PluginKindName(plugin.kind), description.c_str(),
           className.c_str(), category.c_str(), desc->SuperClassID(), id.PartA(), id.PartB(),
           plugin.LibVersion());
  return line;
}

std::string DescribeRefusal(const RefusedPlugin& refused) {
  return "refused " + refused.fileName + ": " + refused.reason;
}

int RunListCommand(const Arguments& arguments) {
  std::string folder = DefaultPluginFolder();
  for (size_t i = 0; i < arguments.size(); i++) {
    if (arguments[i] == "--plugins" && i + 1 < arguments.size()) {
      folder = arguments[++i];
      continue;
    }
    return UsageError("list: unexpected argument " + arguments[i]);
  }
  Host host;
  bool allLoaded = host.LoadPlugins(folder);
  for (const LoadedPlugin& plugin : host.plugins.Loaded()) printf("%s\n", DescribePlugin(plugin).c_str());
  for (const RefusedPlugin& refused : host.plugins.Refused())
    printf("%s\n", DescribeRefusal(refused).c_str());
  return allLoaded ? 0 : 1;
}
