// Scene nodes, implemented by the host.
#pragma once

#include "geometry.h"
#include "interval.h"
#include "object.h"

class INode : public ReferenceTarget {
 public:
  // The node's object as evaluated at time t (modifiers applied, space warps included).
  virtual ObjectState EvalWorldState(TimeValue t, BOOL evalHidden = TRUE) = 0;
  virtual Object* GetObjectRef() = 0;

  virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr) = 0;
  virtual void SetNodeTM(TimeValue t, Matrix3& tm) = 0;
  // Object to world: the node transform with the object offset applied first.
  virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) = 0;

  virtual const char* GetName() = 0;
  virtual void SetName(const char* name) = 0;

  virtual Mtl* GetMtl() = 0;
  virtual void SetMtl(Mtl* material) = 0;

  virtual Point3 GetObjOffsetPos() = 0;
  virtual void SetObjOffsetPos(Point3 p) = 0;
  virtual Quat GetObjOffsetRot() = 0;
  virtual void SetObjOffsetRot(Quat q) = 0;
  virtual ScaleValue GetObjOffsetScale() = 0;
  virtual void SetObjOffsetScale(ScaleValue sv) = 0;

  // Moves the pivot to the centre of the object's bounding box, keeping the object in place in
  // the world (the object offset takes up the difference). moveObject: move the object instead.
  virtual void CenterPivot(TimeValue t, BOOL moveObject) = 0;

  // Removes the node from the scene and from the selection; the node must not be used afterwards.
  virtual int Delete(TimeValue t, int keepChildPosition) = 0;

  virtual int IsFrozen() = 0;
  virtual int Selected() = 0;
};
