// The fixture of dravick's tests: the real dravick.dlu opened in the stand-in host's Utilities
// panel, and the pieces its "Split Objects" button makes.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "dravick/resource.h"
#include "host_test.h"
#include "hostsdk/object.h"

class DravickTest : public HostTest {
 protected:
  void SetUp() override {
    LoadBuildPlugins();
    OpenPanel();
  }
  void OpenPanel();

  // Clears the record, presses "Split Objects" and returns the nodes the command made, in
  // creation order.
  std::vector<HostNode*> Split();

  static std::vector<std::string> Names(const std::vector<HostNode*>& nodes);
  std::vector<std::string> SceneNames() const { return Names(host.scene.Nodes()); }
  std::vector<std::string> SelectionNames() const { return Names(host.scene.Selection()); }

  HWND page = nullptr;
};
