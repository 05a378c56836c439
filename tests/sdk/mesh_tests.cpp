/*
 * Checks the packed Face record and Mesh's resizing, copying, moving, normals and bounding box.
 * Meshes come from MakeMesh and AddTextureFaces or from setNum calls on an empty Mesh, and the
 * tests then read the public arrays and counts directly. Selection sets follow the vertex and face
 * counts, and so do texture and colour faces once they exist, so some tests look at arrays they
 * never resized themselves. ScopedResizeFailure makes one chosen resize fail while it is in scope.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "hostsdk/mesh.h"
#include "hostsdk/standin.h"
#include "mesh_builders.h"
#include "record/recorder.h"
#include "resize_failure.h"

TEST(Face, RecordLayoutAndMaterialId) {
  // Five 32-bit fields: three vertex indices, smGroup and flags.
  static_assert(sizeof(Face) == 20, "");
  Face face;
  face.setVerts(1, 2, 3);
  face.setSmGroup(0x80000001u);
  face.setEdgeVisFlags(EDGE_A | EDGE_C);
  face.setMatID(4095);
  EXPECT_EQ(face.getMatID(), 4095);
  // The material ID fills the upper 16 bits of flags and the edge bits lie below it: 4095 << 16 is
  // 0x0FFF0000.
  EXPECT_EQ(face.flags, (4095u << 16) | EDGE_A | EDGE_C);
  // The largest 16-bit ID sets the top bit of flags, so a getter that extended the sign would
  // return -1.
  face.setMatID(65535);
  EXPECT_EQ(face.getMatID(), 65535);
  EXPECT_EQ(face.getEdgeVisFlags(), EDGE_A | EDGE_C)
      << "the material ID leaves the edge bits alone";
  EXPECT_EQ(face.smGroup, 0x80000001u);
}

TEST(Mesh, ResizeCallsReportTheirResult) {
  Mesh mesh;
  EXPECT_TRUE(mesh.setNumVerts(4));
  EXPECT_TRUE(mesh.setNumFaces(2));
  EXPECT_TRUE(mesh.setNumTVerts(3));
  EXPECT_TRUE(mesh.setNumTVFaces(2));
  EXPECT_TRUE(mesh.setNumVertCol(4));
  EXPECT_TRUE(mesh.setNumVCFaces(2));
  // Nothing here sized the selection sets directly; setNumVerts and setNumFaces did it.
  EXPECT_EQ(mesh.vertSel.GetSize(), 4);
  EXPECT_EQ(mesh.faceSel.GetSize(), 2);

  EXPECT_FALSE(mesh.setNumVerts(-1));
  EXPECT_FALSE(mesh.setNumFaces(-1));
  EXPECT_FALSE(mesh.setNumTVerts(-1));
  EXPECT_FALSE(mesh.setNumTVFaces(-1));
  EXPECT_FALSE(mesh.setNumVertCol(-1));
  EXPECT_FALSE(mesh.setNumVCFaces(-1));
  // At 20 bytes a face this asks for almost 43 GB, so a size computed in 32 bits would wrap to a
  // small number and seem to succeed.
  EXPECT_FALSE(mesh.setNumFaces(0x7FFFFFFF)) << "more than the address space";
  EXPECT_EQ(mesh.numVerts, 4);
  EXPECT_EQ(mesh.numFaces, 2);
  EXPECT_EQ(mesh.numTVerts, 3);
  EXPECT_EQ(mesh.numCVerts, 4);
  EXPECT_EQ(mesh.getNumTVFaces(), 2);
}

TEST(Mesh, AFailedResizeLeavesTheArrayAsItWas) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 5}});
  mesh.setNumVertCol(3);
  mesh.vertCol[2] = Point3(1.0f, 1.0f, 1.0f);
  {
    ScopedResizeFailure failure(MESH_SET_NUM_VERTCOL);
    // With keep FALSE a successful resize would reset the colours, but a failed one must leave
    // both the count and the old entries in place.
    EXPECT_FALSE(mesh.setNumVertCol(10, FALSE));
  }
  EXPECT_EQ(mesh.numCVerts, 3);
  EXPECT_EQ(mesh.vertCol[2], Point3(1.0f, 1.0f, 1.0f));
  {
    ScopedResizeFailure failure(MESH_SET_NUM_VCFACES);
    EXPECT_FALSE(mesh.setNumVCFaces(1));
  }
  // There were no colour faces before, so a failed first allocation must leave the pointer null.
  EXPECT_EQ(mesh.vcFace, nullptr);
  EXPECT_TRUE(mesh.setNumVertCol(10, FALSE)) << "the failure lasts only while it is set";
}

TEST(Mesh, ArraysLeftUnsetGoOnlyToAnEmptyMesh) {
  Mesh mesh;
  EXPECT_FALSE(mesh.setNumVertsAndFacesUnset(-1, 2));
  EXPECT_FALSE(mesh.setNumVertsAndFacesUnset(4, 0x7FFFFFFF)) << "more than the address space";
  {
    // The vertices could be had here and only the faces fail. That verts and vertSel stay empty
    // afterwards shows that nothing is kept from a half-finished call.
    ScopedResizeFailure failure(MESH_SET_NUM_FACES);
    EXPECT_FALSE(mesh.setNumVertsAndFacesUnset(4, 2));
  }
  EXPECT_EQ(mesh.verts, nullptr);
  EXPECT_EQ(mesh.vertSel.GetSize(), 0) << "a refusal changes nothing";
  ASSERT_TRUE(mesh.setNumVertsAndFacesUnset(4, 2));
  EXPECT_EQ(mesh.numVerts, 4);
  EXPECT_EQ(mesh.numFaces, 2);
  EXPECT_EQ(mesh.vertSel.GetSize(), 4);
  EXPECT_EQ(mesh.faceSel.GetSize(), 2);
  // This call leaves the new entries unset, so the test checks pointers and counts and never reads
  // a vertex or a face.
  ASSERT_NE(mesh.faces, nullptr);
  Point3* verts = mesh.verts;
  EXPECT_FALSE(mesh.setNumVertsAndFacesUnset(8, 8)) << "arrays already there";
  EXPECT_EQ(mesh.verts, verts);
  EXPECT_EQ(mesh.numFaces, 2);
  Mesh none;
  // Zero counts succeed but allocate nothing, so the pointers stay null.
  EXPECT_TRUE(none.setNumVertsAndFacesUnset(0, 0));
  EXPECT_EQ(none.faces, nullptr);
}

TEST(Mesh, KeepPreservesEntriesAndNewOnesAreDefaults) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 7}});
  mesh.faceSel.Set(0);
  ASSERT_TRUE(mesh.setNumFaces(2, TRUE));
  EXPECT_EQ(mesh.faces[0].getMatID(), 7);
  EXPECT_EQ(mesh.faces[0].v[2], 2u);
  EXPECT_EQ(mesh.faces[1].getMatID(), 0);
  // Comparing the whole flags word also covers the material ID bits: a new face has every edge
  // visible and ID 0.
  EXPECT_EQ(mesh.faces[1].flags, EDGE_ALL);
  EXPECT_EQ(mesh.faceSel[0], 1);
  ASSERT_TRUE(mesh.setNumVerts(5, TRUE));
  EXPECT_EQ(mesh.verts[2], Point3(2.0f, 4.0f, 6.0f));
  EXPECT_EQ(mesh.verts[4], Point3());
  ASSERT_TRUE(mesh.setNumFaces(3, FALSE));
  EXPECT_EQ(mesh.faces[0].getMatID(), 0) << "without keep every entry is a default record";
}

TEST(Mesh, TextureAndColorFacesFollowTheFaceCount) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 0}});
  AddTextureFaces(mesh, 3, {TVFace(2, 1, 0)});
  mesh.setNumVCFaces(1);
  // Both maps hold one entry at this point, so growing the faces from 1 to 3 must grow them too
  // and keep the first entry.
  ASSERT_TRUE(mesh.setNumFaces(3, TRUE));
  EXPECT_EQ(mesh.getNumTVFaces(), 3);
  EXPECT_EQ(mesh.getNumVCFaces(), 3);
  EXPECT_EQ(mesh.tvFace[0].t[0], 2u);
  ASSERT_TRUE(mesh.setNumTVFaces(0));
  EXPECT_EQ(mesh.tvFace, nullptr);
  EXPECT_EQ(mesh.getNumTVFaces(), 0);
  // A null tvFace is how the mesh shows that it has no texture faces, so resizing the faces must
  // not bring the array back.
  ASSERT_TRUE(mesh.setNumFaces(1));
  EXPECT_EQ(mesh.tvFace, nullptr) << "absent texture faces stay absent";
}

TEST(Mesh, TextureAndColorArraysKeepTheirEntriesAndFacesOnlyTheOldCount) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 0}});
  ASSERT_TRUE(mesh.setNumTVerts(2));
  ASSERT_TRUE(mesh.setNumVertCol(2));
  mesh.tVerts[1] = UVVert(0.5f, 0.25f, 0);
  mesh.vertCol[1] = VertColor(1, 0, 0);
  ASSERT_TRUE(mesh.setNumTVerts(3, TRUE));
  ASSERT_TRUE(mesh.setNumVertCol(3, TRUE));
  EXPECT_EQ(mesh.tVerts[1], UVVert(0.5f, 0.25f, 0));
  EXPECT_EQ(mesh.tVerts[2], UVVert());
  EXPECT_EQ(mesh.vertCol[1], VertColor(1, 0, 0));
  ASSERT_TRUE(mesh.setNumTVerts(4, FALSE));
  EXPECT_EQ(mesh.tVerts[1], UVVert()) << "without keep every entry is a default";

  // Of three faces' entries, keep with an old count of 1 keeps only the first.
  ASSERT_TRUE(mesh.setNumTVFaces(3));
  ASSERT_TRUE(mesh.setNumVCFaces(3));
  for (int f = 0; f < 3; f++) {
    // The fills are non-zero and differ between the maps, so a kept entry cannot be mistaken for a
    // default 0 or for one from the other map.
    mesh.tvFace[f] = TVFace(1, 1, 1);
    mesh.vcFace[f] = TVFace(2, 2, 2);
  }
  ASSERT_TRUE(mesh.setNumTVFaces(4, TRUE, 1));
  ASSERT_TRUE(mesh.setNumVCFaces(4, TRUE, 1));
  EXPECT_EQ(mesh.tvFace[0].t[0], 1u);
  EXPECT_EQ(mesh.tvFace[1].t[0], 0u);
  EXPECT_EQ(mesh.vcFace[0].t[0], 2u);
  EXPECT_EQ(mesh.vcFace[1].t[0], 0u);
}

TEST(Mesh, CopiesAreDeep) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 3}});
  AddTextureFaces(mesh, 2, {TVFace(0, 1, 1)});
  Mesh copy(mesh);
  // The original is changed only after the copy is made; if the arrays were shared, the copy would
  // show ID 9 and texture index 1.
  mesh.faces[0].setMatID(9);
  mesh.tvFace[0].t[0] = 1;
  EXPECT_EQ(copy.getFaceMtlIndex(0), 3);
  EXPECT_EQ(copy.tvFace[0].t[0], 0u);
  EXPECT_EQ(copy.numTVerts, 2);
  EXPECT_EQ(copy.faceSel.GetSize(), 1);
}

// A moved mesh hands over its arrays themselves, every count with them, and keeps nothing.
TEST(Mesh, AMoveTakesTheArraysAndLeavesTheSourceEmpty) {
  Mesh source;
  ASSERT_TRUE(source.setNumVerts(4));
  ASSERT_TRUE(source.setNumFaces(2));
  ASSERT_TRUE(source.setNumTVerts(3));
  ASSERT_TRUE(source.setNumTVFaces(2));
  ASSERT_TRUE(source.setNumVertCol(4));
  ASSERT_TRUE(source.setNumVCFaces(2));
  source.faces[1].setMatID(7);
  source.faceSel.Set(1);
  // The addresses are remembered because only equal pointers after the move tell a handover from a
  // copy with the same contents.
  const Point3* verts = source.verts;
  const Face* faces = source.faces;
  const TVFace* tvFace = source.tvFace;
  const TVFace* vcFace = source.vcFace;
  Mesh moved;
  ASSERT_TRUE(moved.setNumVerts(9));  // freed by the move
  moved = std::move(source);
  EXPECT_EQ(moved.verts, verts);
  EXPECT_EQ(moved.faces, faces);
  EXPECT_EQ(moved.tvFace, tvFace);
  EXPECT_EQ(moved.vcFace, vcFace);
  EXPECT_EQ(moved.numVerts, 4);
  EXPECT_EQ(moved.numFaces, 2);
  EXPECT_EQ(moved.numTVerts, 3);
  EXPECT_EQ(moved.getNumTVFaces(), 2);
  EXPECT_EQ(moved.numCVerts, 4);
  EXPECT_EQ(moved.getNumVCFaces(), 2);
  EXPECT_EQ(moved.faces[1].getMatID(), 7);
  EXPECT_TRUE(moved.faceSel[1]);
  EXPECT_EQ(moved.vertSel.GetSize(), 4);
  // The move constructor is tried on a mesh that was itself filled by a move, and must empty it in
  // turn.
  Mesh constructed(std::move(moved));
  EXPECT_EQ(constructed.faces, faces);
  EXPECT_EQ(constructed.getNumVCFaces(), 2);
  EXPECT_EQ(moved.faces, nullptr);
  EXPECT_EQ(source.verts, nullptr);
  EXPECT_EQ(source.faces, nullptr);
  EXPECT_EQ(source.tvFace, nullptr);
  EXPECT_EQ(source.vcFace, nullptr);
  // Resizes refuse negative counts, so a sum of 0 means that each of them is 0.
  EXPECT_EQ(source.numVerts + source.numFaces + source.numTVerts + source.numCVerts, 0);
  EXPECT_EQ(source.getNumTVFaces() + source.getNumVCFaces(), 0);
  EXPECT_EQ(source.faceSel.GetSize(), 0);
}

TEST(Mesh, NormalsSkipFacesWithIndicesPastTheVertices) {
  HostCallRecorder recorder;
  Mesh mesh(
      MakeMesh({Point3(0, 0, 0), Point3(1, 0, 0), Point3(0, 1, 0)}, {{0, 1, 2, 0}, {0, 1, 99, 0}}));
  mesh.buildNormals();
  // The edges from vertex 0 are (1, 0, 0) and (0, 1, 0), and their cross product is (0, 0, 1).
  EXPECT_EQ(mesh.getFaceNormal(0), Point3(0.0f, 0.0f, 1.0f));
  // Face 1 names vertex 99 of a mesh with three, so its normal stays zero and it adds nothing to
  // the vertices it shares with face 0.
  EXPECT_EQ(mesh.getFaceNormal(1), Point3());
  EXPECT_EQ(mesh.getVertexNormal(2), Point3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(recorder.Count("buildNormals"), 1);
  mesh.verts[2] = Point3(0, 0, 1);
  // Writing to verts directly does not tell the mesh, so the cached normals must be dropped by
  // hand. The edges are now (1, 0, 0) and (0, 0, 1), whose cross product is (0, -1, 0).
  mesh.InvalidateGeomCache();
  EXPECT_EQ(mesh.getFaceNormal(0), Point3(0.0f, -1.0f, 0.0f)) << "normals follow the geometry";
  EXPECT_EQ(mesh.getFaceNormal(2), Point3()) << "no such face";
}

TEST(Mesh, AResizeToTheSameCountKeepsTheArray) {
  Mesh mesh = MakeMesh(3, {{0, 1, 2, 0}});
  mesh.setNumVertCol(3);
  mesh.vertCol[1] = Point3(1.0f, 1.0f, 1.0f);
  VertColor* colors = mesh.vertCol;
  // An unchanged count leaves the array alone even with keep FALSE, so this call cannot be used to
  // reset the entries to defaults.
  EXPECT_TRUE(mesh.setNumVertCol(3, FALSE));
  EXPECT_EQ(mesh.vertCol, colors);
  EXPECT_EQ(mesh.vertCol[1], Point3(1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(mesh.setNumVertCol(4, FALSE));
  EXPECT_EQ(mesh.vertCol[1], Point3()) << "a new count without keep gives default entries";
}

// The box must be the one that growing a Box3 by each vertex in turn gives, to the bit: a NaN
// coordinate is never taken, and of two zeros of either sign the first one stays.
TEST(Mesh, TheBoundingBoxIsThatOfEveryVertexInTurn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The cases run from no points at all, where the box must equal a fresh Box3, through zeros of
  // both signs and a denormal (1e-40f), to a NaN in each coordinate in turn and values near the
  // float limit.
  const std::vector<std::vector<Point3>> cases = {
      {},
      {Point3(1, 2, 3)},
      {Point3(0.0f, -0.0f, 5), Point3(-0.0f, 0.0f, 5), Point3(2, -7, 1e-40f)},
      {Point3(-0.0f, 0.0f, 0), Point3(0.0f, -0.0f, -0.0f)},
      {Point3(nan, 1, 2), Point3(3, nan, -1), Point3(-4, 5, nan)},
      {Point3(3e38f, -3e38f, 1), Point3(-1, 1, 1), Point3(0.5f, 0.25f, 9)}};
  for (const std::vector<Point3>& points : cases) {
    Mesh mesh;
    ASSERT_TRUE(mesh.setNumVerts((int)points.size()));
    Box3 expected;
    for (size_t i = 0; i < points.size(); i++) {
      mesh.verts[i] = points[i];
      // Grown in vertex order, because the first zero met decides which sign the box keeps.
      expected += points[i];
    }
    Box3 box = mesh.getBoundingBox();
    // Bytes are compared because 0.0f == -0.0f is true, so comparing floats would miss a zero of
    // the wrong sign.
    EXPECT_EQ(memcmp(&box, &expected, sizeof(Box3)), 0)
        << "box " << box.pmin.x << " " << box.pmin.y << " " << box.pmin.z << " .. " << box.pmax.x
        << " " << box.pmax.y << " " << box.pmax.z << " for " << points.size() << " points";
  }
}
