// Fuzzes the reading of scene files: the check of the chunk tree, a walk over every chunk with
// its payload read, and the decoding of every node's object data as an editable mesh, which is
// where a scene file's counts and indices meet arrays.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hostsdk/mesh.h"
#include "scene/scene_chunks.h"
#include "scene/scene_file_chunks.h"
#include "scene/scene_mesh_chunks.h"

namespace {
// Reads every vertex a face names, as the mesh's users do: a decoder that let a bad index through
// shows as a read outside an array.
float TouchEveryCorner(const Mesh& mesh) {
  float sum = 0.0f;
  for (int f = 0; f < mesh.numFaces; f++) {
    for (int corner = 0; corner < 3; corner++) {
      sum += mesh.verts[mesh.faces[f].v[corner]].x;
      if (mesh.tvFace) sum += mesh.tVerts[mesh.tvFace[f].t[corner]].x;
      if (mesh.vcFace) sum += mesh.vertCol[mesh.vcFace[f].t[corner]].x;
    }
  }
  return sum;
}

// Reads the raw payloads of the open chunk's chunks, decoding object data as a mesh, to any
// depth, without recursion.
void Walk(SceneChunkReader& reader) {
  std::vector<uint8_t> payload;
  const int topDepth = reader.Depth();
  while (true) {
    SceneChunkResult result = reader.OpenChunk();
    if (result != SceneChunkResult::kOk) {
      if (reader.Depth() == topDepth) return;
      reader.CloseChunk();
      continue;
    }
    if (reader.ChunkId() == kNodeObjectDataChunk && reader.HoldsChunks()) {
      Mesh mesh;
      std::string problem;
      if (ReadMeshChunks(reader, mesh, problem) == MeshChunksResult::kOk) {
        volatile float sink = TouchEveryCorner(mesh);
        (void)sink;
      }
      reader.CloseChunk();
      continue;
    }
    if (!reader.HoldsChunks()) {
      payload.resize(reader.PayloadSize());
      reader.Read(payload.data(), payload.size());
      reader.CloseChunk();
    }
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SceneChunkError error;
  if (CheckChunkTree(data, size, error) != SceneChunkResult::kOk) {
    (void)error.Message();
    return 0;
  }
  SceneChunkReader reader(data, size);
  Walk(reader);
  return 0;
}
