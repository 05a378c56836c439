// The menu bar of the host application and its keyboard shortcuts. Each item sends its command
// id to the main window as WM_COMMAND, as a click on the menu does.
#pragma once

#include <windows.h>

enum AppCommand {
  kCommandFileNew = 40001,
  kCommandFileOpen,
  kCommandFileSave,
  kCommandFileSaveAs,
  kCommandFileImportObj,
  kCommandFileExportObj,
  kCommandFileExportGltf,
  kCommandFileExit,
  kCommandEditSelectAll,
  kCommandEditSelectNone,
  kCommandEditDelete,
  kCommandEditFreeze,
  kCommandEditUnfreezeAll,
  kCommandViewsGridSnap,
  kCommandViewsZoomExtents,
  kCommandScriptListener,
  kCommandScriptNewEditor,
  kCommandRenderingVideoPost,
  kCommandHelpAbout,
  kCommandFileImportObjYUp,  // Import OBJ of a model whose tool keeps Y up
};

// The menu bar: File, Edit, Views, MAXScript, Rendering, Help. Null when it cannot be made.
HMENU CreateAppMenu();
// Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+I, Ctrl+A, Ctrl+D (select none), Delete, Alt+S (grid snap),
// Z (zoom extents), F11 (Listener).
HACCEL CreateAppAccelerators();
