// Triangle meshes.
//
// Arrays are owned by the mesh and sized only through the set... calls, which return FALSE and
// leave the array as it was when the count is negative or the memory cannot be had. A call that
// leaves an array's count as it is changes nothing, whatever its keep argument says. Texture faces
// and colour faces, when present, are meant to hold one entry per face, and setNumFaces resizes
// them along; getNumTVFaces and getNumVCFaces tell how many entries they really hold.
// The mesh does not check that face indices lie below the vertex counts; code that reads a mesh
// it did not build checks them itself.
#pragma once

#include "bitarray.h"
#include "geometry.h"
#include "types.h"

// Edge-visibility bits of Face::flags.
const DWORD EDGE_A = 0x1;
const DWORD EDGE_B = 0x2;
const DWORD EDGE_C = 0x4;
const DWORD EDGE_ALL = EDGE_A | EDGE_B | EDGE_C;
// The material ID sits in the high 16 bits of Face::flags.
const int FACE_MATID_SHIFT = 16;
const DWORD FACE_MATID_MASK = 0xFFFF;

// The 20-byte face record: three vertex indices, smoothing groups, flags.
class Face {
 public:
  DWORD v[3];
  DWORD smGroup;
  DWORD flags;

  Face() : v{0, 0, 0}, smGroup(0), flags(EDGE_ALL) {}
  void setVerts(DWORD a, DWORD b, DWORD c) {
    v[0] = a;
    v[1] = b;
    v[2] = c;
  }
  DWORD getVert(int corner) const { return v[corner]; }
  void setSmGroup(DWORD groups) { smGroup = groups; }
  MtlID getMatID() const { return (MtlID)((flags >> FACE_MATID_SHIFT) & FACE_MATID_MASK); }
  void setMatID(MtlID id) {
    flags = (flags & ~(FACE_MATID_MASK << FACE_MATID_SHIFT)) | ((DWORD)id << FACE_MATID_SHIFT);
  }
  void setEdgeVisFlags(DWORD visibleEdges) {
    flags = (flags & ~EDGE_ALL) | (visibleEdges & EDGE_ALL);
  }
  DWORD getEdgeVisFlags() const { return flags & EDGE_ALL; }
};
static_assert(sizeof(Face) == 20, "the face record is 20 bytes");

// Three texture-vertex (or colour-vertex) indices of one face.
class TVFace {
 public:
  DWORD t[3];
  TVFace() : t{0, 0, 0} {}
  TVFace(DWORD a, DWORD b, DWORD c) : t{a, b, c} {}
  void setTVerts(DWORD a, DWORD b, DWORD c) {
    t[0] = a;
    t[1] = b;
    t[2] = c;
  }
  DWORD getTVert(int corner) const { return t[corner]; }
};
static_assert(sizeof(TVFace) == 12, "the texture face record is 12 bytes");

typedef Point3 UVVert;
typedef Point3 VertColor;

class HOSTSDK_API Mesh {
 public:
  int numVerts;
  int numFaces;
  Point3* verts;
  Face* faces;

  int numTVerts;
  UVVert* tVerts;
  TVFace* tvFace;  // null, or numFaces entries

  int numCVerts;
  VertColor* vertCol;
  TVFace* vcFace;  // null, or numFaces entries

  BitArray vertSel;  // one bit per vertex
  BitArray faceSel;  // one bit per face

  Mesh();
  Mesh(const Mesh& other);
  ~Mesh();
  Mesh& operator=(const Mesh& other);
  // The stand-in's own: the host hands a mesh it has read to a new object without copying its
  // arrays; `other` is left empty.
  Mesh(Mesh&& other);
  Mesh& operator=(Mesh&& other);

  // keep: entries below the smaller count keep their values, new entries are default records.
  // synchSel: the vertex or face selection is resized along (keeping its bits with keep).
  BOOL setNumVerts(int count, BOOL keep = FALSE, BOOL synchSel = TRUE);
  BOOL setNumFaces(int count, BOOL keep = FALSE, BOOL synchSel = TRUE);
  BOOL setNumTVerts(int count, BOOL keep = FALSE);
  // Texture faces: count 0 removes them. With keep, the first min(oldCount, count) entries stay.
  BOOL setNumTVFaces(int count, BOOL keep = FALSE, int oldCount = 0);
  BOOL setNumVertCol(int count, BOOL keep = FALSE);
  BOOL setNumVCFaces(int count, BOOL keep = FALSE, int oldCount = 0);
  void FreeAll();
  // The stand-in's own, for a reader that writes every entry itself: gives an empty mesh its
  // vertex and face arrays, and the selections along, without setting the entries first, so that
  // none is written twice. Every entry must be written before it is read. FALSE, changing
  // nothing, when the mesh already has arrays, a count is negative or memory is short; it fails
  // when setNumVerts or setNumFaces are made to fail.
  BOOL setNumVertsAndFacesUnset(int vertexCount, int faceCount);

  int getNumVerts() const { return numVerts; }
  int getNumFaces() const { return numFaces; }
  int getNumTVerts() const { return numTVerts; }
  int getNumTVFaces() const { return tvFaceCount; }  // entries of tvFace (0 when null)
  int getNumVCFaces() const { return vcFaceCount; }  // entries of vcFace (0 when null)
  void setVert(int i, const Point3& p) { verts[i] = p; }
  Point3& getVert(int i) { return verts[i]; }

  // The material ID of face f (f must be a face index).
  MtlID getFaceMtlIndex(int f) const { return faces[f].getMatID(); }
  void setFaceMtlIndex(int f, MtlID id) { faces[f].setMatID(id); }

  // Face normals and averaged vertex normals of the current geometry. They are computed when
  // first read, so that building them costs nothing until someone looks; buildNormals drops
  // normals of an older geometry. Faces with a vertex index outside the vertex count get a zero
  // normal and add to no vertex.
  void buildNormals();
  Point3 getFaceNormal(int f) const;    // zero when f is not a face
  Point3 getVertexNormal(int v) const;  // zero when v is not a vertex

  // Drops cached data derived from the geometry (normals, bounding box).
  void InvalidateGeomCache();
  Box3 getBoundingBox();

 private:
  void CopyFrom(const Mesh& other);
  void TakeFrom(Mesh& other);
  void DropNormals();
  void ComputeNormals() const;
  // The normals' cache, filled on the first read.
  mutable bool normalsBuilt;
  mutable Point3* faceNormals;
  mutable int normalFaceCount;
  mutable Point3* vertexNormals;
  mutable int normalVertexCount;
  int tvFaceCount;  // entries allocated in tvFace
  int vcFaceCount;  // entries allocated in vcFace
};
