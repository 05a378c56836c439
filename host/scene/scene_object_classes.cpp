/*
 * Chooses by superclass and class id how an object is made, written and read. The two mesh classes
 * go through the mesh chunks, the light has no data of its own, and anything else is left to the
 * plug-in's Save and Load through adapters around the writer or reader. For loading, Create comes
 * first and Load then fills the object it made.
 */
#include "scene/scene_object_classes.h"

#include <cstdio>
#include <new>

#include "scene/chunk_io.h"
#include "scene/scene_mesh_chunks.h"
#include "scene/scene_objects.h"

namespace {
// The host's own classes hold a mesh, or nothing at all.
Mesh* HostMeshOf(Object* object) {
  // The casts below rest on both ids matching. The pointer returned is into the object, which
  // keeps owning the mesh.
  SClass_ID superclass = object->SuperClassID();
  Class_ID id = object->ClassID();
  if (superclass == GEOMOBJECT_CLASS_ID && id == triObjectClassID)
    return &static_cast<TriObject*>(object)->mesh;
  if (superclass == GEOMOBJECT_CLASS_ID && id == kProceduralMeshClassId)
    return &static_cast<ProceduralMeshObject*>(object)->mesh;
  return nullptr;
}

bool IsHostLight(Object* object) {
  return object->SuperClassID() == LIGHT_CLASS_ID && object->ClassID() == kLightClassId;
}

bool IsHostClass(Object* object) { return HostMeshOf(object) || IsHostLight(object); }
}  // namespace

std::string ObjectClassText(SClass_ID superclass, Class_ID id) {
  char text[64];
  snprintf(text, sizeof(text), "0x%08lX (0x%08lX, 0x%08lX)", superclass, id.PartA(), id.PartB());
  return text;
}

// Only a reference is kept, so the loader must outlive this object.
SceneObjectClasses::SceneObjectClasses(const PluginLoader& loader) : plugins(loader) {}

SceneObjectResult SceneObjectClasses::Save(Object* object, SceneChunkWriter& writer,
                                           std::string& problem) const {
  if (Mesh* mesh = HostMeshOf(object)) {
    if (WriteMeshChunks(writer, *mesh) == SceneChunkResult::kOk) return SceneObjectResult::kOk;
    problem = writer.Error().Message();
    return SceneObjectResult::kNotSaved;
  }
  if (IsHostLight(object)) return SceneObjectResult::kOk;
  ChunkSave save(writer);
  IOResult result = object->Save(&save);
  // The writer's state is asked before the plug-in's answer, so a chunk fault is reported even if
  // Save returned IO_OK.
  if (!save.Finished(problem)) return SceneObjectResult::kNotSaved;
  if (result != IO_OK) {
    problem = "its Save answered " + std::to_string(result);
    return SceneObjectResult::kNotSaved;
  }
  return SceneObjectResult::kOk;
}

SceneObjectResult SceneObjectClasses::Create(SClass_ID superclass, Class_ID id,
                                             OwnedObject& object) const {
  // Cleared first, so the caller holds null after any failure.
  object.reset();
  if (superclass == GEOMOBJECT_CLASS_ID && id == triObjectClassID) {
    object.reset(CreateNewTriObject());
  } else if (superclass == GEOMOBJECT_CLASS_ID && id == kProceduralMeshClassId) {
    object.reset(new (std::nothrow) ProceduralMeshObject(Mesh()));
  } else if (superclass == LIGHT_CLASS_ID && id == kLightClassId) {
    object.reset(new (std::nothrow) LightObject);
  } else {
    const LoadedPlugin* provider = nullptr;
    // The search runs to the end, so of two plug-ins with the same class the later loaded entry is
    // used.
    for (const LoadedPlugin& plugin : plugins.Loaded())
      if (plugin.kind == PluginKind::HelperObject &&
          plugin.classDesc->SuperClassID() == superclass && plugin.classDesc->ClassID() == id)
        provider = &plugin;
    if (!provider) return SceneObjectResult::kUnknownClass;
    object.reset(static_cast<Object*>(provider->classDesc->Create(TRUE)));
  }
  return object ? SceneObjectResult::kOk : SceneObjectResult::kNotMade;
}

SceneObjectResult SceneObjectClasses::Load(Object* object, SceneChunkReader& reader,
                                           std::string& problem) const {
  if (Mesh* mesh = HostMeshOf(object))
    return ReadMeshChunks(reader, *mesh, problem) == MeshChunksResult::kOk
               ? SceneObjectResult::kOk
               : SceneObjectResult::kNotLoaded;
  // Only the light gets here, as the mesh classes have returned above.
  if (IsHostClass(object)) return SceneObjectResult::kOk;
  ChunkLoad load(reader);
  IOResult result = object->Load(&load);
  // A Load may return with chunks still open. Closing them brings the reader back to the object's
  // chunk, whose offset the message below gives.
  load.CloseOpenChunks();
  SceneChunkError error;
  if (!load.Sound(error)) {
    problem = error.Message();
    return SceneObjectResult::kNotLoaded;
  }
  if (result != IO_OK) {
    problem = "offset " + std::to_string((unsigned long long)reader.ChunkOffset()) +
              ": its Load answered " + std::to_string(result);
    return SceneObjectResult::kNotLoaded;
  }
  return SceneObjectResult::kOk;
}
