/*
 * Owns a mesh's vertex, face, texture and colour arrays, resizes and copies them, and derives
 * normals and the bounding box. Each resize builds the new arrays first and replaces the old ones
 * only once everything that can fail has succeeded. Normals are a cache: replacing the vertex or
 * face arrays drops them, and the first query afterwards computes them again. Texture and colour
 * faces run parallel to the faces but keep counts of their own. Resize calls can be made to fail
 * on demand through the flags and countdowns at the top.
 */
#include "hostsdk/mesh.h"

#if defined(__i386__) || defined(__x86_64__)
#include <xmmintrin.h>

#include "hostsdk/processor_features.h"
#define MESH_BOX_WITH_SSE 1
#endif

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "allocation.h"
#include "call_record.h"
#include "hostsdk/standin.h"

namespace {
bool resizeFailures[MESH_RESIZE_CALL_COUNT] = {};
int callsUntilFailure[MESH_RESIZE_CALL_COUNT] = {};  // 0: none armed

// Each resize method asks this first. The permanent flag wins and leaves the countdown untouched;
// an armed countdown of 2 lets one call pass (2 to 1), fails the next (1 to 0) and is then
// disarmed.
bool ShouldFail(MeshResizeCall call) {
  if (resizeFailures[call]) return true;
  if (callsUntilFailure[call] <= 0) return false;
  return --callsUntilFailure[call] == 0;
}

// A new array of `count` elements: the first min(keptCount, count) copied from `old`, the rest
// default elements. Sets `array` to null for a count of 0. False when memory is short.
template <class T>
bool AllocateResized(T*& array, int count, const T* old, int keptCount) {
  array = nullptr;
  if (count == 0) return true;
  // Guards the byte count below against wrapping round, which would allocate too little.
  if ((size_t)count > SIZE_MAX / sizeof(T)) return false;
  array = static_cast<T*>(SdkAllocate((size_t)count * sizeof(T)));
  if (!array) return false;
  int copied = keptCount < count ? keptCount : count;
  if (!old) copied = 0;
  // Elements are moved as raw bytes and later released with free, so T must need neither a copy
  // constructor nor a destructor.
  if (copied > 0) memcpy(array, old, (size_t)copied * sizeof(T));
  for (int i = copied; i < count; i++) new (&array[i]) T();
  return true;
}

// Resizes an array of `allocatedCount` entries to `count`, its first `keptCount` entries kept.
template <class T>
bool ResizeArray(T*& array, int& allocatedCount, int count, int keptCount) {
  if (count < 0) return false;
  if (count == allocatedCount) return true;
  T* resized;
  // On failure the old array and its count are still in place.
  if (!AllocateResized(resized, count, array, keptCount)) return false;
  free(array);
  array = resized;
  allocatedCount = count;
  return true;
}

// Texture faces and colour faces: with keep, the first min(oldCount, allocated) entries stay.
int KeptFaceIndices(bool keep, int oldCount, int allocatedCount) {
  if (!keep) return 0;
  return oldCount < allocatedCount ? oldCount : allocatedCount;
}

template <class T>
bool CopyArray(T*& array, const T* source, int count) {
  // A null source counts as empty, so success can still mean a null array; CopyFrom tests the
  // pointer before it takes over the count.
  return AllocateResized(array, source ? count : 0, source, count);
}

#ifdef MESH_BOX_WITH_SSE
// Asked once, as the library loads.
const bool hasSse = ProcessorHasSse();

// Grows low and high (x, y, z each) to hold the points, a point's three coordinates at once.
// minps gives its second operand unless the first is smaller, maxps unless it is larger: exactly
// Box3's `if (p < low) low = p`, for a NaN (never taken) and for zeros of both signs (the first
// one stays) alike, so the box is the same to the bit. The x87 comparisons cost a piece of a
// split as much as filling it.
__attribute__((target("sse"), force_align_arg_pointer)) void GrowBoxSse(const Point3* points,
                                                                        int count, float* low,
                                                                        float* high) {
  // The fourth lane is padding and is dropped when the results are stored back.
  __m128 lowest = _mm_setr_ps(low[0], low[1], low[2], 0.0f);
  __m128 highest = _mm_setr_ps(high[0], high[1], high[2], 0.0f);
  for (int i = 0; i < count; i++) {
    // x and y as one 8-byte load, then z: a 16-byte load would read past the last point.
    __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&points[i].x));
    __m128 p = _mm_movelh_ps(xy, _mm_load_ss(&points[i].z));
    lowest = _mm_min_ps(p, lowest);
    highest = _mm_max_ps(p, highest);
  }
  float lows[4], highs[4];
  _mm_storeu_ps(lows, lowest);
  _mm_storeu_ps(highs, highest);
  for (int axis = 0; axis < 3; axis++) {
    low[axis] = lows[axis];
    high[axis] = highs[axis];
  }
}
#endif
}  // namespace

void SetMeshResizeFailure(MeshResizeCall call, BOOL fail) {
  if (call < 0 || call >= MESH_RESIZE_CALL_COUNT) return;
  resizeFailures[call] = fail != FALSE;
}

void SetMeshResizeFailureAt(MeshResizeCall call, int nth) {
  if (call < 0 || call >= MESH_RESIZE_CALL_COUNT) return;
  callsUntilFailure[call] = nth > 0 ? nth : 0;
}

Mesh::Mesh()
    : numVerts(0),
      numFaces(0),
      verts(nullptr),
      faces(nullptr),
      numTVerts(0),
      tVerts(nullptr),
      tvFace(nullptr),
      numCVerts(0),
      vertCol(nullptr),
      vcFace(nullptr),
      normalsBuilt(false),
      faceNormals(nullptr),
      normalFaceCount(0),
      vertexNormals(nullptr),
      normalVertexCount(0),
      tvFaceCount(0),
      vcFaceCount(0) {}

// CopyFrom needs null arrays and zero counts to start from: it frees nothing, and leaves a count
// as it was when an allocation fails.
Mesh::Mesh(const Mesh& other) : Mesh() { CopyFrom(other); }

Mesh::~Mesh() { FreeAll(); }

Mesh& Mesh::operator=(const Mesh& other) {
  if (this != &other) {
    FreeAll();
    CopyFrom(other);
  }
  return *this;
}

Mesh::Mesh(Mesh&& other) : Mesh() { TakeFrom(other); }

Mesh& Mesh::operator=(Mesh&& other) {
  if (this != &other) {
    FreeAll();
    TakeFrom(other);
  }
  return *this;
}

// Takes over every array of `other`, which FreeAll has left empty here; `other` keeps none.
// The selections are copied (a bit a vertex or face), the normals built anew when asked for.
void Mesh::TakeFrom(Mesh& other) {
  std::swap(verts, other.verts);
  std::swap(numVerts, other.numVerts);
  std::swap(faces, other.faces);
  std::swap(numFaces, other.numFaces);
  std::swap(tVerts, other.tVerts);
  std::swap(numTVerts, other.numTVerts);
  std::swap(tvFace, other.tvFace);
  std::swap(tvFaceCount, other.tvFaceCount);
  std::swap(vertCol, other.vertCol);
  std::swap(numCVerts, other.numCVerts);
  std::swap(vcFace, other.vcFace);
  std::swap(vcFaceCount, other.vcFaceCount);
  vertSel = other.vertSel;
  faceSel = other.faceSel;
  // The swaps left `other` with this mesh's empty arrays; this clears its selections and cached
  // normals, which would no longer match.
  other.FreeAll();
}

// Copies every array; an array that cannot be had stays empty with a count of 0.
void Mesh::CopyFrom(const Mesh& other) {
  if (CopyArray(verts, other.verts, other.numVerts)) numVerts = verts ? other.numVerts : 0;
  if (CopyArray(faces, other.faces, other.numFaces)) numFaces = faces ? other.numFaces : 0;
  if (CopyArray(tVerts, other.tVerts, other.numTVerts)) numTVerts = tVerts ? other.numTVerts : 0;
  if (CopyArray(tvFace, other.tvFace, other.tvFaceCount))
    tvFaceCount = tvFace ? other.tvFaceCount : 0;
  if (CopyArray(vertCol, other.vertCol, other.numCVerts)) numCVerts = vertCol ? other.numCVerts : 0;
  if (CopyArray(vcFace, other.vcFace, other.vcFaceCount))
    vcFaceCount = vcFace ? other.vcFaceCount : 0;
  vertSel = other.vertSel;
  faceSel = other.faceSel;
}

void Mesh::FreeAll() {
  free(verts);
  free(faces);
  free(tVerts);
  free(tvFace);
  free(vertCol);
  free(vcFace);
  verts = nullptr;
  faces = nullptr;
  tVerts = nullptr;
  tvFace = nullptr;
  vertCol = nullptr;
  vcFace = nullptr;
  numVerts = numFaces = numTVerts = numCVerts = tvFaceCount = vcFaceCount = 0;
  vertSel.SetSize(0);
  faceSel.SetSize(0);
  DropNormals();
}

BOOL Mesh::setNumVerts(int count, BOOL keep, BOOL synchSel) {
  if (ShouldFail(MESH_SET_NUM_VERTS) || count < 0) return FALSE;
  // An unchanged count returns early with the contents as they are, even when keep is false; with
  // synchSel, a selection of another size still goes on to be resized.
  if (count == numVerts && (!synchSel || vertSel.GetSize() == count)) return TRUE;
  Point3* resized;
  if (!AllocateResized(resized, count, verts, keep ? numVerts : 0)) return FALSE;
  // The selection is the last step that can fail, so the old vertices are still there when it
  // does.
  if (synchSel && !vertSel.SetSize(count, keep)) {
    free(resized);
    return FALSE;
  }
  free(verts);
  verts = resized;
  numVerts = count;
  DropNormals();
  return TRUE;
}

BOOL Mesh::setNumFaces(int count, BOOL keep, BOOL synchSel) {
  if (ShouldFail(MESH_SET_NUM_FACES) || count < 0) return FALSE;
  // Texture and colour faces can be sized on their own through setNumTVFaces and setNumVCFaces, so
  // an equal face count alone doesn't prove there is nothing to do.
  if (count == numFaces && (!tvFace || tvFaceCount == count) && (!vcFace || vcFaceCount == count) &&
      (!synchSel || faceSel.GetSize() == count))
    return TRUE;
  Face* resizedFaces;
  TVFace* resizedTVFaces = nullptr;
  TVFace* resizedVCFaces = nullptr;
  // The first failure skips the remaining steps. A failed or skipped array is null, so the cleanup
  // can free all three.
  bool allocated = AllocateResized(resizedFaces, count, faces, keep ? numFaces : 0);
  if (allocated && tvFace)
    allocated = AllocateResized(resizedTVFaces, count, tvFace, keep ? tvFaceCount : 0);
  if (allocated && vcFace)
    allocated = AllocateResized(resizedVCFaces, count, vcFace, keep ? vcFaceCount : 0);
  if (allocated && synchSel) allocated = faceSel.SetSize(count, keep);
  if (!allocated) {
    free(resizedFaces);
    free(resizedTVFaces);
    free(resizedVCFaces);
    return FALSE;
  }
  free(faces);
  faces = resizedFaces;
  numFaces = count;
  // Only arrays that existed are replaced. Shrinking to 0 leaves tvFace null, so growing the faces
  // again does not bring texture faces back; the same holds for the colour faces below.
  if (tvFace) {
    free(tvFace);
    tvFace = resizedTVFaces;
    tvFaceCount = count;
  }
  if (vcFace) {
    free(vcFace);
    vcFace = resizedVCFaces;
    vcFaceCount = count;
  }
  DropNormals();
  return TRUE;
}

// Normals depend only on vertices and faces, so the texture and colour resizes leave the cache
// alone.
BOOL Mesh::setNumTVerts(int count, BOOL keep) {
  if (ShouldFail(MESH_SET_NUM_TVERTS)) return FALSE;
  return ResizeArray(tVerts, numTVerts, count, keep ? numTVerts : 0) ? TRUE : FALSE;
}

BOOL Mesh::setNumTVFaces(int count, BOOL keep, int oldCount) {
  if (ShouldFail(MESH_SET_NUM_TVFACES)) return FALSE;
  const int kept = KeptFaceIndices(keep, oldCount, tvFaceCount);
  return ResizeArray(tvFace, tvFaceCount, count, kept) ? TRUE : FALSE;
}

BOOL Mesh::setNumVertCol(int count, BOOL keep) {
  if (ShouldFail(MESH_SET_NUM_VERTCOL)) return FALSE;
  return ResizeArray(vertCol, numCVerts, count, keep ? numCVerts : 0) ? TRUE : FALSE;
}

BOOL Mesh::setNumVCFaces(int count, BOOL keep, int oldCount) {
  if (ShouldFail(MESH_SET_NUM_VCFACES)) return FALSE;
  const int kept = KeptFaceIndices(keep, oldCount, vcFaceCount);
  return ResizeArray(vcFace, vcFaceCount, count, kept) ? TRUE : FALSE;
}

// Sizes a mesh that has no vertex or face arrays yet, without initialising the elements: the
// caller must write every vertex and face before anything reads them. A mesh that already has any
// of the four arrays tested below is refused.
BOOL Mesh::setNumVertsAndFacesUnset(int vertexCount, int faceCount) {
  if (ShouldFail(MESH_SET_NUM_VERTS) || ShouldFail(MESH_SET_NUM_FACES)) return FALSE;
  if (vertexCount < 0 || faceCount < 0 || verts || faces || tvFace || vcFace) return FALSE;
  if ((size_t)vertexCount > SIZE_MAX / sizeof(Point3) ||
      (size_t)faceCount > SIZE_MAX / sizeof(Face))
    return FALSE;
  Point3* newVerts = nullptr;
  Face* newFaces = nullptr;
  if (vertexCount > 0) newVerts = static_cast<Point3*>(SdkAllocate(vertexCount * sizeof(Point3)));
  if (faceCount > 0) newFaces = static_cast<Face*>(SdkAllocate(faceCount * sizeof(Face)));
  if ((vertexCount > 0 && !newVerts) || (faceCount > 0 && !newFaces) ||
      !vertSel.SetSize(vertexCount) || !faceSel.SetSize(faceCount)) {
    free(newVerts);
    free(newFaces);
    // The selections may already have the new size, so they go back to match the unchanged counts.
    vertSel.SetSize(numVerts);
    faceSel.SetSize(numFaces);
    return FALSE;
  }
  verts = newVerts;
  numVerts = vertexCount;
  faces = newFaces;
  numFaces = faceCount;
  DropNormals();
  return TRUE;
}

// Nothing is computed here; dropping the cache makes the next normal query do it from the current
// vertices.
void Mesh::buildNormals() {
  RecordCall("buildNormals", "faces=%d verts=%d", numFaces, numVerts);
  DropNormals();
}

void Mesh::ComputeNormals() const {
  // Set before the allocations: when memory is short the counts stay 0, and queries return a
  // default normal instead of trying again each time, until DropNormals runs.
  normalsBuilt = true;
  if (!AllocateResized(faceNormals, numFaces, static_cast<Point3*>(nullptr), 0)) return;
  if (!AllocateResized(vertexNormals, numVerts, static_cast<Point3*>(nullptr), 0)) {
    free(faceNormals);
    faceNormals = nullptr;
    return;
  }
  normalFaceCount = faceNormals ? numFaces : 0;
  normalVertexCount = vertexNormals ? numVerts : 0;
  for (int f = 0; f < normalFaceCount; f++) {
    const DWORD* v = faces[f].v;
    // A face that points past the vertices is left out and keeps a default normal.
    if (v[0] >= (DWORD)numVerts || v[1] >= (DWORD)numVerts || v[2] >= (DWORD)numVerts) continue;
    // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1). The unit normal is summed, so a large face
    // counts no more than a small one at a shared vertex, and a face without area adds nothing.
    Point3 normal = Normalize(CrossProd(verts[v[1]] - verts[v[0]], verts[v[2]] - verts[v[0]]));
    faceNormals[f] = normal;
    for (int corner = 0; corner < 3; corner++) vertexNormals[v[corner]] += normal;
  }
  for (int i = 0; i < normalVertexCount; i++) vertexNormals[i] = Normalize(vertexNormals[i]);
}

// Vertices changed in place are not noticed: buildNormals or InvalidateGeomCache must run first,
// or the old normals come back.
Point3 Mesh::getFaceNormal(int f) const {
  if (!normalsBuilt) ComputeNormals();
  if (f < 0 || f >= normalFaceCount) return Point3();
  return faceNormals[f];
}

Point3 Mesh::getVertexNormal(int v) const {
  if (!normalsBuilt) ComputeNormals();
  if (v < 0 || v >= normalVertexCount) return Point3();
  return vertexNormals[v];
}

void Mesh::InvalidateGeomCache() {
  RecordCall("InvalidateGeomCache", "faces=%d verts=%d", numFaces, numVerts);
  DropNormals();
}

void Mesh::DropNormals() {
  free(faceNormals);
  free(vertexNormals);
  faceNormals = nullptr;
  vertexNormals = nullptr;
  normalFaceCount = 0;
  normalVertexCount = 0;
  normalsBuilt = false;
}

// Recomputed on each call; a mesh without vertices gives Box3's empty, inverted box.
Box3 Mesh::getBoundingBox() {
  Box3 box;
#ifdef MESH_BOX_WITH_SSE
  if (hasSse) {
    float low[3] = {box.pmin.x, box.pmin.y, box.pmin.z};
    float high[3] = {box.pmax.x, box.pmax.y, box.pmax.z};
    GrowBoxSse(verts, numVerts, low, high);
    box.pmin = Point3(low[0], low[1], low[2]);
    box.pmax = Point3(high[0], high[1], high[2]);
    return box;
  }
#endif
  for (int i = 0; i < numVerts; i++) box += verts[i];
  return box;
}
