/*
 * Builds meshes with predictable contents. The count-based MakeMesh and ScatteredMesh both end in
 * the list-based MakeMesh, which sizes each array before filling it, and texture faces are added
 * to the finished mesh.
 */
#include "mesh_builders.h"

#include <cstddef>

Mesh MakeMesh(const std::vector<Point3>& vertices, const std::vector<TestFace>& faces) {
  Mesh mesh;
  mesh.setNumVerts((int)vertices.size());
  for (size_t i = 0; i < vertices.size(); i++) mesh.verts[i] = vertices[i];
  mesh.setNumFaces((int)faces.size());
  for (size_t f = 0; f < faces.size(); f++) {
    mesh.faces[f].setVerts(faces[f].a, faces[f].b, faces[f].c);
    mesh.faces[f].setMatID(faces[f].id);
  }
  return mesh;
}

Mesh MakeMesh(int vertexCount, const std::vector<TestFace>& faces) {
  std::vector<Point3> vertices;
  // Each vertex gets its own position, so its coordinates tell its number: vertex 2 is at (2, 4,
  // 6).
  for (int i = 0; i < vertexCount; i++) vertices.push_back(Point3((float)i, 2.0f * i, 3.0f * i));
  return MakeMesh(vertices, faces);
}

void AddTextureFaces(Mesh& mesh, int textureVertexCount, const std::vector<TVFace>& textureFaces) {
  mesh.setNumTVerts(textureVertexCount);
  for (int i = 0; i < textureVertexCount; i++) mesh.tVerts[i] = Point3((float)i, 0.5f * i, 0.0f);
  mesh.setNumTVFaces((int)textureFaces.size());
  for (size_t f = 0; f < textureFaces.size(); f++) mesh.tvFace[f] = textureFaces[f];
}

Mesh ScatteredMesh(int vertexCount, int faceCount, const std::vector<MtlID>& ids) {
  unsigned state = 12345;
  // The fixed seed and wrapping unsigned arithmetic make the sequence repeatable. A range of 0
  // would divide by zero, so drawing faces needs a non-empty `ids` and at least two vertices (2 *
  // 3 / 4 = 1 texture vertex).
  auto next = [&state](unsigned range) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % range;
  };
  const int textureVertexCount = vertexCount * 3 / 4;
  std::vector<TestFace> faces;
  std::vector<TVFace> textureFaces;
  for (int f = 0; f < faceCount; f++) {
    faces.push_back(
        {next(vertexCount), next(vertexCount), next(vertexCount), ids[next((unsigned)ids.size())]});
    textureFaces.push_back(
        TVFace(next(textureVertexCount), next(textureVertexCount), next(textureVertexCount)));
  }
  Mesh mesh = MakeMesh(vertexCount, faces);
  AddTextureFaces(mesh, textureVertexCount, textureFaces);
  return mesh;
}
