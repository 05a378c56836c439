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
