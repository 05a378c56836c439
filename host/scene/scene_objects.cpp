#include "scene/scene_objects.h"

TriObject* NewEditableMesh(const Mesh& mesh) {
  TriObject* object = CreateNewTriObject();
  if (object) object->mesh = mesh;
  return object;
}

Object* ProceduralMeshObject::ConvertToType(TimeValue, Class_ID type) {
  if (type != triObjectClassID) return nullptr;
  return NewEditableMesh(mesh);
}
