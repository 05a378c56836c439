// The help of plughost, read from its manual, docs/plughost.md, which the program carries as a
// resource: each command is a section "### plughost NAME" there, whose first line says what the
// command does and whose text is what `plughost NAME --help` prints. The manual is the one home
// of every help text.
#pragma once

#include <string>
#include <vector>

struct CommandHelp {
  std::string name;     // "corvane", "scene"
  std::string summary;  // the section's first line
  std::string usage;    // the line after "usage: ", "" when the section has none
  std::string text;     // the section as --help prints it
};

// The command sections of a manual's text, in the manual's order.
std::vector<CommandHelp> ManualCommandHelp(const std::string& manual);
// The manual this program carries; "" when it has none.
std::string CarriedManual();
// The command of `known` nearest to `name` by edits (insertions, deletions, changes), or ""
// when none is within two edits of it.
std::string NearestName(const std::string& name, const std::vector<std::string>& known);
