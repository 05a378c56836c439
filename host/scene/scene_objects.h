// Objects the host's scene can hold besides plug-in objects.
#pragma once

#include "hostsdk/object.h"

// An editable mesh: the host's triangle-mesh object holding a copy of `mesh`. Null when memory is
// short.
TriObject* NewEditableMesh(const Mesh& mesh);
// The same, taking over the mesh's arrays in place of copying them; `mesh` is left empty, or as
// it was when no object can be had.
TriObject* NewEditableMesh(Mesh&& mesh);

const Class_ID kProceduralMeshClassId(0x0BEE, 0x0001);
const Class_ID kLightClassId(0x0BEE, 0x0002);

// A parametric object that is not itself a mesh: it converts into a new triangle-mesh object
// (a temporary the caller owns) holding a copy of its mesh.
class ProceduralMeshObject : public GeomObject {
 public:
  explicit ProceduralMeshObject(const Mesh& sourceMesh) : mesh(sourceMesh) {}
  void GetClassName(CStr& s) override { s = "Procedural"; }
  Class_ID ClassID() override { return kProceduralMeshClassId; }
  void InitNodeName(CStr& s) override { s = "Procedural"; }
  int CanConvertToType(Class_ID type) override { return type == triObjectClassID ? 1 : 0; }
  Object* ConvertToType(TimeValue t, Class_ID type) override;

  Mesh mesh;
};

// A light: it never becomes a mesh.
const SClass_ID LIGHT_CLASS_ID = 0x30;
class LightObject : public Object {
 public:
  void GetClassName(CStr& s) override { s = "Light"; }
  Class_ID ClassID() override { return kLightClassId; }
  SClass_ID SuperClassID() override { return LIGHT_CLASS_ID; }
  void InitNodeName(CStr& s) override { s = "Light"; }
};
