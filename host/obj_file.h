// Wavefront OBJ files as the host's mesh commands read and write them.
#pragma once

#include <string>
#include <vector>

#include "hostsdk/mesh.h"

struct ObjMesh {
  Mesh mesh;
  // Material ID i of the mesh's faces is the i-th distinct `usemtl` name in order of first use;
  // faces before any `usemtl` have the empty name.
  std::vector<std::string> materialNames;
};

// Reads `path`: vertices in file order; faces in file order, a face of more than three corners
// fan-triangulated from its first corner; texture vertices and texture faces only when every face
// names a texture vertex at every corner. False, with a one-line reason, when the file cannot be
// read or names a vertex, texture vertex or material it does not have.
bool ReadObjFile(const std::string& path, ObjMesh& result, std::string& error);

struct ObjWriteOptions {
  bool vertexColours = false;  // "v x y z r g b" from the mesh's vertex colours
  // Names for the faces' material IDs ("usemtl" lines); an ID without a name is written as
  // "id<N>" with N counted from 1. Empty: no "usemtl" lines.
  std::vector<std::string> materialNames;
  bool writeMaterials = false;
};

// Writes the mesh: "v" lines, "vt" lines when it has texture faces, and its faces ("f v/vt" or
// "f v", 1-based). False, with a reason, when the file cannot be written or the mesh names a
// vertex it does not have.
bool WriteObjFile(const std::string& path, const Mesh& mesh, const ObjWriteOptions& options,
                  std::string& error);
