/*
 * Runs a tabbed chooser that starts create mode, renames the selected object or opens a utility,
 * and places the host's command panel beneath it. A click reaches the chooser's window procedure,
 * which finds the panel through a window property and passes a tab change to ShowTab and a button
 * click to Choose. Showing a tab rebuilds the rows and choices, and Layout has to follow because
 * new rows have no proper position yet. Check marks are set from the host's state in Refresh, not
 * by the click itself.
 */
#include "app/app_command_panel.h"

#include <commctrl.h>

namespace {
const char kChooserClass[] = "HostCommandChooser";
const char kChooserProperty[] = "HostCommandPanel";
const int kTabStripHeight = 24;
const int kMargin = 6;
const int kRowHeight = 22;
const int kRowGap = 3;
// Button i carries id 100 + i, so a click with id 102 means choices[2]. The name box's id stays
// below this range so that its notifications are not taken for a choice.
const int kFirstChoiceId = 100;
const int kNameBoxId = 90;

// Item i of the tab strip shows kTabNames[i] and stands for kTabs[i], so the two arrays must
// change together; the assertion below compares their lengths, not their order.
const char* const kTabNames[] = {"Create", "Modify", "Utilities"};
const AppTab kTabs[] = {AppTab::kCreate, AppTab::kModify, AppTab::kUtilities};
static_assert(sizeof(kTabNames) / sizeof(kTabNames[0]) == sizeof(kTabs) / sizeof(kTabs[0]),
              "one name per tab");

int TabIndex(AppTab tab) {
  for (int i = 0; i < (int)(sizeof(kTabs) / sizeof(kTabs[0])); i++)
    if (kTabs[i] == tab) return i;
  return 0;
}

void RegisterChooserClass(WNDPROC proc) {
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof(windowClass);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (GetClassInfoExA(instance, kChooserClass, &windowClass)) return;
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = proc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kChooserClass;
  RegisterClassExA(&windowClass);
}

void UseGuiFont(HWND window) {
  if (window)
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 FALSE);
}

}  // namespace

AppCommandPanel::AppCommandPanel(Host& runningHost, HWND mainWindow) : host(runningHost) {
  INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_TAB_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterChooserClass(ChooserProc);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  chooser = CreateWindowExA(WS_EX_CONTROLPARENT, kChooserClass, "",
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 10, 10, mainWindow,
                            nullptr, instance, nullptr);
  if (!chooser) return;
  // From here on ChooserProc can find this panel; messages sent while the window was being created
  // got default handling. The property has to be in place before the children send notifications.
  SetPropA(chooser, kChooserProperty, reinterpret_cast<HANDLE>(this));
  tabStrip = CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                             10, kTabStripHeight, chooser, nullptr, instance, nullptr);
  UseGuiFont(tabStrip);
  for (int i = 0; i < (int)(sizeof(kTabNames) / sizeof(kTabNames[0])); i++) {
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(kTabNames[i]);
    SendMessageA(tabStrip, TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
  }
  FillChooser();
}

AppCommandPanel::~AppCommandPanel() {
  if (!chooser || !IsWindow(chooser)) return;
  // Without the property, messages sent during the destruction get default handling instead of
  // reaching a panel that is going away.
  RemovePropA(chooser, kChooserProperty);
  DestroyWindow(chooser);
}

void AppCommandPanel::Layout(const RECT& area) {
  column = area;
  int width = area.right - area.left;
  int height = ChooserHeight();
  if (chooser) MoveWindow(chooser, area.left, area.top, width, height, TRUE);
  if (tabStrip) MoveWindow(tabStrip, 0, 0, width, kTabStripHeight, TRUE);
  // Three rows stand at y 30, 55 and 80, and ChooserHeight gives 24 + 6 + 3 * 25 + 6 = 111, which
  // is how far below the top of the area the host's panel begins.
  int y = kTabStripHeight + kMargin;
  for (HWND row : rows) {
    MoveWindow(row, kMargin, y, width - 2 * kMargin, kRowHeight, TRUE);
    y += kRowHeight + kRowGap;
  }
  int panelHeight = area.bottom - area.top - height;
  MoveWindow(host.windows.CommandPanel(), area.left, area.top + height, width,
             panelHeight > 0 ? panelHeight : 0, TRUE);
  // Rows moved inside the chooser leave their old picture behind unless it is painted anew.
  if (chooser)
    RedrawWindow(chooser, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

int AppCommandPanel::ChooserHeight() const {
  return kTabStripHeight + kMargin + (int)rows.size() * (kRowHeight + kRowGap) + kMargin;
}

void AppCommandPanel::Report(const std::string& line) {
  if (report) report(line);
}

// Closes what the other tabs hold open before it opens anything of its own. The order at the end
// matters: FillChooser creates the new tab's rows, Layout places them and moves the host's panel,
// and modeChanged is called once all of this is in place. Setting the strip's selection by message
// sends no TCN_SELCHANGE, so a click does not lead here twice.
void AppCommandPanel::ShowTab(AppTab next) {
  if (next != AppTab::kCreate) host.createMode.End();
  if (next != AppTab::kModify) host.modifyPanel.Close();
  if (next != AppTab::kUtilities) host.CloseUtility();
  if (next == AppTab::kModify && !host.modifyPanel.IsOpen()) host.OpenModifyPanel();
  tab = next;
  if (tabStrip) SendMessageA(tabStrip, TCM_SETCURSEL, TabIndex(next), 0);
  FillChooser();
  Layout(column);
  if (modeChanged) modeChanged();
}

void AppCommandPanel::Refresh() {
  for (const Choice& choice : choices)
    SendMessageA(choice.button, BM_SETCHECK, IsActive(choice) ? BST_CHECKED : BST_UNCHECKED, 0);
  // The box can be edited with exactly one object selected; with none or several it shows a
  // phrase, which must not become a name.
  if (nameBox) {
    SetWindowTextA(nameBox, SelectionText().c_str());
    SendMessageA(nameBox, EM_SETREADONLY, host.scene.Selection().size() != 1, 0);
  }
}

std::string AppCommandPanel::OpenedUtilityStem() const {
  // openedStem is not cleared when a utility closes, so it counts only while the host reports one
  // open.
  return host.OpenedUtility() ? openedStem : "";
}

// May run twice for one edit, for instance on Enter and again when the box loses focus. The second
// run finds the box equal to the node's name, after a refusal too because the old name is put
// back, and returns without another report or callback.
void AppCommandPanel::CommitName() {
  const std::vector<HostNode*>& selection = host.scene.Selection();
  if (!nameBox || selection.size() != 1) return;
  HostNode* node = selection[0];
  std::string oldName = node->GetName();
  int length = GetWindowTextLengthA(nameBox);
  std::string name(length + 1, '\0');
  GetWindowTextA(nameBox, &name[0], length + 1);
  name.resize(length);
  if (name == oldName) return;
  HostNode* other = host.scene.FindNode(name);
  if (name.empty())
    Report("An object needs a name: " + oldName + " keeps its own");
  else if (other && other != node)
    Report("Another object is named " + name + ": " + oldName + " keeps its name");
  if (name.empty() || (other && other != node)) {
    SetWindowTextA(nameBox, oldName.c_str());
    return;
  }
  node->SetName(name.c_str());
  if (renamed) renamed(node, oldName);
}

LRESULT CALLBACK AppCommandPanel::NameBoxProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  AppCommandPanel* panel =
      reinterpret_cast<AppCommandPanel*>(GetPropA(GetParent(window), kChooserProperty));
  if (!panel || !panel->nameBoxDefaultProc) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_GETDLGCODE:
      // Asks for all keys, so that a dialog-style message loop leaves Enter and Escape to this box
      // instead of acting on them.
      return CallWindowProcA(panel->nameBoxDefaultProc, window, message, wParam, lParam) |
             DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        panel->CommitName();
        return 0;
      }
      if (wParam == VK_ESCAPE) {  // the name as it was
        panel->Refresh();
        return 0;
      }
      break;
    case WM_CHAR:
      // Both characters stop here; a single-line edit control would answer Enter with a beep.
      if (wParam == '\r' || wParam == VK_ESCAPE) {
        if (wParam == '\r') panel->CommitName();  // as a typed Enter arrives alone, too
        return 0;
      }
      break;
  }
  return CallWindowProcA(panel->nameBoxDefaultProc, window, message, wParam, lParam);
}

HWND AppCommandPanel::Button(const std::string& text) const {
  for (const Choice& choice : choices)
    if (choice.text == text) return choice.button;
  return nullptr;
}

std::string AppCommandPanel::SelectionText() const {
  const std::vector<HostNode*>& selection = host.scene.Selection();
  if (selection.empty()) return "Nothing selected";
  if (selection.size() == 1) return selection[0]->GetName();
  return std::to_string(selection.size()) + " objects selected";
}

HWND AppCommandPanel::AddRow(const char* windowClass, const std::string& text, DWORD style,
                             int id) {
  HWND row = CreateWindowExA(0, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 10,
                             kRowHeight, chooser, reinterpret_cast<HMENU>((INT_PTR)id),
                             GetModuleHandleA(nullptr), nullptr);
  if (!row) return nullptr;
  UseGuiFont(row);
  rows.push_back(row);
  return row;
}

void AppCommandPanel::ClearChooser() {
  for (HWND row : rows) DestroyWindow(row);
  rows.clear();
  choices.clear();
  nameBox = nullptr;
}

void AppCommandPanel::FillChooser() {
  ClearChooser();
  if (!chooser) return;
  // BS_CHECKBOX does not toggle by itself on a click, so the pressed look changes only when
  // Refresh sets it.
  const DWORD kChoiceStyle = BS_PUSHLIKE | BS_CHECKBOX | WS_TABSTOP;
  switch (tab) {
    case AppTab::kCreate: {
      std::string category;
      bool first = true;
      for (const CreatableClass& entry : HelperClasses(host.plugins)) {
        // A label appears where the category differs from the one before: A, A, B gives two
        // labels, while A, B, A would give three. The flag gives the first class a label even if
        // its category is empty.
        if (first || entry.category != category) AddRow("STATIC", entry.category, SS_LEFT, -1);
        first = false;
        category = entry.category;
        int id = kFirstChoiceId + (int)choices.size();
        HWND button = AddRow("BUTTON", entry.name, kChoiceStyle, id);
        if (button)
          choices.push_back(Choice{entry.name, entry.category, entry.descriptor, "", button});
      }
      if (choices.empty()) AddRow("STATIC", "No helper classes are loaded.", SS_LEFT, -1);
      break;
    }
    case AppTab::kModify:
      nameBox =
          AddRow("EDIT", SelectionText(), WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kNameBoxId);
      if (nameBox) {
        SendMessageA(nameBox, EM_SETLIMITTEXT, 255, 0);
        nameBoxDefaultProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(nameBox, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameBoxProc)));
      }
      break;
    case AppTab::kUtilities: {
      AddRow("STATIC", "Utilities", SS_LEFT, -1);
      for (const LoadedPlugin& plugin : host.plugins.Loaded()) {
        if (plugin.kind != PluginKind::Utility || !plugin.classDesc) continue;
        const char* name = plugin.classDesc->ClassName();  // may be the plug-in's one buffer
        // Copied at once, before another call can overwrite the buffer; a null or empty name gives
        // way to the library's stem.
        std::string text = name && name[0] ? name : plugin.Stem();
        int id = kFirstChoiceId + (int)choices.size();
        HWND button = AddRow("BUTTON", text, kChoiceStyle, id);
        if (button) choices.push_back(Choice{text, "", nullptr, plugin.Stem(), button});
      }
      break;
    }
  }
  Refresh();
}

bool AppCommandPanel::IsActive(const Choice& choice) const {
  // A descriptor marks a choice of the Create tab. createClass outlives the mode it was set for,
  // so the mode has to be on as well.
  if (choice.descriptor) return host.createMode.IsOn() && createClass == choice.descriptor;
  return host.OpenedUtility() != nullptr && openedStem == choice.stem;
}

void AppCommandPanel::Choose(size_t index) {
  if (index >= choices.size()) return;
  // A copy, because the calls below run host code, and a refill of the chooser in the meantime
  // would invalidate a reference.
  const Choice choice = choices[index];
  bool active = IsActive(choice);
  if (choice.descriptor) {
    if (active) {
      host.createMode.End();
    } else if (host.StartCreateMode(choice.category, choice.text)) {
      createClass = choice.descriptor;
    }
  } else if (active) {
    host.CloseUtility();
  } else if (host.OpenUtility(choice.stem)) {
    openedStem = choice.stem;
  }
  Refresh();
  if (modeChanged) modeChanged();
}

LRESULT CALLBACK AppCommandPanel::ChooserProc(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  AppCommandPanel* panel = reinterpret_cast<AppCommandPanel*>(GetPropA(window, kChooserProperty));
  if (!panel) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_NOTIFY: {
      const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header && header->hwndFrom == panel->tabStrip && header->code == TCN_SELCHANGE) {
        // The strip has already changed its selection when this notification arrives, so the new
        // tab can be read from it.
        int index = (int)SendMessageA(panel->tabStrip, TCM_GETCURSEL, 0, 0);
        if (index >= 0 && index < (int)(sizeof(kTabs) / sizeof(kTabs[0])))
          panel->ShowTab(kTabs[index]);
        return 0;
      }
      break;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == kNameBoxId && HIWORD(wParam) == EN_KILLFOCUS) panel->CommitName();
      if (HIWORD(wParam) == BN_CLICKED && id >= kFirstChoiceId)
        panel->Choose((size_t)(id - kFirstChoiceId));
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
