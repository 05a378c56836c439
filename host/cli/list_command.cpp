// plughost list: what every library of a plug-in folder answers, and the refusals.
#include <cstdio>
#include <string>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/commands.h"
#include "files/file_names.h"
#include "host.h"
#include "loader/plugin_library_check.h"

namespace {
// A null text gives "(none)" inside the quotes, so the field is still there in the line.
std::string QuotedOrNone(const char* text) {
  return "\"" + (text ? EscapedText(text) : std::string("(none)")) + "\"";
}

// Why a folder cannot be listed, or "" when it can.
std::string FolderProblem(const std::string& folder) {
  std::string device = ReservedDeviceProblem(folder);
  // Cuts the folder name and the two characters after it, because RunListCommand puts the name in
  // front again. For NUL the text is kept from index 5 on. A message shorter than the cut would
  // make substr throw.
  if (!device.empty()) return device.substr(folder.size() + 2);
  DWORD attributes = GetFileAttributesW(WidePath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    DWORD error = GetLastError();
    // Windows tells a missing last part of the path from a missing parent folder; for the user
    // both are the same answer.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return "no such folder";
    return "cannot be read: " + SystemReason(error);
  }
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return "not a folder";
  return "";
}
}  // namespace

// Needs a plug-in whose classDesc is set, as it is used without a check; refused libraries go
// through DescribeRefusal instead.
std::string DescribePlugin(const LoadedPlugin& plugin) {
  ClassDesc* desc = plugin.classDesc;
  // ClassName and Category may share the library's one string buffer: copy each at once.
  std::string description = QuotedOrNone(plugin.LibDescription());
  std::string className = QuotedOrNone(desc->ClassName());
  std::string category = QuotedOrNone(desc->Category());
  Class_ID id = desc->ClassID();
  return EscapedText(plugin.fileName) + "  kind=" + PluginKindName(plugin.kind) +
         "  description=" + description + "  class=" + className + "  category=" + category +
         "  superclass=" + PluginNumberText(desc->SuperClassID(), 4) +
         "  classid=" + PluginNumberText(id.PartA(), 8) + "," + PluginNumberText(id.PartB(), 8) +
         "  version=" + PluginNumberText(plugin.LibVersion(), 8);
}

std::string DescribeRefusal(const RefusedPlugin& refused) {
  return "refused " + EscapedText(refused.fileName) + ": " + EscapedText(refused.problem);
}

int RunListCommand(const Arguments& arguments) {
  std::string folder = DefaultPluginFolder();
  for (size_t i = 0; i < arguments.size(); i++) {
    if (arguments[i] == "--plugins") {
      if (i + 1 >= arguments.size()) return UsageError("list: --plugins needs a folder");
      // Steps over the value so that the loop does not take it for an argument: with "--plugins
      // D", i goes from 0 to 1 here and the loop ends at 2. When the option is repeated, the last
      // folder counts.
      folder = arguments[++i];
      continue;
    }
    return UsageError("list: unexpected argument " + arguments[i]);
  }
  // Checked before the host exists, so a bad folder ends as a usage error and no plug-in is
  // loaded.
  std::string problem = FolderProblem(folder);
  if (!problem.empty()) return UsageError("list: " + folder + ": " + problem);

  Host host;
  // A refusal does not end the listing: the loaded libraries are printed first, then the refused
  // ones, both on standard output.
  bool allLoaded = host.LoadPlugins(folder);
  for (const LoadedPlugin& plugin : host.plugins.Loaded())
    printf("%s\n", DescribePlugin(plugin).c_str());
  for (const RefusedPlugin& refused : host.plugins.Refused())
    printf("%s\n", DescribeRefusal(refused).c_str());
  if (allLoaded) return kExitDone;
  // The total is refused plus loaded: 2 refused and 7 loaded give "2 of 9 libraries refused". It
  // goes to standard error, which keeps the listing itself free of it.
  fprintf(stderr, "plughost: list: %u of %u libraries refused\n",
          (unsigned)host.plugins.Refused().size(),
          (unsigned)(host.plugins.Refused().size() + host.plugins.Loaded().size()));
  return kExitFailed;
}
