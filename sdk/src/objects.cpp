/*
 * Supplies the default behaviour of the object classes, and the triangle mesh object. The base
 * methods mostly do nothing or answer no, so a derived class overrides what it supports.
 * Notifications and validity updates are written to the call record, named through GetClassName,
 * and go no further. Mesh objects count themselves in a file-wide counter as they are made and
 * destroyed, which LiveTriObjectCount reports.
 */
#include <new>

#include "call_record.h"
#include "hostsdk/object.h"
#include "hostsdk/standin.h"

namespace {
int liveTriObjects = 0;
}

Animatable::Animatable() {}
Animatable::~Animatable() {}
void Animatable::GetClassName(CStr& s) { s = ""; }
Class_ID Animatable::ClassID() { return Class_ID(0, 0); }
SClass_ID Animatable::SuperClassID() { return 0; }
// The object must have come from new, and no pointer to it may be used afterwards.
void Animatable::DeleteThis() { delete this; }
void Animatable::BeginEditParams(IObjParam*, ULONG, Animatable*) {}
void Animatable::EndEditParams(IObjParam*, ULONG, Animatable*) {}

IOResult ReferenceMaker::Save(ISave*) { return IO_OK; }
IOResult ReferenceMaker::Load(ILoad*) { return IO_OK; }
RefResult ReferenceMaker::NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) {
  return REF_SUCCEED;
}

RefTargetHandle ReferenceTarget::Clone(RemapDir&) { return nullptr; }

RefResult ReferenceTarget::NotifyDependents(Interval changeInterval, PartID partId,
                                            RefMessage message, SClass_ID superclassFilter,
                                            BOOL propagate, RefTargetHandle target) {
  CStr className;
  GetClassName(className);
  RecordCall("NotifyDependents",
             "target=%s interval=%d..%d part=0x%lx message=0x%lx filter=0x%lx propagate=%d to=%s",
             className.data(), changeInterval.Start(), changeInterval.End(), partId, message,
             superclassFilter, propagate, target ? "target" : "null");
  return REF_SUCCEED;
}

int BaseObject::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
void BaseObject::SetExtendedDisplay(int) {}
int BaseObject::Display(TimeValue, INode*, ViewExp*, int) { return 0; }
void BaseObject::Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
// An emptied box, not an untouched one: the caller's old bounds are cleared, and adding an empty
// box to another changes nothing.
void BaseObject::GetWorldBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
void BaseObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }
CreateMouseCallBack* BaseObject::GetCreateMouseCallBack() { return nullptr; }

int Object::IsRenderable() { return 1; }
void Object::InitNodeName(CStr& s) { s = "Object"; }
int Object::UsesWireColor() { return TRUE; }
int Object::DoOwnSelectHilite() { return 0; }
BOOL Object::NormalAlignVector(TimeValue, Point3&, Point3&) { return FALSE; }
// By default an object is its own result, whatever the time.
ObjectState Object::Eval(TimeValue) { return ObjectState(this); }
int Object::CanConvertToType(Class_ID) { return 0; }
Object* Object::ConvertToType(TimeValue, Class_ID) { return nullptr; }

void Object::UpdateValidity(int channel, Interval valid) {
  CStr className;
  GetClassName(className);
  RecordCall("UpdateValidity", "target=%s channel=%d interval=%d..%d", className.data(), channel,
             valid.Start(), valid.End());
}

SClass_ID GeomObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }

SClass_ID HelperObject::SuperClassID() { return HELPER_CLASS_ID; }
int HelperObject::IsRenderable() { return 0; }

SClass_ID Mtl::SuperClassID() { return MATERIAL_CLASS_ID; }

TriObject::TriObject() { liveTriObjects++; }
TriObject::~TriObject() { liveTriObjects--; }
void TriObject::GetClassName(CStr& s) { s = "TriObject"; }
Class_ID TriObject::ClassID() { return triObjectClassID; }

// The mesh assignment copies the arrays, so the clone shares none with the original. Null is
// returned only when the object itself cannot be allocated; a mesh array that cannot be copied
// comes out empty instead.
RefTargetHandle TriObject::Clone(RemapDir&) {
  TriObject* copy = new (std::nothrow) TriObject;
  if (copy) copy->mesh = mesh;
  return copy;
}

int TriObject::CanConvertToType(Class_ID type) { return type == triObjectClassID ? 1 : 0; }

// Hands back this very object, not a copy: deleting the result would delete the original.
Object* TriObject::ConvertToType(TimeValue, Class_ID type) {
  return type == triObjectClassID ? this : nullptr;
}

void TriObject::InitNodeName(CStr& s) { s = "Mesh"; }

TriObject* CreateNewTriObject() { return new (std::nothrow) TriObject; }

int LiveTriObjectCount() { return liveTriObjects; }
