/*
 * Works out the expected pieces of a split directly from the source mesh and compares a finished
 * mesh with one of them. ReferenceSplit takes one material ID at a time, has MapUsedVertices
 * number the vertices its faces use, and copies vertices and faces under the new numbers. Texture
 * vertices go through the same steps with a map of their own. ExpectMeshIsPiece compares element
 * by element, so order and numbering have to agree, not just the shape.
 */
#include "split_reference.h"

#include <gtest/gtest.h>

namespace {
// IDs 0 to 4095 can have a piece.
const int kIdSetSize = 4096;

// For one kind of vertex: which vertices the marked faces use, and their numbers in the piece
// (-1: not used), given the corner indices of every face.
std::vector<int> MapUsedVertices(int vertexCount, const std::vector<bool>& faceMarked,
                                 const std::vector<std::vector<DWORD>>& corners) {
  // Corner values index this directly, so they must be below vertexCount.
  std::vector<bool> used(vertexCount, false);
  for (size_t f = 0; f < faceMarked.size(); f++)
    if (faceMarked[f])
      for (DWORD v : corners[f]) used[v] = true;
  std::vector<int> map(vertexCount, -1);
  // Numbers follow the old index order, not the order of use. If the marked faces use 5, 2 and 3,
  // then 2 maps to 0, 3 to 1 and 5 to 2.
  int k = 0;
  for (int v = 0; v < vertexCount; v++)
    if (used[v]) map[v] = k++;
  return map;
}
}  // namespace

std::vector<ReferencePiece> ReferenceSplit(const Mesh& mesh, const std::string& nodeName) {
  // A face whose ID is 4096 or more sets nothing here and ends up in no piece. A mesh with only
  // such faces gives an empty result.
  std::vector<bool> idPresent(kIdSetSize, false);
  for (int f = 0; f < mesh.numFaces; f++)
    if (mesh.getFaceMtlIndex(f) < kIdSetSize) idPresent[mesh.getFaceMtlIndex(f)] = true;
  bool textured = mesh.getNumTVFaces() > 0;
  std::vector<std::vector<DWORD>> faceCorners, textureCorners;
  for (int f = 0; f < mesh.numFaces; f++) {
    faceCorners.push_back({mesh.faces[f].v[0], mesh.faces[f].v[1], mesh.faces[f].v[2]});
    if (textured)
      textureCorners.push_back({mesh.tvFace[f].t[0], mesh.tvFace[f].t[1], mesh.tvFace[f].t[2]});
  }

  std::vector<ReferencePiece> pieces;
  // Pieces come out by ascending ID, whatever the order of the faces.
  for (int id = 0; id < kIdSetSize; id++) {
    if (!idPresent[id]) continue;
    std::vector<bool> faceMarked(mesh.numFaces);
    for (int f = 0; f < mesh.numFaces; f++) faceMarked[f] = mesh.getFaceMtlIndex(f) == id;
    ReferencePiece piece;
    piece.name = nodeName + "_ID_" + std::to_string(id + 1);
    piece.materialId = id;
    std::vector<int> vertexMap = MapUsedVertices(mesh.numVerts, faceMarked, faceCorners);
    // Walking the vertices in the order they were numbered puts the one mapped to k at position k
    // of the piece.
    for (int v = 0; v < mesh.numVerts; v++)
      if (vertexMap[v] >= 0) piece.vertices.push_back(mesh.verts[v]);
    for (int f = 0; f < mesh.numFaces; f++) {
      if (!faceMarked[f]) continue;
      // Copying the whole face keeps its smoothing group and flags; only the corners change. They
      // cannot become -1, because a marked face's own corners were counted as used.
      Face face = mesh.faces[f];
      for (int c = 0; c < 3; c++) face.v[c] = vertexMap[face.v[c]];
      piece.faces.push_back(face);
    }
    if (textured) {
      // Texture vertices are shared differently from mesh vertices, so the vertex map would not
      // fit them.
      std::vector<int> map = MapUsedVertices(mesh.numTVerts, faceMarked, textureCorners);
      for (int t = 0; t < mesh.numTVerts; t++)
        if (map[t] >= 0) piece.textureVertices.push_back(mesh.tVerts[t]);
      for (int f = 0; f < mesh.numFaces; f++)
        if (faceMarked[f])
          piece.textureFaces.push_back(
              TVFace(map[mesh.tvFace[f].t[0]], map[mesh.tvFace[f].t[1]], map[mesh.tvFace[f].t[2]]));
    }
    pieces.push_back(piece);
  }
  return pieces;
}

void ExpectMeshIsPiece(const Mesh& mesh, const ReferencePiece& piece) {
  // Sizes are asserted before each loop because the loops index both sides. A failed assertion
  // leaves only this function, and the calling test goes on.
  ASSERT_EQ(mesh.numVerts, (int)piece.vertices.size());
  for (int v = 0; v < mesh.numVerts; v++)
    EXPECT_EQ(mesh.verts[v], piece.vertices[v]) << "vertex " << v;
  ASSERT_EQ(mesh.numFaces, (int)piece.faces.size());
  for (int f = 0; f < mesh.numFaces; f++) {
    SCOPED_TRACE("face " + std::to_string(f));
    const Face& face = mesh.faces[f];
    const Face& expected = piece.faces[f];
    EXPECT_EQ(face.v[0], expected.v[0]);
    EXPECT_EQ(face.v[1], expected.v[1]);
    EXPECT_EQ(face.v[2], expected.v[2]);
    EXPECT_EQ(face.smGroup, expected.smGroup);
    EXPECT_EQ(face.flags, expected.flags) << "edge flags and material ID";
  }
  // The selection must be sized to the new face count and have no bit set.
  EXPECT_EQ(mesh.faceSel.GetSize(), mesh.numFaces);
  EXPECT_EQ(mesh.faceSel.NumberSet(), 0);
  EXPECT_EQ(mesh.vertSel.GetSize(), mesh.numVerts);
  EXPECT_EQ(mesh.getNumVCFaces(), 0);
  ASSERT_EQ(mesh.numTVerts, (int)piece.textureVertices.size());
  for (int t = 0; t < mesh.numTVerts; t++)
    EXPECT_EQ(mesh.tVerts[t], piece.textureVertices[t]) << "texture vertex " << t;
  ASSERT_EQ(mesh.getNumTVFaces(), (int)piece.textureFaces.size());
  for (int f = 0; f < mesh.getNumTVFaces(); f++) {
    SCOPED_TRACE("texture face " + std::to_string(f));
    for (int c = 0; c < 3; c++) EXPECT_EQ(mesh.tvFace[f].t[c], piece.textureFaces[f].t[c]);
  }
}
