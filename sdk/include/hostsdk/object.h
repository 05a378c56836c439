// Scene objects: the animatable and reference bases, objects, helpers, materials and the
// triangle-mesh object.
//
// Virtual operations stand in the order of the host's virtual tables. Every default below is the
// host's own behaviour for a plug-in that does not override the operation.
#pragma once

#include "cstr.h"
#include "geometry.h"
#include "interval.h"
#include "mesh.h"
#include "types.h"

class Animatable;
class CreateMouseCallBack;
class ILoad;
class INode;
class IObjParam;
class ISave;
class Object;
class ReferenceTarget;
class RemapDir;
class SnapInfo;
class ViewExp;

typedef ReferenceTarget* RefTargetHandle;

// Flag of BeginEditParams: the object is edited in the create panel, while it is being created
// (without it, in the modify panel).
const ULONG BEGIN_EDIT_CREATE = 1;
// Flag of EndEditParams: the command panel removes the object's user interface.
const ULONG END_EDIT_REMOVEUI = 1;

// What an object is at one time: the object that evaluation produced.
class ObjectState {
 public:
  Object* obj;
  ObjectState() : obj(nullptr) {}
  explicit ObjectState(Object* object) : obj(object) {}
};

class HOSTSDK_API Animatable {
 public:
  Animatable();
  virtual void GetClassName(CStr& s);  // ""
  virtual Class_ID ClassID();          // Class_ID(0, 0)
  virtual SClass_ID SuperClassID();    // 0
  virtual ~Animatable();
  virtual void DeleteThis();                                                   // delete this
  virtual void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev);  // nothing
  virtual void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next);    // nothing
};

class HOSTSDK_API ReferenceMaker : public Animatable {
 public:
  virtual IOResult Save(ISave* isave);  // IO_OK, writes nothing
  virtual IOResult Load(ILoad* iload);  // IO_OK, reads nothing
  virtual RefResult NotifyRefChanged(Interval changeInterval, RefTargetHandle target,
                                     PartID& partId,
                                     RefMessage message);  // REF_SUCCEED
};

class HOSTSDK_API ReferenceTarget : public ReferenceMaker {
 public:
  virtual RefTargetHandle Clone(RemapDir& remap);  // null: the class cannot be copied
  // Tells the dependents of this target that it changed. The stand-in host records the call.
  virtual RefResult NotifyDependents(Interval changeInterval, PartID partId, RefMessage message,
                                     SClass_ID superclassFilter = NOTIFY_ALL, BOOL propagate = TRUE,
                                     RefTargetHandle target = nullptr);
};

// Maps references while an object graph is copied.
class RemapDir {
 public:
  virtual ~RemapDir() {}
  virtual RefTargetHandle FindMapping(RefTargetHandle from) = 0;
};

class HOSTSDK_API BaseObject : public ReferenceTarget {
 public:
  virtual int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p,
                      ViewExp* vpt);                                        // 0
  virtual void SetExtendedDisplay(int flags);                               // nothing
  virtual int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags);  // 0
  virtual void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p,
                    ViewExp* vpt);                                                    // nothing
  virtual void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box);  // empty box
  virtual void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box);  // empty box
  virtual CreateMouseCallBack* GetCreateMouseCallBack();                              // null
};

class HOSTSDK_API Object : public BaseObject {
 public:
  virtual int IsRenderable();                                             // 1
  virtual void InitNodeName(CStr& s);                                     // "Object"
  virtual int UsesWireColor();                                            // TRUE
  virtual int DoOwnSelectHilite();                                        // 0
  virtual BOOL NormalAlignVector(TimeValue t, Point3& pt, Point3& norm);  // FALSE
  virtual ObjectState Eval(TimeValue t);                                  // the object itself
  virtual int CanConvertToType(Class_ID type);                            // 0
  virtual Object* ConvertToType(TimeValue t, Class_ID type);              // null
  // Sets the validity of one channel (TOPO_CHAN_NUM ...). The stand-in host records the call.
  virtual void UpdateValidity(int channel, Interval valid);
};

class HOSTSDK_API GeomObject : public Object {
 public:
  SClass_ID SuperClassID() override;  // GEOMOBJECT_CLASS_ID
};

class HOSTSDK_API HelperObject : public Object {
 public:
  SClass_ID SuperClassID() override;  // HELPER_CLASS_ID
  int IsRenderable() override;        // 0
};

// A material. The stand-in host's materials carry only a name.
class HOSTSDK_API Mtl : public ReferenceTarget {
 public:
  SClass_ID SuperClassID() override;  // MATERIAL_CLASS_ID
};

// The host's triangle-mesh object, class (9, 0). It is its own evaluated result and converts to
// itself.
class HOSTSDK_API TriObject : public GeomObject {
 public:
  Mesh mesh;

  TriObject();
  ~TriObject() override;
  void GetClassName(CStr& s) override;              // "TriObject"
  Class_ID ClassID() override;                      // triObjectClassID
  RefTargetHandle Clone(RemapDir& remap) override;  // a new TriObject with a copy of the mesh
  int CanConvertToType(Class_ID type) override;     // 1 for triObjectClassID
  Object* ConvertToType(TimeValue t, Class_ID type) override;  // this for triObjectClassID
  void InitNodeName(CStr& s) override;                         // "Mesh"
};

// A new, empty triangle-mesh object, owned by the caller (released with DeleteThis), or null.
HOSTSDK_API TriObject* CreateNewTriObject();
