/*
 * Carries meshes between OBJ text and the SDK's Mesh. Reading loads the whole file and lets the
 * text reader fill the mesh's arrays through MeshTarget; a file too large to load is only
 * streamed, to count its triangles for the message. Writing checks the whole mesh before the file
 * is opened, then sends vertices, texture vertices and faces through ObjTextWriter and FileSink to
 * the OutputFile. A write has succeeded only when both Finish and Close say so.
 */
#include "formats/obj_file.h"

#include <climits>
#include <cmath>
#include <new>

#include "files/files.h"
#include "formats/obj_reader.h"
#include "formats/obj_text_reader.h"
#include "formats/obj_writer.h"

namespace {
// The writer hands a Point3 on as its three floats.
static_assert(sizeof(Point3) == 3 * sizeof(float), "a Point3 is its three floats");

// The reader's records written straight into the SDK's mesh, sized once for the whole text.
class MeshTarget {
 public:
  // Both references are borrowed, so the mesh and the names must outlive the target.
  MeshTarget(Mesh& mesh, std::vector<std::string>& materialNames)
      : mesh(mesh), materialNames(materialNames) {}

  bool Allocate(const ObjTextCounts& counts) {
    // The mesh counts in int, and a larger count would change its value in the casts below.
    if (counts.vertices > (size_t)INT_MAX || counts.textureVertices > (size_t)INT_MAX ||
        counts.triangles > (size_t)INT_MAX)
      return false;
    // The reader writes every vertex and face once, so none is set to a default first.
    if (!mesh.setNumVertsAndFacesUnset((int)counts.vertices, (int)counts.triangles)) return false;
    // Without texture vertices no texture faces are made. With them there is one texture face per
    // triangle, so a single index serves both face arrays.
    if (counts.textureVertices == 0) return true;
    return mesh.setNumTVerts((int)counts.textureVertices) &&
           mesh.setNumTVFaces((int)counts.triangles);
  }
  void SetVertex(size_t i, const float xyz[3]) {
    // Allocate left this element unset, so it is constructed in place rather than assigned to.
    new (&mesh.verts[i]) Point3(xyz[0], xyz[1], xyz[2]);
  }
  void SetTextureVertex(size_t i, const float uvw[3]) {
    mesh.tVerts[i] = Point3(uvw[0], uvw[1], uvw[2]);
  }
  void SetTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c, uint16_t materialId) {
    // Constructed in place for the same reason; the constructor runs before the vertices and the
    // material are set.
    Face& face = *new (&mesh.faces[i]) Face();
    face.setVerts(a, b, c);
    face.setMatID(materialId);
  }
  void SetTextureTriangle(size_t i, uint32_t a, uint32_t b, uint32_t c) {
    mesh.tvFace[i].setTVerts(a, b, c);
  }
  void DropTexture() {
    mesh.setNumTVFaces(0);
    mesh.setNumTVerts(0);
  }
  void Clear() {
    mesh.FreeAll();
    materialNames.clear();
  }
  std::vector<std::string>& MaterialNames() { return materialNames; }

 private:
  Mesh& mesh;
  std::vector<std::string>& materialNames;
};

bool AllFinite(const Point3* points, int count) {
  for (int i = 0; i < count; i++)
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
      return false;
  return true;
}

// Empty when the mesh can be written as it stands, else what is wrong with it.
std::string CheckMesh(const Mesh& mesh, bool colors, bool textured) {
  for (int f = 0; f < mesh.numFaces; f++) {
    for (int corner = 0; corner < 3; corner++) {
      // With 8 vertices, 7 is the last index allowed. The face number in the message counts from
      // 0.
      if (mesh.faces[f].v[corner] >= (DWORD)mesh.numVerts)
        return "face " + std::to_string(f) + " names vertex " +
               std::to_string(mesh.faces[f].v[corner]) + ", but the mesh has " +
               std::to_string(mesh.numVerts) + " vertices";
      if (textured && mesh.tvFace[f].t[corner] >= (DWORD)mesh.numTVerts)
        return "face " + std::to_string(f) + " names texture vertex " +
               std::to_string(mesh.tvFace[f].t[corner]) + ", but the mesh has " +
               std::to_string(mesh.numTVerts) + " texture vertices";
    }
  }
  // Colours and texture vertices are looked at only when they will be written, so a bad value in
  // an unused array does not block the file.
  if (!AllFinite(mesh.verts, mesh.numVerts) ||
      (colors && !AllFinite(mesh.vertCol, mesh.numVerts)) ||
      (textured && !AllFinite(mesh.tVerts, mesh.numTVerts)))
    return "the mesh holds a coordinate that is not a finite number";
  return "";
}

std::string MaterialName(const ObjWriteOptions& options, MtlID id) {
  // With the names "wood" and "", ID 0 gives "wood", ID 1 gives "id2" and ID 5 gives "id6".
  if (id < options.materialNames.size() && !options.materialNames[id].empty())
    return options.materialNames[id];
  return "id" + std::to_string((int)id + 1);
}

// Lets the text writer send its bytes to an open OutputFile, which it borrows and does not close.
class FileSink : public ObjByteSink {
 public:
  explicit FileSink(OutputFile& file) : file(file) {}
  bool Write(const char* bytes, size_t size) override { return file.Write(bytes, size); }

 private:
  OutputFile& file;
};
}  // namespace

bool ReadObjFile(const std::string& path, ObjMesh& result, std::string& problem) {
  FileContents bytes;
  FileReadResult read = ReadWholeFile(path, bytes, problem);
  if (read == FileReadResult::kTooLarge) {
    // The file is read a second time, piece by piece, so that the message can give its number of
    // faces without holding the text. If this pass fails, its own reason is the one reported.
    ObjTriangleCounter counter;
    if (!ReadFileInPieces(
            path, [&](const char* piece, size_t size) { counter.Add(piece, size); }, problem))
      return false;
    problem = DescribeTooLargeMesh(path, (long long)counter.Count());
    return false;
  }
  if (read != FileReadResult::kOk) return false;
  MeshTarget target(result.mesh, result.materialNames);
  ObjReadFailure failure;
  bool textured = false;
  ObjReadResult parsed = ReadObjTextInto(bytes.data, bytes.size, target, failure, textured);
  if (parsed != ObjReadResult::kOk) {
    problem = DescribeObjReadFailure(parsed, failure, path);
    return false;
  }
  return true;
}

bool WriteObjFile(const std::string& path, const Mesh& mesh, const ObjWriteOptions& options,
                  std::string& problem) {
  // The loops below index colours by vertex and texture faces by face, so each array is used only
  // when it covers them all: 8 vertices with 6 colours are written without any colour.
  const bool colors = options.vertexColors && mesh.vertCol && mesh.numCVerts >= mesh.numVerts;
  const bool textured = mesh.tvFace && mesh.getNumTVFaces() >= mesh.numFaces;
  std::string fault = CheckMesh(mesh, colors, textured);
  if (!fault.empty()) {
    problem = path + ": " + fault;
    return false;
  }
  OutputFile file;
  if (!file.Open(path)) {
    problem = file.Problem();
    return false;
  }
  FileSink sink(file);
  ObjTextWriter writer(sink);
  for (int i = 0; i < mesh.numVerts; i++) {
    if (colors)
      writer.VertexWithColor(&mesh.verts[i].x, &mesh.vertCol[i].x);
    else
      writer.Vertex(&mesh.verts[i].x);
  }
  if (textured)
    for (int i = 0; i < mesh.numTVerts; i++) writer.TextureVertex(&mesh.tVerts[i].x);
  // No material ID equals -1, so the first face names its material even when its ID is 0. After
  // that only a change writes a line: IDs 0, 0, 1, 0 give three.
  int lastId = -1;
  for (int f = 0; f < mesh.numFaces; f++) {
    const Face& face = mesh.faces[f];
    if (options.writeMaterials && face.getMatID() != lastId) {
      lastId = face.getMatID();
      writer.UseMaterial(MaterialName(options, face.getMatID()));
    }
    const uint32_t vertices[3] = {face.v[0], face.v[1], face.v[2]};
    if (textured) {
      const DWORD* t = mesh.tvFace[f].t;
      const uint32_t textureVertices[3] = {t[0], t[1], t[2]};
      writer.TexturedFace(vertices, textureVertices);
    } else {
      writer.Face(vertices);
    }
  }
  bool written = writer.Finish();
  // Close stands first so that the file is closed even when Finish failed; the other way round,
  // `||` would skip it.
  if (!file.Close() || !written) {
    problem = file.Problem();
    return false;
  }
  return true;
}
