// glTF 2.0 files (.gltf with the buffer inside as a data URI, .glb with it in the binary chunk) as
// the host writes and reads them, through tinygltf: a flat list of nodes in the host's
// coordinates (Z up), each with a name and its object transform, and a mesh, or the stored
// fields of an object of a plug-in class, or nothing.
//
// Writing. Every node goes under one root node "Z up", whose matrix turns the host's Z-up axes
// into glTF's Y-up ones, so that viewers show the scene upright while each node keeps its own
// transform as the host holds it. A node's transform is written as a translation when it only
// moves (left out when it is the identity), else as a matrix, either way exact; one that shears,
// flattens or is not finite cannot be a glTF node and is refused.
// A mesh becomes one glTF mesh, shared by the nodes that point to the same Mesh, with one
// TRIANGLES primitive per material ID in ascending ID order, and the material of index ID. Each
// glTF vertex is one source vertex with one texture vertex and one colour vertex: a source vertex
// whose corners name other texture or colour vertices is split in two or more, the copies in
// the order first met, all in the order of the source vertices; vertices that no face uses are
// left out. POSITION, COLOR_0 (float RGB) where the mesh has colour faces, TEXCOORD_0 (u, 1 - v)
// where it has texture faces, and every accessor with its min and max. Material i is named
// after the file's materialNames[i], else "ID i+1". The fields of a node's object go into the
// node's extras as {"class": NAME, FIELD: number or [numbers], ...}; a node with line segments
// also gets a LINES mesh of them in one colour. Names are written as UTF-8, a byte that is not
// part of a UTF-8 sequence as U+FFFD.
//
// Reading. Every node of the default scene (or of the first, or every root node when there is
// none) is walked with its parents' transforms; nodes come out in that order, with transforms in
// the host's axes. A node with extras naming a class gives its fields (and no mesh); a node with a
// mesh gives a Mesh of its TRIANGLES, TRIANGLE_STRIP and TRIANGLE_FAN primitives, each
// primitive's material index as its faces' material ID (0 without one), COLOR_0 and TEXCOORD_0
// kept (white and 0, 0 for primitives without them); primitives of points and lines are skipped
// with a note; a node with neither is left out. Everything the file says is checked before it is
// used: every index against its array, every accessor against its buffer view and every view
// against its buffer, the types of every attribute, each index against the vertices, every
// number to be finite; buffers in other files are read only from the file's own folder, and a URI
// that leaves it, or a data URI that is not sound base64 of the stated length, is refused.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hostsdk/geometry.h"
#include "hostsdk/mesh.h"

// A stored field of a plug-in object: its name and its numbers (three for a colour). `whole`
// fields are written as integers.
struct GltfObjectField {
  std::string name;
  std::vector<double> numbers;
  bool whole = false;
};

struct GltfNode {
  std::string name;
  Matrix3 transform;                    // the node's object transform, in the host's axes
  const Mesh* mesh = nullptr;           // a triangle mesh, or null
  std::string objectClass;              // a plug-in object's class name, or ""
  std::vector<GltfObjectField> fields;  // the object's fields, when objectClass is set
  std::vector<Point3> lines;            // pairs of points of line segments, in the node's own space
  Point3 lineColor;
};

struct GltfScene {
  std::vector<GltfNode> nodes;
  // The names of material IDs, for the materials of those indices.
  std::vector<std::string> materialNames;
  // The meshes a read made, which its nodes point to.
  std::vector<std::unique_ptr<Mesh>> ownedMeshes;
  // What a read left out and why ("node 3: primitive 1 of mode LINES is skipped"), one per line.
  std::vector<std::string> notes;
};

enum class GltfFormat { kText, kBinary };

// .gltf is text, .glb binary; false for any other name.
bool GltfFormatOfPath(const std::string& path, GltfFormat& format);

// The file's bytes. False, with what is wrong (naming the node or mesh), when the scene cannot be
// written: a face that names a vertex, texture vertex or colour vertex the mesh does not have, a
// number that is not finite, a transform glTF cannot hold, or too large for memory.
bool WriteGltfBytes(const GltfScene& scene, GltfFormat format, std::string& bytes,
                    std::string& problem);

// Writes the file through staged outputs: the whole file appears or nothing changes.
bool WriteGltfFile(const std::string& path, const GltfScene& scene, std::string& problem);

// Reads `bytes` of a file whose external buffers are looked for in `folder` ("" for none
// allowed). False with "what is wrong" when the file is refused; `scene` is then empty.
bool ReadGltfBytes(const std::string& bytes, GltfFormat format, const std::string& folder,
                   GltfScene& scene, std::string& problem);

// Reads the file. False with "PATH: what is wrong" when it cannot be read or is refused.
bool ReadGltfFile(const std::string& path, GltfScene& scene, std::string& problem);
