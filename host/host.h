// The stand-in host application: windows, scene, interface, loaded plug-ins and the record of
// host calls, as one object. Tests and plughost.exe make one Host at a time.
#pragma once

#include <memory>
#include <string>

#include "files/file_names.h"
#include "host_interface.h"
#include "hostsdk/utility.h"
#include "loader/plugin_loader.h"
#include "panels/create_mode.h"
#include "panels/modify_panel.h"
#include "record/recorder.h"
#include "scene/scene.h"
#include "viewport/viewport_panel.h"
#include "windows/host_windows.h"
#include "windows/script_windows.h"

// The build's plug-in folder, beside the running program.
std::string DefaultPluginFolder();

class HostUtilityPanel : public IUtil {
 public:
  explicit HostUtilityPanel(HostCallRecorder& hostRecorder) : recorder(hostRecorder) {}
  void CloseUtility() override { recorder.Record("CloseUtility"); }

 private:
  HostCallRecorder& recorder;
};

class Host {
 public:
  Host();
  // A host on plug-ins loaded before it and kept after it, so that many hosts in a row (one per
  // input of a batch) load the libraries once. LoadPlugins is then not called.
  explicit Host(PluginLoader& sharedPlugins);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  // The host as a new one on the same plug-ins is, for the next of many runs: no utility or
  // create mode open, no rollup page, an empty scene and an empty record.
  void Clear();

  // Loads the plug-ins of a folder (default: the build's); true when none was refused.
  bool LoadPlugins(const std::string& folder = DefaultPluginFolder());

  // Opens a loaded utility in the Utilities panel (its descriptor's Create, then
  // BeginEditParams), closing the one open before. Null when there is no such utility.
  UtilityObj* OpenUtility(const std::string& stem);
  void CloseUtility();
  UtilityObj* OpenedUtility() const { return openUtility; }
  // The page of the open utility (the last page added), or null.
  HWND UtilityPage() const;

  // The command panel's create mode for a class the create panel lists, and its modify panel on
  // the selection; each closes the other. False when no loaded class has that category and name,
  // or create mode could not start.
  bool StartCreateMode(const std::string& category, const std::string& className);
  void OpenModifyPanel();

  HostCallRecorder recorder;

 private:
  Host(std::unique_ptr<PluginLoader> own, PluginLoader* shared);
  std::unique_ptr<PluginLoader> ownPlugins;  // null when the plug-ins are shared

 public:
  PluginLoader& plugins;
  HostWindows windows;
  ScriptWindows scriptWindows;  // none open until asked for
  Scene scene;
  ViewportPanel viewports;  // the four viewports of the view panel
  HostInterface ip;
  HostUtilityPanel utilityPanel;
  HostCreateMode createMode;
  HostModifyPanel modifyPanel;

 private:
  UtilityObj* openUtility = nullptr;
};
