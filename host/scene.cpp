/*
 * Keeps the nodes, materials and selection that plug-ins work on, and records many of the node
 * calls for later inspection. A Scene owns its HostNodes, and each node owns its object and refers
 * back to the scene for the recorder, selection and removal. Deleting a node only marks it and
 * frees its object; the node itself stays in the list, so pointers to it remain usable while
 * lookups skip it.
 */
#include "scene.h"

#include <algorithm>

#include "recorder.h"
#include "transforms.h"

namespace {
// The centre of an object's bounding box in its own coordinates; false when it has none.
bool ObjectCentre(Object* object, TimeValue t, Point3& centre) {
  if (!object || !object->CanConvertToType(triObjectClassID)) return false;
  Object* converted = object->ConvertToType(t, triObjectClassID);
  if (!converted) return false;
  Box3 box = static_cast<TriObject*>(converted)->mesh.getBoundingBox();
  // Conversion may return the object itself, which its node still owns; only a separate result is
  // deleted.
  if (converted != object) converted->DeleteThis();
  if (box.IsEmpty()) return false;
  centre = box.Center();
  return true;
}
}  // namespace

HostNode::HostNode(Scene& owner, Object* nodeObject, const std::string& nodeName)
    : scene(owner), object(nodeObject), name(nodeName) {}

// The node owns its object and releases it through DeleteThis, not through a plain delete.
HostNode::~HostNode() {
  if (object) object->DeleteThis();
}

HostCallRecorder& HostNode::Recorder() { return scene.recorder; }

ObjectState HostNode::EvalWorldState(TimeValue t, BOOL evalHidden) {
  Recorder().Record("EvalWorldState", "node=%s t=%d evalHidden=%d", name.c_str(), t, evalHidden);
  // A node whose object has been removed gives an empty state instead of evaluating a null
  // pointer.
  if (!object) return ObjectState();
  return object->Eval(t);
}

Matrix3 HostNode::GetNodeTM(TimeValue, Interval* valid) {
  // The node keeps a single matrix and ignores the time asked for, so the answer holds for all
  // times.
  if (valid) *valid = FOREVER;
  return nodeTM;
}

void HostNode::SetNodeTM(TimeValue t, Matrix3& tm) {
  Recorder().Record("SetNodeTM", "node=%s t=%d tm=%s", name.c_str(), t, MatrixText(tm).c_str());
  nodeTM = tm;
}

Matrix3 HostNode::GetObjectTM(TimeValue, Interval* valid) {
  if (valid) *valid = FOREVER;
  // Points multiply from the left, so the object offset applies first and the node's transform
  // after it.
  return ObjectOffsetMatrix(offsetPosition, offsetRotation, offsetScale) * nodeTM;
}

void HostNode::SetName(const char* newName) {
  Recorder().Record("SetName", "node=%s name=%s", name.c_str(), newName ? newName : "");
  name = newName ? newName : "";
}

void HostNode::SetMtl(Mtl* newMaterial) {
  // The cast relies on every material handed to a node being a HostMaterial; any other Mtl would
  // be misread here.
  const char* materialName =
      newMaterial ? static_cast<HostMaterial*>(newMaterial)->name.c_str() : "null";
  Recorder().Record("SetMtl", "node=%s material=%s", name.c_str(), materialName);
  material = newMaterial;
}

void HostNode::SetObjOffsetPos(Point3 p) {
  Recorder().Record("SetObjOffsetPos", "node=%s pos=%s", name.c_str(), PointText(p).c_str());
  offsetPosition = p;
}

void HostNode::SetObjOffsetRot(Quat q) {
  Recorder().Record("SetObjOffsetRot", "node=%s rot=%g %g %g %g", name.c_str(), q.x, q.y, q.z, q.w);
  offsetRotation = q;
}

void HostNode::SetObjOffsetScale(ScaleValue sv) {
  Recorder().Record("SetObjOffsetScale", "node=%s scale=%s axes=%g %g %g %g", name.c_str(),
                    PointText(sv.s).c_str(), sv.q.x, sv.q.y, sv.q.z, sv.q.w);
  offsetScale = sv;
}

// Sets the same three fields as the SetObjOffset methods, but leaves no entry in the record.
void HostNode::PlaceObjectOffset(const Point3& p, const Quat& q, const ScaleValue& sv) {
  offsetPosition = p;
  offsetRotation = q;
  offsetScale = sv;
}

void HostNode::CenterPivot(TimeValue t, BOOL moveObject) {
  Recorder().Record("CenterPivot", "node=%s t=%d moveObject=%d", name.c_str(), t, moveObject);
  Point3 centre;
  // With no object, or one without a usable mesh box, nothing moves, though the call has been
  // recorded.
  if (!ObjectCentre(object, t, centre)) return;
  Matrix3 objectTM = GetObjectTM(t, nullptr);
  Point3 worldCentre = centre * objectTM;
  Point3 worldShift = worldCentre - nodeTM.GetTrans();
  // The object offset takes up the shift, so that the object stays where it is in the world and
  // the pivot moves to its centre; with moveObject the pivot stays and the object's centre comes
  // to it instead.
  Matrix3 axes = nodeTM;
  axes.NoTrans();
  // The shift is measured in world axes while the offset lies in the node's, hence the inverse.
  // Take an unrotated, unscaled node at x = 10 with no offset and an object centred at x = 2: the
  // world centre is 12, the shift 2, the offset becomes -2. Moving the pivot to 12 leaves the
  // centre at 12; with moveObject the node stays at 10 and the centre lands there.
  offsetPosition -= Inverse(axes).VectorTransform(worldShift);
  if (!moveObject) nodeTM.SetTrans(worldCentre);
}

int HostNode::Delete(TimeValue t, int keepChildPosition) {
  Recorder().Record("Delete", "node=%s t=%d keepChildPosition=%d", name.c_str(), t,
                    keepChildPosition);
  // A second Delete is recorded but changes nothing and returns 0.
  if (deleted) return 0;
  scene.Remove(this);
  return 1;
}

int HostNode::Selected() { return scene.IsSelected(this) ? 1 : 0; }

// Only writes the message to the record and reports success; nothing is passed on to other
// objects.
RefResult HostNode::NotifyDependents(Interval changeInterval, PartID partId, RefMessage message,
                                     SClass_ID superclassFilter, BOOL propagate,
                                     RefTargetHandle target) {
  Recorder().Record("NotifyDependents",
                    "target=%s interval=%d..%d part=0x%lx message=0x%lx filter=0x%lx "
                    "propagate=%d to=%s",
                    name.c_str(), changeInterval.Start(), changeInterval.End(), partId, message,
                    superclassFilter, propagate, target ? "target" : "null");
  return REF_SUCCEED;
}

void HostNode::ReplaceObject(Object* newObject) {
  // Passing the object already held must not delete it, as it is stored again below.
  if (object && object != newObject) object->DeleteThis();
  object = newObject;
}

Scene::Scene(HostCallRecorder& hostRecorder) : recorder(hostRecorder) {}

Scene::~Scene() {
  // The selection holds plain pointers into `nodes`, so it is emptied before the nodes are
  // destroyed.
  selection.clear();
  nodes.clear();
}

HostNode* Scene::AddNode(Object* object, const std::string& name) {
  // Each node is allocated separately, so its address stays the same when the vector grows.
  nodes.push_back(std::make_unique<HostNode>(*this, object, name));
  return nodes.back().get();
}

std::vector<HostNode*> Scene::Nodes() const {
  std::vector<HostNode*> live;
  for (const auto& node : nodes)
    if (!node->IsDeleted()) live.push_back(node.get());
  return live;
}

// Names need not be unique; the earliest added live node wins.
HostNode* Scene::FindNode(const std::string& name) const {
  for (const auto& node : nodes)
    if (!node->IsDeleted() && name == node->GetName()) return node.get();
  return nullptr;
}

HostMaterial* Scene::AddMaterial(const std::string& name) {
  materials.push_back(std::make_unique<HostMaterial>(name));
  return materials.back().get();
}

void Scene::Select(HostNode* node) {
  // Null, deleted and already selected nodes are ignored, so a node appears in the selection at
  // most once.
  if (node && !node->IsDeleted() && !IsSelected(node)) selection.push_back(node);
}

void Scene::Deselect(HostNode* node) {
  selection.erase(std::remove(selection.begin(), selection.end(), node), selection.end());
}

bool Scene::IsSelected(const HostNode* node) const {
  return std::find(selection.begin(), selection.end(), node) != selection.end();
}

void Scene::Remove(HostNode* node) {
  Deselect(node);
  node->deleted = true;
  // Frees the object at once, although the node stays in the list.
  node->ReplaceObject(nullptr);
}
