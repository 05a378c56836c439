/*
 * Makes editable meshes by filling a new triangle object, by copy or by move; if none can be made,
 * the source mesh stays untouched.
 */
#include "scene/scene_objects.h"

#include <utility>

TriObject* NewEditableMesh(const Mesh& mesh) {
  TriObject* object = CreateNewTriObject();
  if (object) object->mesh = mesh;
  return object;
}

TriObject* NewEditableMesh(Mesh&& mesh) {
  TriObject* object = CreateNewTriObject();
  if (object) object->mesh = std::move(mesh);
  return object;
}

Object* ProceduralMeshObject::ConvertToType(TimeValue, Class_ID type) {
  if (type != triObjectClassID) return nullptr;
  return NewEditableMesh(mesh);
}
