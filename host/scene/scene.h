// The host's scene: nodes with their objects, materials, the selection and the current time.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "hostsdk/inode.h"

class HostCallRecorder;
class Scene;

// Releases an object through its own DeleteThis, which its module implements.
struct ObjectRelease {
  void operator()(Object* object) const {
    if (object) object->DeleteThis();
  }
};
typedef std::unique_ptr<Object, ObjectRelease> OwnedObject;

// A node made outside the scene (read from a file), waiting to take the place of the scene's
// nodes all at once.
struct StagedNode {
  std::string name;
  Matrix3 nodeTM;
  Point3 offsetPosition;
  Quat offsetRotation;
  ScaleValue offsetScale;
  bool hasMaterial = false;
  std::string materialName;
  bool selected = false;
  bool frozen = false;
  OwnedObject object;
};

class HostMaterial : public Mtl {
 public:
  explicit HostMaterial(const std::string& materialName) : name(materialName) {}
  void GetClassName(CStr& s) override { s = "Material"; }
  const std::string name;
};

class HostNode : public INode {
 public:
  HostNode(Scene& scene, Object* object, const std::string& name);
  ~HostNode() override;  // releases the object

  ObjectState EvalWorldState(TimeValue t, BOOL evalHidden) override;
  Object* GetObjectRef() override { return object; }
  Matrix3 GetNodeTM(TimeValue t, Interval* valid) override;
  void SetNodeTM(TimeValue t, Matrix3& tm) override;
  Matrix3 GetObjectTM(TimeValue t, Interval* valid) override;
  const char* GetName() override { return name.c_str(); }
  const std::string& Name() const { return name; }  // whole, with any byte a file gave it
  void SetName(const char* newName) override;
  Mtl* GetMtl() override { return material; }
  void SetMtl(Mtl* newMaterial) override;
  Point3 GetObjOffsetPos() override { return offsetPosition; }
  void SetObjOffsetPos(Point3 p) override;
  Quat GetObjOffsetRot() override { return offsetRotation; }
  void SetObjOffsetRot(Quat q) override;
  ScaleValue GetObjOffsetScale() override { return offsetScale; }
  void SetObjOffsetScale(ScaleValue sv) override;
  void CenterPivot(TimeValue t, BOOL moveObject) override;
  int Delete(TimeValue t, int keepChildPosition) override;
  int IsFrozen() override { return frozen ? 1 : 0; }
  int Selected() override;
  void GetClassName(CStr& s) override { s = "Node"; }
  RefResult NotifyDependents(Interval changeInterval, PartID partId, RefMessage message,
                             SClass_ID superclassFilter, BOOL propagate,
                             RefTargetHandle target) override;

  // For the host and tests: set without recording.
  void SetFrozen(bool isFrozen) { frozen = isFrozen; }
  // The colour the viewports draw the node's wires in (red, green, blue in 0..1).
  Point3 WireColor() const { return wireColor; }
  void SetWireColor(const Point3& color) { wireColor = color; }
  void PlaceNodeTM(const Matrix3& tm) { nodeTM = tm; }
  void PlaceMaterial(Mtl* newMaterial) { material = newMaterial; }
  void PlaceObjectOffset(const Point3& p, const Quat& q, const ScaleValue& sv);
  bool IsDeleted() const { return deleted; }
  // How often the node's dependents were told of a change (NotifyDependents).
  int NotificationCount() const { return notifications; }
  // Replaces the object, releasing the old one.
  void ReplaceObject(Object* newObject);

 private:
  friend class Scene;
  HostCallRecorder& Recorder();
  Scene& scene;
  Object* object;
  std::string name;
  Matrix3 nodeTM;
  Point3 offsetPosition;
  Quat offsetRotation;
  ScaleValue offsetScale;
  Mtl* material = nullptr;
  bool frozen = false;
  bool deleted = false;
  int notifications = 0;
  Point3 wireColor = Point3(0.3f, 0.65f, 0.9f);
};

class Scene {
 public:
  explicit Scene(HostCallRecorder& recorder);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new node that owns `object`.
  HostNode* AddNode(Object* object, const std::string& name);
  // Nodes not deleted, in creation order.
  std::vector<HostNode*> Nodes() const;
  HostNode* FindNode(const std::string& name) const;  // a live node, or null

  HostMaterial* AddMaterial(const std::string& name);

  // The staged nodes become the scene's nodes, in their order, and the nodes before them are
  // deleted (as Delete does). Nodes with the same material name share one new material; the
  // selected ones are selected in node order. The staged objects now belong to the scene.
  void ReplaceNodes(std::vector<StagedNode>& staged);

  // The name for a new node of this base name, as the host numbers them: "Dummy01", "Dummy02",
  // ... per base name, each above every number that a node of the scene has had after that base
  // (so that a loaded scene's names are not handed out again). Costs no walk over the nodes: a
  // split makes thousands of nodes in one go.
  std::string NewNodeName(const std::string& baseName);

  // Frees every node, object and material and forgets the names handed out: the scene as a new
  // one is, for a host that runs one input after another. Nothing may hold a node any more.
  void Clear();

  // The selection, in the order the nodes were selected.
  const std::vector<HostNode*>& Selection() const { return selection; }
  void Select(HostNode* node);
  void Deselect(HostNode* node);
  void ClearSelection() { selection.clear(); }
  bool IsSelected(const HostNode* node) const;

  TimeValue time = 0;
  HostCallRecorder& recorder;

 private:
  friend class HostNode;
  void Remove(HostNode* node);
  // Keeps the number of a name made of a base and digits ("Dummy07") for NewNodeName.
  void NoteNodeName(const std::string& name);

  // Deleted nodes stay allocated until the scene goes, so that a stale pointer never dangles.
  std::vector<std::unique_ptr<HostNode>> nodes;
  std::vector<std::unique_ptr<HostMaterial>> materials;
  std::vector<HostNode*> selection;
  std::map<std::string, int> highestNodeNumbers;  // per base name
};
