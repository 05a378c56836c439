// Small meshes for tests, written as lists of faces.
#pragma once

#include <vector>

#include "hostsdk/mesh.h"

struct TestFace {
  DWORD a, b, c;
  MtlID id;
};

// A mesh of `vertexCount` vertices (vertex i at (i, 2i, 3i)) and the faces given.
Mesh MakeMesh(int vertexCount, const std::vector<TestFace>& faces);
Mesh MakeMesh(const std::vector<Point3>& vertices, const std::vector<TestFace>& faces);

// Gives the mesh `textureVertexCount` texture vertices (vertex i at (i, 0.5i, 0)) and these
// texture faces, one per face.
void AddTextureFaces(Mesh& mesh, int textureVertexCount, const std::vector<TVFace>& textureFaces);

// A mesh whose faces name vertices at random (some vertices unused), with texture faces over 3/4
// as many texture vertices, and material IDs drawn from `ids`: each ID's vertices come in a
// scattered order. The same arguments give the same mesh.
Mesh ScatteredMesh(int vertexCount, int faceCount, const std::vector<MtlID>& ids);
