// Fuzzes the OBJ reader: any bytes, read as a file's text, and every index of what it accepts
// followed into its arrays, as the mesh built from it would be.
#include <cstddef>
#include <cstdint>

#include "formats/obj_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ObjMeshArrays mesh;
  ObjReadFailure failure;
  ObjReadResult result = ReadObjText(reinterpret_cast<const char*>(data), size, mesh, failure);
  if (result != ObjReadResult::kOk) {
    (void)DescribeObjReadFailure(result, failure, "fuzz.obj");
    return 0;
  }
  volatile float sink = 0.0f;
  for (size_t i = 0; i < mesh.corners.size(); i++)
    sink = sink + mesh.positions[mesh.corners[i] * 3];
  for (size_t i = 0; i < mesh.textureCorners.size(); i++)
    sink = sink + mesh.textureCoords[mesh.textureCorners[i] * 3];
  for (uint16_t id : mesh.materialIds) sink = sink + (float)mesh.materialNames.at(id).size();
  return 0;
}
