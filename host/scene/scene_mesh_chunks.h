// The object data of the host's editable meshes in scene files: one chunk per mesh array
// (scene_file_chunks.h). Reading checks every record size, count and index before the mesh
// takes it, since the file comes from outside.
#pragma once

#include <string>

#include "hostsdk/mesh.h"
#include "scene/scene_chunks.h"

// Writes the mesh's non-empty arrays and selections as chunks into the writer's open chunk.
SceneChunkResult WriteMeshChunks(SceneChunkWriter& writer, const Mesh& mesh);

enum class MeshChunksResult {
  kOk,
  kNotChunks,        // the object data holds raw bytes
  kPartialRecord,    // a chunk that is not a whole number of records
  kCountMismatch,    // texture or colour faces not one per face, a selection of the wrong size
  kIndexOutOfRange,  // a face naming a vertex (texture or colour vertex) the mesh does not have
  kOutOfMemory,
};

// Reads the chunks of the reader's open chunk into `mesh`, which is emptied first. Chunks with
// other ids are skipped; of two chunks with one id the later counts. On failure `problem` says
// what is wrong and where, and the mesh is left empty.
MeshChunksResult ReadMeshChunks(SceneChunkReader& reader, Mesh& mesh, std::string& problem);
