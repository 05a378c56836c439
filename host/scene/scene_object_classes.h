// The classes of object that the host's scene files can hold, and how each one's own chunk is
// written and read: the host's editable mesh, procedural mesh and light, which the host keeps
// itself, and the object classes of the loaded plug-ins, made through their class descriptors
// and kept by their own Save and Load.
#pragma once

#include <string>

#include "loader/plugin_loader.h"
#include "scene/scene.h"
#include "scene/scene_chunks.h"

enum class SceneObjectResult {
  kOk,
  kUnknownClass,  // neither the host nor a loaded plug-in provides the class
  kNotMade,       // the class descriptor made no object
  kNotSaved,      // the object's data could not be written
  kNotLoaded,     // the object's data could not be read
};

class SceneObjectClasses {
 public:
  explicit SceneObjectClasses(const PluginLoader& plugins);

  // Writes the object's own data into the writer's open chunk.
  SceneObjectResult Save(Object* object, SceneChunkWriter& writer, std::string& problem) const;
  // A new object of the class, made as for loading (a plug-in's descriptor gets Create(TRUE)).
  SceneObjectResult Create(SClass_ID superclass, Class_ID id, OwnedObject& object) const;
  // Reads the reader's open chunk into an object that Create made. A plug-in object's Load gets
  // an ILoad limited to that chunk; the reader is back in the chunk when this returns.
  SceneObjectResult Load(Object* object, SceneChunkReader& reader, std::string& problem) const;

 private:
  const PluginLoader& plugins;
};

// "0x00000050 (0x3B6B1D39, 0x74C03244)": a class as messages name it.
std::string ObjectClassText(SClass_ID superclass, Class_ID id);
