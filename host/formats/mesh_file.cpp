/*
 * Routes a mesh to the OBJ or the glTF code by the kind of file. glTF works on a scene whose nodes
 * point at meshes: reading copies the single mesh out before the scene goes away, and writing
 * wraps the caller's mesh in a scene of one node.
 */
#include "formats/mesh_file.h"

#include "files/file_names.h"
#include "files/files.h"
#include "formats/gltf_file.h"

MeshFileKind MeshFileKindOfPath(const std::string& path) {
  GltfFormat format;
  if (!GltfFormatOfPath(path, format)) return MeshFileKind::kObj;
  return format == GltfFormat::kBinary ? MeshFileKind::kGltfBinary : MeshFileKind::kGltfText;
}

bool ReadMeshFile(const std::string& path, ObjMesh& result, std::string& problem) {
  if (MeshFileKindOfPath(path) == MeshFileKind::kObj) return ReadObjFile(path, result, problem);
  GltfScene scene;
  if (!ReadGltfFile(path, scene, problem)) return false;
  const Mesh* mesh = nullptr;
  int meshNodes = 0;
  for (const GltfNode& node : scene.nodes) {
    // Nodes without a mesh do not count, so two helpers and one mesh pass as one.
    if (!node.mesh) continue;
    mesh = node.mesh;
    meshNodes++;
  }
  if (meshNodes == 0) {
    problem = "no faces in " + path;
    return false;
  }
  if (meshNodes > 1) {
    problem = path + ": holds " + std::to_string(meshNodes) + " mesh nodes; the command takes one";
    return false;
  }
  result.mesh = *mesh;
  // The copy is judged by its face count: a difference from the source is reported as a mesh too
  // large for memory.
  if (result.mesh.numFaces != mesh->numFaces) {
    problem = DescribeTooLargeMesh(path, mesh->numFaces);
    return false;
  }
  result.materialNames = scene.materialNames;
  return true;
}

bool WriteMeshFile(const std::string& path, MeshFileKind kind, const std::string& nodeName,
                   const Mesh& mesh, const ObjWriteOptions& options, std::string& problem) {
  if (kind == MeshFileKind::kObj) return WriteObjFile(path, mesh, options, problem);
  GltfScene scene;
  GltfNode node;
  node.name = nodeName;
  // Borrowed, not copied: the mesh has to stay unchanged until the bytes are made.
  node.mesh = &mesh;
  scene.nodes.push_back(node);
  scene.materialNames = options.materialNames;
  std::string bytes;
  const GltfFormat format =
      kind == MeshFileKind::kGltfBinary ? GltfFormat::kBinary : GltfFormat::kText;
  if (!WriteGltfBytes(scene, format, bytes, problem)) {
    problem = path + ": " + problem;
    return false;
  }
  return WriteNewFile(path, bytes.data(), bytes.size(), problem);
}
