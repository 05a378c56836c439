// The test fixture for everything that runs inside the stand-in host.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drive/dialog_driver.h"
#include "host.h"
#include "run_program.h"

// The recorded "Really Cancel" question of the utilities' batch, as the user sees it.
const char* const kReallyCancelQuestion =
    "MessageBox(text=Really Cancel caption=Question buttons=&Yes,&No icon=question owner=main)";

// The mesh of a node whose object is an editable mesh.
Mesh& MeshOf(HostNode* node);

class HostTest : public ::testing::Test {
 protected:
  HostTest() : dialogs(host.recorder, host.windows.Main()) {}

  // Loads the build's five plug-ins; fails the test when any is refused.
  void LoadBuildPlugins();

  // A node named `name` holding an editable mesh copy of `mesh`, selected when asked.
  HostNode* AddMeshNode(const std::string& name, const Mesh& mesh, bool select = true);

  // Opens the utility of library `stem` in the Utilities panel, as the user does, and returns
  // its page; a failure of the test and null when there is none.
  HWND OpenPage(const std::string& stem);

  // The recorded calls with these names, as "Name(arguments)" lines.
  std::vector<std::string> Calls(const std::vector<std::string>& names) const {
    return host.recorder.Lines(names);
  }

  Host host;
  DialogDriver dialogs;
};
