/*
 * Reads an OBJ file into a triangle mesh and writes a mesh back as OBJ text. For reading, tinyobj
 * parses the stream and calls the callbacks here, which gather vertices, triangles and material
 * IDs in one ObjReadState; BuildMesh copies them into the mesh after the whole file has been
 * accepted. The callbacks return nothing, so a fault is left in the state's `error`, where
 * ReadObjFile looks after the parse. Writing goes straight from the mesh to the file and checks
 * the indices on the way.
 */
#include "obj_file.h"

#include <cstdio>
#include <fstream>
#include <map>

#define TINYOBJLOADER_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "tiny_obj_loader.h"
#pragma GCC diagnostic pop

namespace {
const size_t kMaxMaterials = 65536;  // material IDs are 16-bit

struct Corner {
  int vertex;
  int textureVertex;  // -1: none
};

// What the reader collects from the loader's callbacks, checked as it goes.
struct ObjReadState {
  std::vector<Point3> vertices;
  std::vector<Point3> textureVertices;
  std::vector<Corner> triangleCorners;  // three per triangle
  std::vector<MtlID> triangleIds;
  // `idOfName` and `names` are two views of one table: names[id] is the name that maps to that ID.
  // IDs count up from 0 in the order in which faces first use the names.
  std::map<std::string, MtlID> idOfName;
  std::vector<std::string> names;
  MtlID currentId = 0;
  bool currentIdNamed = false;  // the current name has its ID yet
  std::string currentName;
  bool everyCornerTextured = true;
  int faceCount = 0;
  std::string error;
};

// A 1-based or negative (relative) OBJ index as a 0-based index, or -1 when it names nothing.
int ResolveIndex(int raw, size_t count) {
  // With 8 vertices read, 3 becomes 2 and -1 becomes 7, while 0, 9 and -9 become -1.
  if (raw > 0 && (size_t)raw <= count) return raw - 1;
  if (raw < 0 && (size_t)(-raw) <= count) return (int)count + raw;
  return -1;
}

// Gives the current name an ID when a face first needs it, so a usemtl line without faces uses
// none up. Faces before the first usemtl line fall under the empty name, which is numbered like
// the others.
bool TakeMaterialId(ObjReadState& state) {
  if (state.currentIdNamed) return true;
  auto found = state.idOfName.find(state.currentName);
  if (found == state.idOfName.end()) {
    // 65536 names fill the IDs 0 to 65535; one more would wrap round to 0 in the cast below.
    if (state.names.size() >= kMaxMaterials) {
      state.error = "more than 65536 material names";
      return false;
    }
    found = state.idOfName.emplace(state.currentName, (MtlID)state.names.size()).first;
    state.names.push_back(state.currentName);
  }
  state.currentId = found->second;
  state.currentIdNamed = true;
  return true;
}

void OnVertex(void* data, tinyobj::real_t x, tinyobj::real_t y, tinyobj::real_t z, tinyobj::real_t) {
  static_cast<ObjReadState*>(data)->vertices.push_back(Point3(x, y, z));
}

void OnTextureVertex(void* data, tinyobj::real_t u, tinyobj::real_t v, tinyobj::real_t w) {
  static_cast<ObjReadState*>(data)->textureVertices.push_back(Point3(u, v, w));
}

void OnMaterialName(void* data, const char* name, int) {
  ObjReadState& state = *static_cast<ObjReadState*>(data);
  state.currentName = name ? name : "";
  // The lookup waits for the next face. Until then currentId still belongs to the previous name.
  state.currentIdNamed = false;
}

void OnFace(void* data, tinyobj::index_t* indices, int cornerCount) {
  ObjReadState& state = *static_cast<ObjReadState*>(data);
  // The first fault is the one reported. The parser is not stopped by it, so the faces that follow
  // are passed over here.
  if (!state.error.empty()) return;
  state.faceCount++;
  if (cornerCount < 3) {
    state.error = "face " + std::to_string(state.faceCount) + " has fewer than three corners";
    return;
  }
  std::vector<Corner> corners;
  for (int i = 0; i < cornerCount; i++) {
    Corner corner;
    // Resolved against the vertices read so far, as a relative index requires. A face therefore
    // cannot name a vertex that comes later in the file.
    corner.vertex = ResolveIndex(indices[i].vertex_index, state.vertices.size());
    if (corner.vertex < 0) {
      state.error = "face " + std::to_string(state.faceCount) + " names vertex " +
                    std::to_string(indices[i].vertex_index) + ", but the file has " +
                    std::to_string(state.vertices.size()) + " vertices before it";
      return;
    }
    corner.textureVertex = -1;
    // tinyobj hands over 0 for a corner without a texture vertex; OBJ indices themselves are never
    // 0.
    if (indices[i].texcoord_index != 0) {
      corner.textureVertex = ResolveIndex(indices[i].texcoord_index, state.textureVertices.size());
      if (corner.textureVertex < 0) {
        state.error = "face " + std::to_string(state.faceCount) + " names texture vertex " +
                      std::to_string(indices[i].texcoord_index) + ", but the file has " +
                      std::to_string(state.textureVertices.size()) + " before it";
        return;
      }
    } else {
      // One such corner anywhere leaves the whole mesh without texture coordinates.
      state.everyCornerTextured = false;
    }
    corners.push_back(corner);
  }
  if (!TakeMaterialId(state)) return;
  // Splits the face into a fan around its first corner: five corners give the triangles 0 1 2, 0 2
  // 3 and 0 3 4. This keeps the shape of a convex face.
  for (int i = 1; i + 1 < cornerCount; i++) {
    state.triangleCorners.push_back(corners[0]);
    state.triangleCorners.push_back(corners[i]);
    state.triangleCorners.push_back(corners[i + 1]);
    state.triangleIds.push_back(state.currentId);
  }
}

bool BuildMesh(const ObjReadState& state, Mesh& mesh, std::string& error) {
  int triangleCount = (int)state.triangleIds.size();
  // Because every corner must have a texture vertex, the -1 of an untextured corner never reaches
  // the mesh. A file without faces leaves everyCornerTextured true, hence the second test.
  bool textured = state.everyCornerTextured && triangleCount > 0;
  // The arrays must have their sizes before the loops below write to them. The chain stops at the
  // first size that cannot be set.
  if (!mesh.setNumVerts((int)state.vertices.size()) || !mesh.setNumFaces(triangleCount) ||
      (textured && (!mesh.setNumTVerts((int)state.textureVertices.size()) ||
                    !mesh.setNumTVFaces(triangleCount)))) {
    error = "the mesh is too large for the memory";
    return false;
  }
  for (size_t i = 0; i < state.vertices.size(); i++) mesh.verts[i] = state.vertices[i];
  if (textured)
    for (size_t i = 0; i < state.textureVertices.size(); i++) mesh.tVerts[i] = state.textureVertices[i];
  for (int f = 0; f < triangleCount; f++) {
    // Triangle 2 has its corners at 6, 7 and 8. The texture face of the same number takes the same
    // three, which keeps both lists in step.
    const Corner* corners = &state.triangleCorners[(size_t)f * 3];
    mesh.faces[f].setVerts(corners[0].vertex, corners[1].vertex, corners[2].vertex);
    mesh.faces[f].setMatID(state.triangleIds[f]);
    if (textured)
      mesh.tvFace[f].setTVerts(corners[0].textureVertex, corners[1].textureVertex,
                               corners[2].textureVertex);
  }
  return true;
}

std::string MaterialName(const ObjWriteOptions& options, MtlID id) {
  // An unnamed ID 0 is written as "id1". An empty name counts as none, since it would give a
  // usemtl line that names nothing.
  if (id < options.materialNames.size() && !options.materialNames[id].empty())
    return options.materialNames[id];
  return "id" + std::to_string((int)id + 1);
}
}  // namespace

bool ReadObjFile(const std::string& path, ObjMesh& result, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  ObjReadState state;
  tinyobj::callback_t callbacks;
  callbacks.vertex_cb = OnVertex;
  callbacks.texcoord_cb = OnTextureVertex;
  callbacks.index_cb = OnFace;
  callbacks.usemtl_cb = OnMaterialName;
  std::string warnings, loaderError;
  // The null pointer takes the place of a material reader, so no .mtl file is read. Warnings are
  // collected but not passed on.
  bool parsed = tinyobj::LoadObjWithCallback(file, callbacks, &state, nullptr, &warnings, &loaderError);
  // Looked at before `parsed`: tinyobj knows nothing of faults found in the callbacks and may well
  // report success.
  if (!state.error.empty()) {
    error = path + ": " + state.error;
    return false;
  }
  if (!parsed) {
    error = path + ": " + (loaderError.empty() ? std::string("not an OBJ file") : loaderError);
    return false;
  }
  // Entry i names material ID i. It is set before the mesh is built, so `result` may have changed
  // even when false is returned.
  result.materialNames = state.names;
  if (!BuildMesh(state, result.mesh, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool WriteObjFile(const std::string& path, const Mesh& mesh, const ObjWriteOptions& options,
                  std::string& error) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  // The loop reads a colour at each vertex index, so colours are left out when the mesh has fewer
  // of them than vertices.
  bool colours = options.vertexColours && mesh.vertCol && mesh.numCVerts >= mesh.numVerts;
  for (int i = 0; i < mesh.numVerts; i++) {
    const Point3& p = mesh.verts[i];
    if (colours) {
      const Point3& c = mesh.vertCol[i];
      // Nine significant digits are enough to bring a 32-bit float back to the same value.
      fprintf(file, "v %.9g %.9g %.9g %.9g %.9g %.9g\n", p.x, p.y, p.z, c.x, c.y, c.z);
    } else {
      fprintf(file, "v %.9g %.9g %.9g\n", p.x, p.y, p.z);
    }
  }
  // The face loop reads tvFace at the face's own index, so there must be at least as many texture
  // faces as faces.
  bool textured = mesh.tvFace && mesh.getNumTVFaces() >= mesh.numFaces;
  if (textured)
    for (int i = 0; i < mesh.numTVerts; i++)
      fprintf(file, "vt %.9g %.9g %.9g\n", mesh.tVerts[i].x, mesh.tVerts[i].y, mesh.tVerts[i].z);
  bool consistent = true;
  // Equals no material ID, so the first face writes a usemtl line. After that one is written where
  // the ID changes, and faces keep their order even if a name comes up again.
  int lastId = -1;
  for (int f = 0; f < mesh.numFaces && consistent; f++) {
    const Face& face = mesh.faces[f];
    if (options.writeMaterials && face.getMatID() != lastId) {
      lastId = face.getMatID();
      fprintf(file, "usemtl %s\n", MaterialName(options, face.getMatID()).c_str());
    }
    fprintf(file, "f");
    for (int corner = 0; corner < 3; corner++) {
      DWORD v = face.v[corner];
      // Once false it stays false, and the loop ends after this face's line.
      consistent = consistent && v < (DWORD)mesh.numVerts;
      if (textured) {
        DWORD t = mesh.tvFace[f].t[corner];
        consistent = consistent && t < (DWORD)mesh.numTVerts;
        // OBJ counts from 1, so mesh vertex 0 is written as 1.
        fprintf(file, " %lu/%lu", v + 1, t + 1);
      } else {
        fprintf(file, " %lu", v + 1);
      }
    }
    fprintf(file, "\n");
  }
  // Closed before the error returns below, so neither leaves the file open. Buffered text may be
  // written out as late as this, which is why the result is checked.
  bool closed = fclose(file) == 0;
  // The file keeps the lines written up to the bad face; nothing here removes it.
  if (!consistent) {
    error = path + ": the mesh names a vertex it does not have";
    return false;
  }
  if (!closed) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}
