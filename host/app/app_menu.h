// The menu bar of the host application and its keyboard shortcuts. Each item sends its command
// id to the main window as WM_COMMAND, as a click on the menu does.
#pragma once

#include <windows.h>

#include <string>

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
  kCommandEditUndo,
  kCommandEditRedo,
  kCommandEditMove,
  kCommandEditTransform,
};

// The menu bar: File, Edit, Views, MAXScript, Rendering, Help. Null when it cannot be made.
HMENU CreateAppMenu();
// Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+I, Ctrl+Z (undo), Ctrl+Y (redo), Ctrl+A, Ctrl+D (select none),
// Delete, W (move mode), F12 (transform type-in), Alt+S (grid snap), Z (zoom extents), F11
// (Listener).
HACCEL CreateAppAccelerators();

// The Edit menu's Undo and Redo items name the change they would take back or make again
// ("Undo Create DummyHelper"); an empty name greys the item.
void SetUndoItems(HMENU menu, const std::string& undoName, const std::string& redoName);
