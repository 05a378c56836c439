/*
 * Turns window messages of the viewports into calls to one object's creation callback, and has a
 * fresh object waiting after each finished or aborted one. ViewportMessage filters and translates,
 * Send calls the callback and acts on its answer, and FinishCreation settles the old object and
 * has StartObject make the next. The descriptor marks the mode as on. The object, callback and
 * node members are cleared before the old object is ended or deleted, so a message arriving
 * meanwhile finds no callback and is swallowed.
 */
#include "panels/create_mode.h"

#include <algorithm>

#include "hostsdk/mouse.h"

namespace {
// The casts keep the sign: during a captured drag the cursor can be left of or above the window,
// and 0xFFFF has to read as -1, not 65535.
IPoint2 CursorOf(LPARAM lParam) { return IPoint2((short)LOWORD(lParam), (short)HIWORD(lParam)); }
}  // namespace

std::vector<CreatableClass> HelperClasses(const PluginLoader& plugins) {
  std::vector<CreatableClass> classes;
  for (const LoadedPlugin& plugin : plugins.Loaded()) {
    ClassDesc* descriptor = plugin.classDesc;
    if (!descriptor || descriptor->SuperClassID() != HELPER_CLASS_ID || !descriptor->IsPublic())
      continue;
    // Both texts may come from one string buffer of the plug-in: each is copied at once.
    CreatableClass entry;
    const char* category = descriptor->Category();
    entry.category = category ? category : "";
    const char* name = descriptor->ClassName();
    entry.name = name ? name : "";
    entry.descriptor = descriptor;
    classes.push_back(entry);
  }
  // Stable, so classes equal in both category and name stay in the order their plug-ins were
  // loaded.
  std::stable_sort(classes.begin(), classes.end(),
                   [](const CreatableClass& a, const CreatableClass& b) {
                     return a.category != b.category ? a.category < b.category : a.name < b.name;
                   });
  return classes;
}

HostCreateMode::HostCreateMode(IObjParam& hostInterface, Scene& hostScene,
                               ViewportPanel& hostViewports)
    : ip(hostInterface), scene(hostScene), viewports(hostViewports) {}

HostCreateMode::~HostCreateMode() { End(); }

bool HostCreateMode::Start(ClassDesc* classDescriptor) {
  End();
  if (!classDescriptor || !classDescriptor->OkToCreate(&ip)) return false;
  descriptor = classDescriptor;
  // Cleared here and not in End, so the nodes made can still be read after create mode is left.
  made.clear();
  if (!StartObject()) {
    descriptor = nullptr;
    return false;
  }
  viewports.SetMouseHandler(this);
  return true;
}

// The members are set only once the object has a callback; on failure they stay null, as both
// callers left them. Editing has begun by then, so the failure path ends it before deleting the
// object.
bool HostCreateMode::StartObject() {
  Object* next = static_cast<Object*>(descriptor->Create(FALSE));
  if (!next) return false;
  next->BeginEditParams(&ip, BEGIN_EDIT_CREATE, nullptr);
  CreateMouseCallBack* nextCallback = next->GetCreateMouseCallBack();
  if (!nextCallback) {
    next->EndEditParams(&ip, END_EDIT_REMOVEUI, nullptr);
    next->DeleteThis();
    return false;
  }
  object = next;
  callback = nextCallback;
  node = nullptr;
  nodeTM = Matrix3();
  points = 0;
  return true;
}

void HostCreateMode::End() {
  if (!descriptor) return;
  EndPress();
  viewports.SetMouseHandler(nullptr);
  Object* last = object;
  HostNode* lastNode = node;
  object = nullptr;
  callback = nullptr;
  node = nullptr;
  descriptor = nullptr;
  if (!last) return;
  last->EndEditParams(&ip, END_EDIT_REMOVEUI, nullptr);
  if (lastNode)
    lastNode->Delete(scene.time, FALSE);  // a creation under way goes, object and all
  else
    last->DeleteThis();
  viewports.RedrawAll(scene.time);
}

bool HostCreateMode::ViewportMessage(HostViewport& viewport, HWND window, UINT message,
                                     WPARAM wParam, LPARAM lParam) {
  if (!callback) return true;  // the viewports' mouse stays create mode's
  switch (message) {
    case WM_MOUSEMOVE:
      // A press that ended with its creation, or began elsewhere, goes to no object.
      if ((wParam & MK_LBUTTON) && !buttonDown) break;
      Send(viewport, points == 0 ? MOUSE_FREEMOVE : MOUSE_MOVE, CursorOf(lParam));
      break;
    case WM_LBUTTONDOWN:
      buttonDown = true;
      captureWindow = window;
      SetCapture(window);
      Send(viewport, MOUSE_POINT, CursorOf(lParam));
      break;
    case WM_LBUTTONUP:
      // When the press itself finished a creation, buttonDown is already false here. Without this
      // test the release would count as point 0 of the next object.
      if (!buttonDown) break;
      EndPress();
      Send(viewport, MOUSE_POINT, CursorOf(lParam));
      break;
    case WM_RBUTTONDOWN: Send(viewport, MOUSE_ABORT, CursorOf(lParam)); break;
    case WM_KEYDOWN:
      // A key message carries no cursor position in lParam, so the abort reports the last one
      // sent.
      if (wParam == VK_ESCAPE) Send(viewport, MOUSE_ABORT, lastCursor);
      break;
    case WM_CAPTURECHANGED:
      // Another window took the mouse while the button was down: the drag cannot go on.
      if (!buttonDown) break;
      buttonDown = false;
      captureWindow = nullptr;
      Send(viewport, MOUSE_ABORT, lastCursor);
      break;
    default: break;
  }
  return true;
}

void HostCreateMode::Send(HostViewport& viewport, int mouseMessage, const IPoint2& cursor) {
  lastCursor = cursor;
  int point = points;
  int result = callback->proc(&viewport, mouseMessage, point, 0, cursor, nodeTM);
  // A press sends point 0 and leaves the count at 1, the drag's moves then send 1, and so does the
  // release. Counting has to come before FinishCreation, whose new object starts again from 0.
  if (mouseMessage == MOUSE_POINT) points++;
  if (result == CREATE_ABORT) {
    FinishCreation(false);
    return;
  }
  // Runs even when the callback answered CREATE_STOP at point 0, so an object made with a single
  // press still gets its node before it is kept. A node that cannot be made ends the creation like
  // an abort.
  if (mouseMessage == MOUSE_POINT && point == 0 && !node && !MakeNode()) {
    FinishCreation(false);
    return;
  }
  if (node) node->PlaceNodeTM(nodeTM);
  if (result == CREATE_STOP) FinishCreation(true);
}

bool HostCreateMode::MakeNode() {
  INode* made = ip.CreateObjectNode(object);
  if (!made) return false;  // the object stays the host's
  node = static_cast<HostNode*>(made);
  node->PlaceNodeTM(nodeTM);
  viewports.RedrawAll(scene.time);
  return true;
}

// Ends the current creation and starts the next. The old object stays alive until StartObject has
// run, because it may still have to take the rollup down if no next object comes.
void HostCreateMode::FinishCreation(bool keep) {
  EndPress();
  Object* finished = object;
  HostNode* finishedNode = node;
  object = nullptr;
  callback = nullptr;
  node = nullptr;
  finished->EndEditParams(&ip, 0, nullptr);  // the rollup stays for the next object
  bool nextStarted = StartObject();
  // Without a next object nothing holds the rollup any more: it goes with the finished one.
  if (!nextStarted) finished->EndEditParams(&ip, END_EDIT_REMOVEUI, nullptr);
  if (!finishedNode)
    finished->DeleteThis();  // nothing to keep without a node
  else if (keep)
    made.push_back(finishedNode);
  else
    finishedNode->Delete(scene.time, FALSE);
  if (!nextStarted) {
    viewports.SetMouseHandler(nullptr);
    descriptor = nullptr;
  }
  viewports.RedrawAll(scene.time);
  // Comes last, when the node is in the made list and the next object is waiting or the mode is
  // off, so the handler finds settled state.
  if (finishedNode && keep && nodeMade) nodeMade(finishedNode);
}

// Both members are cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; with
// buttonDown still true that message would abort the creation. The capture is released only if the
// window still holds it.
void HostCreateMode::EndPress() {
  buttonDown = false;
  HWND window = captureWindow;
  captureWindow = nullptr;
  if (window && GetCapture() == window) ReleaseCapture();
}
