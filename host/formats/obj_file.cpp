#include "formats/obj_file.h"

#include <cmath>

#include "files/files.h"
#include "formats/obj_reader.h"
#include "formats/obj_writer.h"

namespace {
// The writer hands a Point3 on as its three floats.
static_assert(sizeof(Point3) == 3 * sizeof(float), "a Point3 is its three floats");

void CopyPoints(const std::vector<float>& xyz, Point3* points, int count) {
  for (int i = 0; i < count; i++) points[i] = Point3(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
}

// Copies the arrays into the mesh, releasing each as soon as it is copied so that the two do not
// both hold everything.
bool BuildMesh(ObjMeshArrays& arrays, Mesh& mesh) {
  const int vertexCount = (int)arrays.VertexCount();
  const int triangleCount = (int)arrays.TriangleCount();
  const int textureVertexCount = (int)(arrays.textureCoords.size() / 3);
  if (!mesh.setNumVerts(vertexCount)) return false;
  CopyPoints(arrays.positions, mesh.verts, vertexCount);
  std::vector<float>().swap(arrays.positions);
  if (!mesh.setNumFaces(triangleCount)) return false;
  for (int f = 0; f < triangleCount; f++) {
    const uint32_t* corners = &arrays.corners[(size_t)f * 3];
    mesh.faces[f].setVerts(corners[0], corners[1], corners[2]);
    mesh.faces[f].setMatID(arrays.materialIds[f]);
  }
  std::vector<uint32_t>().swap(arrays.corners);
  std::vector<uint16_t>().swap(arrays.materialIds);
  if (!arrays.textured) return true;
  if (!mesh.setNumTVerts(textureVertexCount) || !mesh.setNumTVFaces(triangleCount)) return false;
  CopyPoints(arrays.textureCoords, mesh.tVerts, textureVertexCount);
  for (int f = 0; f < triangleCount; f++) {
    const uint32_t* corners = &arrays.textureCorners[(size_t)f * 3];
    mesh.tvFace[f].setTVerts(corners[0], corners[1], corners[2]);
  }
  return true;
}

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
  if (!AllFinite(mesh.verts, mesh.numVerts) ||
      (colors && !AllFinite(mesh.vertCol, mesh.numVerts)) ||
      (textured && !AllFinite(mesh.tVerts, mesh.numTVerts)))
    return "the mesh holds a coordinate that is not a finite number";
  return "";
}

std::string MaterialName(const ObjWriteOptions& options, MtlID id) {
  if (id < options.materialNames.size() && !options.materialNames[id].empty())
    return options.materialNames[id];
  return "id" + std::to_string((int)id + 1);
}

class FileSink : public ObjByteSink {
 public:
  explicit FileSink(OutputFile& file) : file(file) {}
  bool Write(const char* bytes, size_t size) override { return file.Write(bytes, size); }

 private:
  OutputFile& file;
};
}  // namespace

bool ReadObjFile(const std::string& path, ObjMesh& result, std::string& problem) {
  ObjMeshArrays arrays;
  {
    FileContents bytes;
    FileReadResult read = ReadWholeFile(path, bytes, problem);
    if (read == FileReadResult::kTooLarge) {
      ObjTriangleCounter counter;
      if (!ReadFileInPieces(
              path, [&](const char* piece, size_t size) { counter.Add(piece, size); }, problem))
        return false;
      problem = DescribeTooLargeMesh(path, (long long)counter.Count());
      return false;
    }
    if (read != FileReadResult::kOk) return false;
    ObjReadFailure failure;
    ObjReadResult parsed = ReadObjText(bytes.data, bytes.size, arrays, failure);
    if (parsed != ObjReadResult::kOk) {
      problem = DescribeObjReadFailure(parsed, failure, path);
      return false;
    }
  }  // the file's bytes go before the mesh is built
  const size_t triangleCount = arrays.TriangleCount();
  result.materialNames = arrays.materialNames;
  if (!BuildMesh(arrays, result.mesh)) {
    result.mesh.FreeAll();
    problem = DescribeTooLargeMesh(path, (long long)triangleCount);
    return false;
  }
  return true;
}

bool WriteObjFile(const std::string& path, const Mesh& mesh, const ObjWriteOptions& options,
                  std::string& problem) {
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
  if (!file.Close() || !written) {
    problem = file.Problem();
    return false;
  }
  return true;
}
