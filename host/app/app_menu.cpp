/*
 * Builds the menu bar and the accelerator table from fixed lists, and rewrites the Undo and Redo
 * labels while the program runs. Menu items and keys share the AppCommand ids, so both lead to the
 * same command. The shortcut written in a label is only text: the key itself comes from
 * CreateAppAccelerators, and a change to one has to be made in the other too.
 */
#include "app/app_menu.h"

namespace {
// One row of a menu table; a separator's text is null and is not read.
struct MenuItem {
  int command;  // 0: a separator
  const char* text;
};

void AddItems(HMENU menu, const MenuItem* items, int count) {
  for (int i = 0; i < count; i++) {
    if (items[i].command == 0)
      AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenuA(menu, MF_STRING, items[i].command, items[i].text);
  }
}

// The row count is deduced from the array, so a row can be added to a table without a length to
// keep in step.
template <int count>
bool AddMenu(HMENU bar, const char* title, const MenuItem (&items)[count]) {
  HMENU menu = CreatePopupMenu();
  if (!menu) return false;
  AddItems(menu, items, count);
  // With MF_POPUP the parameter that otherwise holds the command id takes the submenu's handle.
  return AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), title) != 0;
}

// In a label, "&" marks the letter that picks the item from the keyboard, and the part after the
// tab is drawn as a separate shortcut column.
const MenuItem kFileItems[] = {
    {kCommandFileNew, "&New\tCtrl+N"},
    {kCommandFileOpen, "&Open...\tCtrl+O"},
    {kCommandFileSave, "&Save\tCtrl+S"},
    {kCommandFileSaveAs, "Save &As..."},
    {0, nullptr},
    {kCommandFileImportObj, "&Import OBJ or glTF...\tCtrl+I"},
    {kCommandFileImportObjYUp, "Import OBJ, &Y Up..."},
    {kCommandFileExportObj, "&Export OBJ..."},
    {kCommandFileExportGltf, "Export &glTF..."},
    {0, nullptr},
    {kCommandFileExit, "E&xit"},
};
// Repeated from the Edit table because SetUndoItems replaces the whole label, shortcut included.
const char kUndoShortcut[] = "\tCtrl+Z";
const char kRedoShortcut[] = "\tCtrl+Y";
const MenuItem kEditItems[] = {
    {kCommandEditUndo, "&Undo\tCtrl+Z"},
    {kCommandEditRedo, "&Redo\tCtrl+Y"},
    {0, nullptr},
    {kCommandEditSelectAll, "Select &All\tCtrl+A"},
    {kCommandEditSelectNone, "Select &None\tCtrl+D"},
    {0, nullptr},
    {kCommandEditDelete, "&Delete\tDel"},
    {0, nullptr},
    {kCommandEditMove, "&Move\tW"},
    {kCommandEditTransform, "&Transform Type-In...\tF12"},
    {0, nullptr},
    {kCommandEditFreeze, "&Freeze Selection"},
    {kCommandEditUnfreezeAll, "&Unfreeze All"},
};
const MenuItem kViewsItems[] = {
    {kCommandViewsGridSnap, "&Grid Snap\tAlt+S"},
    {kCommandViewsZoomExtents, "&Zoom Extents All\tZ"},
};
const MenuItem kScriptItems[] = {
    {kCommandScriptListener, "MAXScript &Listener\tF11"},
    {kCommandScriptNewEditor, "&New Script"},
};
const MenuItem kRenderingItems[] = {
    {kCommandRenderingVideoPost, "&Video Post..."},
};
const MenuItem kHelpItems[] = {
    {kCommandHelpAbout, "&About..."},
};
}  // namespace

HMENU CreateAppMenu() {
  HMENU bar = CreateMenu();
  if (!bar) return nullptr;
  // The menus appear in the order of these calls, and the first failure stops the rest.
  bool made = AddMenu(bar, "&File", kFileItems) && AddMenu(bar, "&Edit", kEditItems) &&
              AddMenu(bar, "&Views", kViewsItems) && AddMenu(bar, "&MAXScript", kScriptItems) &&
              AddMenu(bar, "&Rendering", kRenderingItems) && AddMenu(bar, "&Help", kHelpItems);
  if (made) return bar;
  // Destroying the bar also destroys the submenus already attached to it.
  DestroyMenu(bar);
  return nullptr;
}

HACCEL CreateAppAccelerators() {
  // FVIRTKEY makes the key a virtual-key code, which for letters is the capital. The modifiers
  // have to match exactly, so Z alone zooms while Ctrl+Z undoes.
  ACCEL keys[] = {
      {FVIRTKEY | FCONTROL, 'N', kCommandFileNew},
      {FVIRTKEY | FCONTROL, 'O', kCommandFileOpen},
      {FVIRTKEY | FCONTROL, 'S', kCommandFileSave},
      {FVIRTKEY | FCONTROL, 'I', kCommandFileImportObj},
      {FVIRTKEY | FCONTROL, 'Z', kCommandEditUndo},
      {FVIRTKEY | FCONTROL, 'Y', kCommandEditRedo},
      {FVIRTKEY | FCONTROL, 'A', kCommandEditSelectAll},
      {FVIRTKEY | FCONTROL, 'D', kCommandEditSelectNone},
      {FVIRTKEY, VK_DELETE, kCommandEditDelete},
      {FVIRTKEY, 'W', kCommandEditMove},
      {FVIRTKEY, VK_F12, kCommandEditTransform},
      {FVIRTKEY | FALT, 'S', kCommandViewsGridSnap},
      {FVIRTKEY, 'Z', kCommandViewsZoomExtents},
      {FVIRTKEY, VK_F11, kCommandScriptListener},
  };
  return CreateAcceleratorTableA(keys, sizeof(keys) / sizeof(keys[0]));
}

void SetUndoItems(HMENU menu, const std::string& undoName, const std::string& redoName) {
  if (!menu) return;
  // The name "Create DummyHelper" gives "&Undo Create DummyHelper\tCtrl+Z", an empty one plain
  // "&Undo\tCtrl+Z".
  std::string undo = (undoName.empty() ? "&Undo" : "&Undo " + undoName) + kUndoShortcut;
  std::string redo = (redoName.empty() ? "&Redo" : "&Redo " + redoName) + kRedoShortcut;
  // MF_BYCOMMAND searches the submenus too, so the bar's handle is enough. The id is passed a
  // second time because the call sets the item's id anew; another value there would cut the item
  // off from its command.
  ModifyMenuA(menu, kCommandEditUndo, MF_BYCOMMAND | MF_STRING | (undoName.empty() ? MF_GRAYED : 0),
              kCommandEditUndo, undo.c_str());
  ModifyMenuA(menu, kCommandEditRedo, MF_BYCOMMAND | MF_STRING | (redoName.empty() ? MF_GRAYED : 0),
              kCommandEditRedo, redo.c_str());
}
