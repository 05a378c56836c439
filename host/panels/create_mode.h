// The command panel's create mode: the classes the create panel lists, and the creation of
// objects of one class by mouse in the viewports.
//
// Starting create mode for a class makes an object through its class descriptor, opens its
// rollup (BeginEditParams with BEGIN_EDIT_CREATE) and takes the viewports' mouse, which it turns
// into the events of the object's creation callback, with n the points taken so far:
//   a move while no point is taken            MOUSE_FREEMOVE
//   the left button pressed                   MOUSE_POINT, point n (0 at the first press)
//   a move once a point is taken              MOUSE_MOVE, point n (1 while the first drag goes on)
//   the left button released                  MOUSE_POINT, point n (1 after the first press)
//   a right click, Escape, or the mouse       MOUSE_ABORT, point n
//   taken away while the button is down
// The node is made when point 0 is taken, with the transform the callback set, and keeps the
// transform the callback sets afterwards. CREATE_STOP keeps the node and starts the next object
// of the same class; CREATE_ABORT deletes the node (or the object, before it has one) and starts
// the next object the same way. Either ends the press: the rest of it, up to the release, goes
// to no object. The next object's rollup is the one before: the object before gets
// EndEditParams without END_EDIT_REMOVEUI, then the new one is made (from the class defaults
// that the rollup just set) and gets BeginEditParams. Leaving create mode ends the waiting
// object's editing with END_EDIT_REMOVEUI and deletes it, and a node still in creation with it.
// Create mode stays on until End; nodes made are not selected.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hostsdk/interface.h"
#include "loader/plugin_loader.h"
#include "scene/scene.h"
#include "viewport/viewport_panel.h"

struct CreatableClass {
  std::string category;
  std::string name;
  ClassDesc* descriptor;
};

// What the create panel lists: the public helper classes of the loaded plug-ins, by category and
// then by name.
std::vector<CreatableClass> HelperClasses(const PluginLoader& plugins);

class HostCreateMode : public ViewportMouseHandler {
 public:
  HostCreateMode(IObjParam& ip, Scene& scene, ViewportPanel& viewports);
  ~HostCreateMode() override;  // leaves create mode
  HostCreateMode(const HostCreateMode&) = delete;
  HostCreateMode& operator=(const HostCreateMode&) = delete;

  // Leaves create mode if it is on, then starts it for the class. False, with create mode off,
  // when the class refuses (OkToCreate), makes no object, or its object has no creation callback.
  bool Start(ClassDesc* descriptor);
  // Leaves create mode; nothing when it is off.
  void End();
  bool IsOn() const { return descriptor != nullptr; }
  // The class create mode makes objects of; null while it is off.
  ClassDesc* Class() const { return descriptor; }

  // The object that the next mouse events create, and its node once point 0 is taken.
  Object* WaitingObject() const { return object; }
  HostNode* NodeInCreation() const { return node; }
  // The nodes kept since Start, in order.
  const std::vector<HostNode*>& MadeNodes() const { return made; }

  bool ViewportMessage(HostViewport& viewport, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam) override;
  // Called with each node kept, once its creation is over.
  std::function<void(HostNode*)> nodeMade;

 private:
  bool StartObject();
  void Send(HostViewport& viewport, int mouseMessage, const IPoint2& cursor);
  bool MakeNode();
  void FinishCreation(bool keep);
  void EndPress();

  IObjParam& ip;
  Scene& scene;
  ViewportPanel& viewports;
  ClassDesc* descriptor = nullptr;
  Object* object = nullptr;  // the host's until its node takes it
  CreateMouseCallBack* callback = nullptr;
  HostNode* node = nullptr;
  Matrix3 nodeTM;
  int points = 0;
  bool buttonDown = false;
  HWND captureWindow = nullptr;
  IPoint2 lastCursor;
  std::vector<HostNode*> made;
};
