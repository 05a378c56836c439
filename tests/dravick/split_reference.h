// The pieces a split by material ID should make, worked out the slow, plain way in the test:
// ID by ID, each time over every face and every vertex of the mesh.
#pragma once

#include <string>
#include <vector>

#include "hostsdk/mesh.h"

struct ReferencePiece {
  std::string name;
  int materialId;
  std::vector<Point3> vertices;
  std::vector<Face> faces;
  std::vector<Point3> textureVertices;  // empty when the source has no texture faces
  std::vector<TVFace> textureFaces;     // likewise
};

// The pieces of `mesh`, the mesh of a node named `nodeName`, in creation order. The mesh must be
// consistent (every index below its count).
std::vector<ReferencePiece> ReferenceSplit(const Mesh& mesh, const std::string& nodeName);

// Checks that `mesh` holds exactly the piece.
void ExpectMeshIsPiece(const Mesh& mesh, const ReferencePiece& piece);
