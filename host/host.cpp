/*
 * Builds one host from its parts and moves it between the utility, create mode and the modify
 * panel. A utility goes through Create, BeginEditParams, EndEditParams and DeleteThis in that
 * order, and openUtility is set in between. The destructor and Clear share one teardown order:
 * panels and the utility first, then the rollup pages, then the scene.
 */
#include "host.h"

#include "files/file_names.h"

std::string DefaultPluginFolder() { return ExecutableFolder() + "\\plugins"; }

Host::Host() : Host(std::unique_ptr<PluginLoader>(new PluginLoader), nullptr) {}

Host::Host(PluginLoader& sharedPlugins) : Host(nullptr, &sharedPlugins) {}

// One of `own` and `shared` is null. ownPlugins is declared before plugins, so it is filled when
// the reference binds to it.
Host::Host(std::unique_ptr<PluginLoader> own, PluginLoader* shared)
    : ownPlugins(std::move(own)),
      plugins(shared ? *shared : *ownPlugins),
      scriptWindows(windows.Main()),
      scene(recorder),
      viewports(windows.ViewPanel(), scene),
      ip(recorder, scene, windows, viewports),
      utilityPanel(recorder),
      createMode(ip, scene, viewports),
      modifyPanel(ip, scene) {
  viewports.selectionChanged = [this] { modifyPanel.FollowSelection(); };
}

Host::~Host() {
  // Plug-in objects and pages go while their libraries are still loaded, and each object lets
  // go of its rollup before the pages go.
  createMode.End();
  modifyPanel.Close();
  CloseUtility();
  windows.DeleteAllRollupPages();
  scene.ClearSelection();
}

void Host::Clear() {
  createMode.End();
  modifyPanel.Close();
  CloseUtility();
  windows.DeleteAllRollupPages();
  scene.Clear();
  // Last, since closing a utility above can itself record calls, such as DeleteRollupPage.
  recorder.Clear();
}

bool Host::LoadPlugins(const std::string& folder) { return plugins.LoadFolder(folder); }

UtilityObj* Host::OpenUtility(const std::string& stem) {
  // Comes before the lookup, so an unknown stem still leaves no utility open.
  CloseUtility();
  const LoadedPlugin* plugin = plugins.Find(stem);
  if (!plugin || plugin->kind != PluginKind::Utility) return nullptr;
  openUtility = static_cast<UtilityObj*>(plugin->classDesc->Create(FALSE));
  if (openUtility) openUtility->BeginEditParams(&ip, &utilityPanel);
  return openUtility;
}

void Host::CloseUtility() {
  if (!openUtility) return;
  openUtility->EndEditParams(&ip, &utilityPanel);
  openUtility->DeleteThis();
  openUtility = nullptr;
}

HWND Host::UtilityPage() const {
  if (!openUtility || windows.Pages().empty()) return nullptr;
  return windows.Pages().back().window;
}

bool Host::StartCreateMode(const std::string& category, const std::string& className) {
  modifyPanel.Close();
  for (const CreatableClass& entry : HelperClasses(plugins))
    if (entry.category == category && entry.name == className)
      return createMode.Start(entry.descriptor);
  // No class matched; the modify panel is closed by now, and create mode ends too.
  createMode.End();
  return false;
}

void Host::OpenModifyPanel() {
  createMode.End();
  modifyPanel.Open();
}
