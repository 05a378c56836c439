// One run of a command on one input, shared by the single command and a batch: the command
// parses its arguments, runs on plug-ins loaded before it, and hands back what happened. The
// single command (RunInputCommand) prints that; a batch worker (batch_worker.cpp) runs input
// after input on one PluginFolder and reports each, so both give the same outputs byte for byte.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "cli/command_rules.h"
#include "cli/commands.h"
#include "formats/obj_file.h"
#include "record/recorder.h"

class Host;
class HostNode;
class PluginLoader;

// What one run did.
struct CommandOutcome {
  int exitCode = kExitDone;
  // The answer on success ("12 vertices and 9 faces selected of 5000; wrote OUT.obj"), the
  // problem otherwise; one line.
  std::string message;
  std::vector<std::string> outputs;  // the files and folders written, as the user named them
  bool quiet = false;                // --quiet: the single command prints no answer
};
CommandOutcome FailedOutcome(int exitCode, const std::string& problem);

// The build's plug-in folder, loaded when first asked for and kept for every later run, so that
// a command that fails on its arguments or its input loads nothing. A command that runs one
// plug-in loads that library alone: the others would cost their check, their hash and their
// start in every run and take no part in it.
class PluginFolder {
 public:
  // `library`: the one plug-in file the runs use ("corvane.dlu"); "" loads the whole folder.
  explicit PluginFolder(const std::string& library = "");
  ~PluginFolder();
  PluginLoader& Loaded();
  // The host of the next run, on the loaded plug-ins: made for the first run, then cleared for
  // each next one (Host::Clear), which costs a fraction of making its windows again. Its record
  // starts with the calls the plug-ins made while they loaded (dravick's "Ver: ..." debug line),
  // as the record of a host that loaded them itself does, so that every run's record is the same
  // whichever run loaded the folder. The host stays valid until the next call.
  Host& HostForRun();

 private:
  std::string library;
  std::unique_ptr<PluginLoader> loader;
  std::vector<HostCall> loadCalls;
  std::unique_ptr<Host> host;  // goes before the libraries it uses
};

typedef CommandOutcome (*InputCommandRun)(const Arguments& arguments, PluginFolder& plugins);

// The single command: runs once on a plug-in folder of its own, prints the answer on standard
// output (unless --quiet) or the failure on standard error, and returns the exit code.
int RunInputCommand(const char* command, InputCommandRun run, const Arguments& arguments);

// Reads a mesh input (OBJ, or glTF: formats/mesh_file.h), the one reader corvane and dravick
// take their input through. False with the reason naming the file.
bool ReadMeshInput(const std::string& path, ObjMesh& input, std::string& problem);

// A host on loaded plug-ins with one mesh in its scene, as a selected editable mesh named after
// the input file, and a utility open on it in the Utilities panel: where corvane and dravick stand
// before their button is pressed. Nobody looks at this host's viewports, so they do not redraw.
struct UtilityOnMesh {
  // False with the failure in `failure`: the utility is not loaded (exit 1), the mesh has no room
  // in memory (exit 2), or its panel cannot be opened (exit 1). `input`'s mesh is freed once the
  // scene holds its copy.
  bool Open(PluginFolder& plugins, const std::string& utility, const std::string& inputPath,
            ObjMesh& input, CommandOutcome& failure);

  Host* host = nullptr;  // the plug-in folder's
  HostNode* node = nullptr;
  HWND page = nullptr;
};

// "--quiet": the option every input command takes.
bool IsQuietOption(const std::string& argument);
