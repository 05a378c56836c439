// The commands that plughost batch runs over many inputs, and how it names each input's outputs.
#pragma once

#include <string>
#include <vector>

#include "cli/input_command.h"

struct BatchableCommand {
  const char* name;
  InputCommandRun run;
  // "" when the arguments of one run (IN OUT then the options) are sound, else the problem; run
  // once before a batch starts, so that a wrong option stops it before the first input.
  std::string (*check)(const Arguments& arguments);
  // What it takes from a LIST folder: {".obj", ".gltf", ".glb"}, {".png"}.
  std::vector<std::string> inputExtensions;
  const char* pluginFile;  // the library it drives: "corvane.dlu"
  // The OUT argument of one input under the batch's OUTDIR: the input's name in it (corvane), a
  // folder of the input's stem (dravick's pieces), the stem with the frame number (quillan).
  std::string (*output)(const std::string& outputFolder, const std::string& input,
                        const Arguments& options);
};

// The command of that name, or null when batch does not take it.
const BatchableCommand* FindBatchableCommand(const std::string& name);
// "corvane, dravick or quillan"
std::string BatchableCommandNames();
