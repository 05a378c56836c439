// The mesh files of the host's mesh commands, of the kind their names give: Wavefront OBJ
// (obj_file.h), or glTF (.gltf, .glb: gltf_file.h) holding one mesh node.
#pragma once

#include <string>

#include "formats/obj_file.h"

enum class MeshFileKind { kObj, kGltfText, kGltfBinary };

// .gltf and .glb are glTF; every other name is OBJ.
MeshFileKind MeshFileKindOfPath(const std::string& path);

// Reads an OBJ file as ReadObjFile does, or the one mesh node of a glTF file: its mesh in its own
// coordinates (the node's transform is not applied), with the file's material names; the file's
// other nodes (helpers, empties) are not looked at. False, with a one-line reason naming the
// file, when it cannot be read, is refused, holds no faces ("no faces in PATH") or more than one
// mesh node.
bool ReadMeshFile(const std::string& path, ObjMesh& result, std::string& problem);

// Writes the mesh as WriteObjFile does, or as a glTF file of one node named `nodeName` with the
// mesh in its own coordinates, its colours where it has colour faces, and materials named from
// options.materialNames. `path` may be a temporary whose name is not of the kind.
bool WriteMeshFile(const std::string& path, MeshFileKind kind, const std::string& nodeName,
                   const Mesh& mesh, const ObjWriteOptions& options, std::string& problem);
