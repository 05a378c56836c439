/*
 * Opens the splitter's page and presses its button on that page, so Split needs the window
 * OpenPanel stored. Split notes the nodes present before the press and returns those that were not
 * among them, compared by pointer.
 */
#include "dravick_fixture.h"

#include "drive/ui_input.h"

void DravickTest::OpenPanel() {
  page = OpenPage("dravick");
  ASSERT_NE(page, nullptr);
}

std::vector<HostNode*> DravickTest::Split() {
  std::vector<HostNode*> before = host.scene.Nodes();
  std::set<HostNode*> existing(before.begin(), before.end());
  host.recorder.Clear();
  ClickControl(page, IDC_SPLIT_OBJECTS);
  std::vector<HostNode*> made;
  for (HostNode* node : host.scene.Nodes())
    if (!existing.count(node)) made.push_back(node);
  return made;
}

std::vector<std::string> DravickTest::Names(const std::vector<HostNode*>& nodes) {
  std::vector<std::string> names;
  for (HostNode* node : nodes) names.push_back(node->GetName());
  return names;
}
