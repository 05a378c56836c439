// DummyHelper: a helper object that marks a place in the scene, drawn as a wire cube or sphere
// with an optional axis tripod.
#pragma once

#include "hostsdk/object.h"

class DummyHelperCreateCallBack;
class GraphicsWindow;

class DummyHelper : public HelperObject {
 public:
  DummyHelper();  // from the class defaults

  void GetClassName(CStr& s) override;
  Class_ID ClassID() override;
  SClass_ID SuperClassID() override { return HELPER_CLASS_ID; }
  void DeleteThis() override { delete this; }

  // Scene files: six chunks, one per stored field (dummy_helper_ids.h).
  IOResult Save(ISave* isave) override;
  IOResult Load(ILoad* iload) override;

  // The object holds no references: every message succeeds.
  RefResult NotifyRefChanged(Interval changeInterval, RefTargetHandle target, PartID& partId,
                             RefMessage message) override;

  // A copy that takes every stored field of this object.
  RefTargetHandle Clone(RemapDir& remap) override;

  // What the object answers about itself.
  int IsRenderable() override;
  void InitNodeName(CStr& s) override;
  int UsesWireColor() override;
  int DoOwnSelectHilite() override;
  BOOL NormalAlignVector(TimeValue t, Point3& pt, Point3& norm) override;
  ObjectState Eval(TimeValue t) override;
  int CanConvertToType(Class_ID type) override;
  Object* ConvertToType(TimeValue t, Class_ID type) override;

  int suspendSnap;  // non-zero while the mouse creates the object
  int objectType;   // 1 sphere; every other value a cube
  int showBoundingObject;
  int showAxisTripod;
  float edgeLength;  // cube edge, sphere diameter
  float axisLength;  // tripod arrows, before the screen scaling
  int extDispFlags;
  Point3 objectColor;  // red, green, blue in 0..1

  // The class defaults that new objects start from; they follow the user's last settings.
  static int defaultShowBoundingObject;
  static float defaultEdgeLength;
  static int defaultObjectType;
  static Point3 defaultObjectColor;
  static void ResetClassDefaults();

  // Viewport display, picking, snapping and bounding boxes: dummy_helper_display.cpp,
  // dummy_helper_pick.cpp and dummy_helper_box.cpp.
  int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
  int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p,
              ViewExp* vpt) override;
  void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
  void SetExtendedDisplay(int flags) override;
  void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
  void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;

 private:
  // The routines behind them. Each sets the transform it draws in; the tripod's size follows
  // the viewport's screen scale at the object's position (ScreenScale).
  static float ScreenScale(ViewExp* vpt, const Matrix3& tm);
  void DrawBoundingObject(GraphicsWindow* gw, const Matrix3& tm, float size, bool selected,
                          bool frozen);
  static void DrawCube(GraphicsWindow* gw, float size);
  static void DrawSphere(GraphicsWindow* gw, float size);
  static void DrawAxisTripod(ViewExp* vpt, const Matrix3& tm, float length);
  static void DrawAxisArrow(GraphicsWindow* gw, const Point3& v);
  static void DrawAxisLabel(GraphicsWindow* gw, const Point3& at, const char* letter);
  Box3 BuildHelperBox(ViewExp* vpt, const Matrix3& tm, bool toObjectSpace);

 public:
  // Creation by mouse and the parameter rollup: dummy_helper_create.cpp and
  // dummy_helper_rollup.cpp. One rollup serves every object of the class: it edits the object of
  // the last BeginEditParams, and keeps the class defaults in step with what it shows.
  CreateMouseCallBack* GetCreateMouseCallBack() override;  // createCallBack, bound to this object
  void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) override;
  void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) override;
  // Tells the object's dependents that its shape changed and redraws the viewports.
  void NotifyAndRedraw();
  // The object the rollup edits: none while it is closed or detached.
  static DummyHelper* RollupObject();

  static HWND rollupWindow;         // none while the rollup is closed
  static IObjParam* hostInterface;  // the last BeginEditParams's, none after EndEditParams
  static DummyHelperCreateCallBack createCallBack;
};
