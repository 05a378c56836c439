/*
 * Holds the nodes, materials and selection of the host's scene and answers the calls that plug-ins
 * make on a node. Calls that change a node through the INode interface write a line to the scene's
 * recorder before the change, while staged loading and the Place functions work silently. A node
 * owns its object but only points to its material, which belongs to the scene. Deletion goes
 * through Scene::Remove, which empties the node and marks it but keeps it allocated. Names given
 * to nodes also feed a table of highest numbers per base name, from which new names are made.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "record/recorder.h"
#include "scene/transforms.h"

namespace {
// The centre of an object's bounding box in its own coordinates; false when it has none.
bool ObjectCenter(Object* object, TimeValue t, Point3& center) {
  if (!object || !object->CanConvertToType(triObjectClassID)) return false;
  Object* converted = object->ConvertToType(t, triObjectClassID);
  if (!converted) return false;
  // The box is copied out by value because the converted object, and its mesh with it, may be
  // released on the next line.
  Box3 box = static_cast<TriObject*>(converted)->mesh.getBoundingBox();
  // Conversion may hand back the object itself, which the node still owns; only a separate,
  // temporary result is released here.
  if (converted != object) converted->DeleteThis();
  if (box.IsEmpty()) return false;
  center = box.Center();
  return true;
}

}  // namespace

HostNode::HostNode(Scene& owner, Object* nodeObject, const std::string& nodeName)
    : scene(owner), object(nodeObject), name(nodeName) {}

HostNode::~HostNode() {
  if (object) object->DeleteThis();
}

HostCallRecorder& HostNode::Recorder() { return scene.recorder; }

ObjectState HostNode::EvalWorldState(TimeValue t, BOOL evalHidden) {
  Recorder().Record("EvalWorldState", "node=%s t=%d evalHidden=%d", name.c_str(), t, evalHidden);
  if (!object) return ObjectState();
  return object->Eval(t);
}

Matrix3 HostNode::GetNodeTM(TimeValue t, Interval* valid) {
  Recorder().Record("GetNodeTM", "node=%s t=%d", name.c_str(), t);
  // The node keeps one matrix with no animation, so the answer holds for all times whatever t was.
  if (valid) *valid = FOREVER;
  return nodeTM;
}

void HostNode::SetNodeTM(TimeValue t, Matrix3& tm) {
  // The matrix text is costly to build, so it is made only while a recording runs.
  if (Recorder().IsRecording())
    Recorder().Record("SetNodeTM", "node=%s t=%d tm=%s", name.c_str(), t, MatrixText(tm).c_str());
  nodeTM = tm;
}

Matrix3 HostNode::GetObjectTM(TimeValue, Interval* valid) {
  if (valid) *valid = FOREVER;
  // Points are row vectors, so the left matrix applies first: object coordinates go through the
  // offset, then through the node.
  return ObjectOffsetMatrix(offsetPosition, offsetRotation, offsetScale) * nodeTM;
}

void HostNode::SetName(const char* newName) {
  Recorder().Record("SetName", "node=%s name=%s", name.c_str(), newName ? newName : "");
  name = newName ? newName : "";
  // Counts the new name's number, so that NewNodeName does not hand out the same name later.
  scene.NoteNodeName(name);
}

void HostNode::SetMtl(Mtl* newMaterial) {
  // The cast requires that any material given to a node is a HostMaterial.
  const char* materialName =
      newMaterial ? static_cast<HostMaterial*>(newMaterial)->name.c_str() : "null";
  Recorder().Record("SetMtl", "node=%s material=%s", name.c_str(), materialName);
  material = newMaterial;
}

void HostNode::SetObjOffsetPos(Point3 p) {
  if (Recorder().IsRecording())
    Recorder().Record("SetObjOffsetPos", "node=%s pos=%s", name.c_str(), PointText(p).c_str());
  offsetPosition = p;
}

void HostNode::SetObjOffsetRot(Quat q) {
  Recorder().Record("SetObjOffsetRot", "node=%s rot=%g %g %g %g", name.c_str(), q.x, q.y, q.z, q.w);
  offsetRotation = q;
}

void HostNode::SetObjOffsetScale(ScaleValue sv) {
  if (Recorder().IsRecording())
    Recorder().Record("SetObjOffsetScale", "node=%s scale=%s axes=%g %g %g %g", name.c_str(),
                      PointText(sv.s).c_str(), sv.q.x, sv.q.y, sv.q.z, sv.q.w);
  offsetScale = sv;
}

void HostNode::PlaceObjectOffset(const Point3& p, const Quat& q, const ScaleValue& sv) {
  offsetPosition = p;
  offsetRotation = q;
  offsetScale = sv;
}

// Example with an unrotated node at the origin, no offset and a box centre of (0,0,5): the shift
// is (0,0,5) and the offset becomes (0,0,-5). Without moveObject the node then moves to (0,0,5)
// and the object stays in place; with it the node stays and the object drops by 5. A node without
// a usable box is left unchanged.
void HostNode::CenterPivot(TimeValue t, BOOL moveObject) {
  Recorder().Record("CenterPivot", "node=%s t=%d moveObject=%d", name.c_str(), t, moveObject);
  Point3 center;
  if (!ObjectCenter(object, t, center)) return;
  Matrix3 objectTM = GetObjectTM(t, nullptr);
  Point3 worldCenter = center * objectTM;
  Point3 worldShift = worldCenter - nodeTM.GetTrans();
  // The object offset takes up the shift, so that the object stays where it is in the world and
  // the pivot moves to its centre; with moveObject the pivot stays and the object's centre comes
  // to it instead.
  Matrix3 axes = nodeTM;
  // The offset is measured in the node's own axes, so the world shift is taken back through them:
  // under a node scaled by 2, a world shift of 4 changes the offset by 2.
  axes.NoTrans();
  offsetPosition -= Inverse(axes).VectorTransform(worldShift);
  if (!moveObject) nodeTM.SetTrans(worldCenter);
}

int HostNode::Delete(TimeValue t, int keepChildPosition) {
  Recorder().Record("Delete", "node=%s t=%d keepChildPosition=%d", name.c_str(), t,
                    keepChildPosition);
  // A second call on the same node is still recorded but changes nothing and returns 0.
  if (deleted) return 0;
  scene.Remove(this);
  return 1;
}

int HostNode::Selected() { return scene.IsSelected(this) ? 1 : 0; }

RefResult HostNode::NotifyDependents(Interval changeInterval, PartID partId, RefMessage message,
                                     SClass_ID superclassFilter, BOOL propagate,
                                     RefTargetHandle target) {
  notifications++;
  Recorder().Record("NotifyDependents",
                    "target=%s interval=%d..%d part=0x%lx message=0x%lx filter=0x%lx "
                    "propagate=%d to=%s",
                    name.c_str(), changeInterval.Start(), changeInterval.End(), partId, message,
                    superclassFilter, propagate, target ? "target" : "null");
  return REF_SUCCEED;
}

void HostNode::ReplaceObject(Object* newObject) {
  // Setting the same object again must not release it, or the node would keep a freed pointer.
  // Null releases the old object and leaves the node empty.
  if (object && object != newObject) object->DeleteThis();
  object = newObject;
}

Scene::Scene(HostCallRecorder& hostRecorder) : recorder(hostRecorder) {}

Scene::~Scene() {
  // The nodes are cleared here by hand because member order would destroy them last, after the
  // materials they point to.
  selection.clear();
  nodes.clear();
}

void Scene::Clear() {
  selection.clear();
  nodes.clear();
  materials.clear();
  highestNodeNumbers.clear();
  time = 0;
}

HostNode* Scene::AddNode(Object* object, const std::string& name) {
  // The vector holds pointers to nodes, so the returned address stays valid when the vector grows.
  nodes.push_back(std::make_unique<HostNode>(*this, object, name));
  NoteNodeName(name);
  return nodes.back().get();
}

std::vector<HostNode*> Scene::Nodes() const {
  std::vector<HostNode*> live;
  for (const auto& node : nodes)
    if (!node->IsDeleted()) live.push_back(node.get());
  return live;
}

HostNode* Scene::FindNode(const std::string& name) const {
  for (const auto& node : nodes)
    if (!node->IsDeleted() && name == node->GetName()) return node.get();
  return nullptr;
}

HostMaterial* Scene::AddMaterial(const std::string& name) {
  materials.push_back(std::make_unique<HostMaterial>(name));
  return materials.back().get();
}

void Scene::ReplaceNodes(std::vector<StagedNode>& staged) {
  // Everything that can fail for memory is made before the old nodes go.
  std::vector<std::unique_ptr<HostNode>> made;
  // Covers this load only: a material already in the scene is not reused, even under the same
  // name.
  std::map<std::string, HostMaterial*> materialOfName;
  made.reserve(staged.size());
  nodes.reserve(nodes.size() + staged.size());
  selection.reserve(selection.size() + staged.size());
  for (StagedNode& node : staged) {
    // The node starts without an object, so the staged entry remains the sole owner if a later
    // allocation throws.
    made.push_back(std::make_unique<HostNode>(*this, nullptr, node.name));
    HostNode& to = *made.back();
    to.nodeTM = node.nodeTM;
    to.PlaceObjectOffset(node.offsetPosition, node.offsetRotation, node.offsetScale);
    to.frozen = node.frozen;
    if (!node.hasMaterial) continue;
    auto found = materialOfName.find(node.materialName);
    if (found == materialOfName.end())
      found = materialOfName.emplace(node.materialName, AddMaterial(node.materialName)).first;
    to.material = found->second;
  }
  // Nodes() returns a separate list, and Remove keeps the entries of the scene's own vector, so
  // removing during the walk is sound.
  for (HostNode* old : Nodes()) Remove(old);
  for (size_t i = 0; i < made.size(); i++) {
    // Ownership passes with release(); otherwise both the staged entry and the node would delete
    // the object.
    made[i]->object = staged[i].object.release();
    NoteNodeName(made[i]->GetName());
    nodes.push_back(std::move(made[i]));
    if (staged[i].selected) selection.push_back(nodes.back().get());
  }
  staged.clear();
}

void Scene::NoteNodeName(const std::string& name) {
  const size_t kMaxDigits = 9;                                   // a number that fits an int
  size_t digitsStart = name.find_last_not_of("0123456789") + 1;  // 0 when all are digits
  // Names without trailing digits, empty names and numbers of ten or more digits are not counted.
  if (digitsStart == name.size() || name.size() - digitsStart > kMaxDigits) return;
  int number = (int)strtol(name.c_str() + digitsStart, nullptr, 10);
  // "Dummy07" has its digits at 5, so it is kept as 7 under "Dummy". A base seen for the first
  // time starts at 0.
  int& highest = highestNodeNumbers[name.substr(0, digitsStart)];
  if (number > highest) highest = number;
}

std::string Scene::NewNodeName(const std::string& baseName) {
  int& highest = highestNodeNumbers[baseName];
  highest++;
  char number[16];
  // Two digits are a minimum width: after 7 comes "08", after 99 comes "100".
  snprintf(number, sizeof(number), "%02d", highest);
  return baseName + number;
}

void Scene::Select(HostNode* node) {
  // Keeps each node in the selection at most once; selecting it again does not change its place in
  // the order.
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
  node->ReplaceObject(nullptr);
}
