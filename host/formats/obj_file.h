// Wavefront OBJ files as the host's mesh commands read and write them: the files and the SDK's
// Mesh around the reader (obj_reader.h) and the writer (obj_writer.h).
#pragma once

#include <string>
#include <vector>

#include "formats/obj_reader.h"  // DescribeTooLargeMesh, for what a mesh read from a file says
#include "hostsdk/mesh.h"

struct ObjMesh {
  Mesh mesh;
  // Material ID i of the mesh's faces is the i-th distinct `usemtl` name in order of first use;
  // faces before any `usemtl` have the empty name.
  std::vector<std::string> materialNames;
};

// Reads `path` as obj_reader.h describes. False, with a one-line reason naming the file (and the
// line where the text is at fault), when the file cannot be read, holds no face, breaks a rule of
// the reader, or is too large for memory ("PATH: too large for memory (N faces)").
bool ReadObjFile(const std::string& path, ObjMesh& result, std::string& problem);

struct ObjWriteOptions {
  bool vertexColors = false;  // "v x y z r g b" from the mesh's vertex colours
  // Names for the faces' material IDs ("usemtl" lines); an ID without a name is written as
  // "id<N>" with N counted from 1. Empty: no "usemtl" lines.
  std::vector<std::string> materialNames;
  bool writeMaterials = false;
};

// Writes the mesh: "v" lines, "vt" lines when it has texture faces, and its faces ("f v/vt" or
// "f v", 1-based), each number in the shortest form that reads back exactly. False, with a
// reason, when the file cannot be written, or (before anything is written) when the mesh names a
// vertex it does not have or holds a coordinate that is not finite.
bool WriteObjFile(const std::string& path, const Mesh& mesh, const ObjWriteOptions& options,
                  std::string& problem);
