// The glTF writer of gltf_file.h: the host's nodes and meshes to a tinygltf model, and the model to
// the bytes of a .gltf or .glb file.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <sstream>

#include "files/file_names.h"
#include "files/staged_outputs.h"
#include "formats/gltf_file.h"
#include "formats/gltf_library.h"

namespace {
const char* const kGenerator = "Vornak stand-in host";
const char* const kRootName = "Z up";
// The host's Z-up axes into glTF's Y-up ones, as a glTF matrix (columns): x stays, y becomes -z,
// z becomes y.
const double kZUpToYUp[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
// How far a transform's axes may be from square to each other and still count as a rotation
// and scale, relative to their lengths.
const float kSquareTolerance = 1e-5f;

// A transform's number as written: -0 as 0, since the reader's change of axes gives back 0 for
// it, and the written text should not depend on which of the two the host held.
double Written(float value) { return (double)(value + 0.0f); }

// The text as valid UTF-8, which JSON must be: the system's conversion puts U+FFFD in place of
// every byte that is not part of a UTF-8 sequence (a name in a file's own code page).
std::string Utf8(const std::string& text) {
  if (text.empty()) return text;
  const int count = MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0);
  if (count <= 0) return std::string();
  std::wstring wide((size_t)count, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), (int)text.size(), &wide[0], count);
  return Utf8Text(wide);
}

bool IsFinite(const Point3& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Empty when the transform can be a glTF node's matrix (finite, and its axes square to each
// other and of non-zero length, so that it is a translation, rotation and scale), else why not.
std::string CheckTransform(const Matrix3& tm) {
  for (int row = 0; row < 4; row++)
    if (!IsFinite(tm.GetRow(row))) return "its transform holds a number that is not finite";
  for (int i = 0; i < 3; i++) {
    float length = Length(tm.GetRow(i));
    if (!(length > 0.0f)) return "its transform flattens it along an axis";
    for (int j = i + 1; j < 3; j++) {
      float dot = DotProd(tm.GetRow(i), tm.GetRow(j));
      if (std::fabs(dot) > kSquareTolerance * length * Length(tm.GetRow(j)))
        return "its transform shears it, which a glTF node cannot hold";
    }
  }
  return "";
}

// True when the transform only moves: it is then written as a translation alone.
bool IsTranslation(const Matrix3& tm) {
  Matrix3 axes = tm;
  axes.NoTrans();
  return axes == Matrix3();
}

// One buffer for everything, each piece starting at a multiple of four bytes.
class BufferBuilder {
 public:
  explicit BufferBuilder(tinygltf::Model& model) : model(model) {}

  // A view of the bytes, and an accessor of it; returns the accessor's index.
  int AddAccessor(const void* bytes, size_t size, int componentType, int type, size_t count,
                  int target, const std::vector<double>& minValues,
                  const std::vector<double>& maxValues) {
    std::vector<unsigned char>& data = Data();
    while (data.size() % 4 != 0) data.push_back(0);
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = size;
    view.target = target;
    data.insert(data.end(), (const unsigned char*)bytes, (const unsigned char*)bytes + size);
    model.bufferViews.push_back(view);
    tinygltf::Accessor accessor;
    accessor.bufferView = (int)model.bufferViews.size() - 1;
    accessor.byteOffset = 0;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.count = count;
    accessor.minValues = minValues;
    accessor.maxValues = maxValues;
    model.accessors.push_back(accessor);
    return (int)model.accessors.size() - 1;
  }

  // Floats of `components` per element, with their min and max per component.
  int AddFloats(const std::vector<float>& values, int components, int type, int target) {
    std::vector<double> minValues(components, 0.0), maxValues(components, 0.0);
    const size_t count = values.size() / components;
    for (int c = 0; c < components; c++) {
      float low = values[c], high = values[c];
      for (size_t i = 1; i < count; i++) {
        low = std::min(low, values[i * components + c]);
        high = std::max(high, values[i * components + c]);
      }
      minValues[c] = low;
      maxValues[c] = high;
    }
    return AddAccessor(values.data(), values.size() * sizeof(float), TINYGLTF_COMPONENT_TYPE_FLOAT,
                       type, count, target, minValues, maxValues);
  }

  int AddIndices(const std::vector<uint32_t>& indices) {
    uint32_t low = *std::min_element(indices.begin(), indices.end());
    uint32_t high = *std::max_element(indices.begin(), indices.end());
    return AddAccessor(indices.data(), indices.size() * sizeof(uint32_t),
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, indices.size(),
                       TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER, {(double)low}, {(double)high});
  }

 private:
  std::vector<unsigned char>& Data() {
    if (model.buffers.empty()) model.buffers.emplace_back();
    return model.buffers[0].data;
  }
  tinygltf::Model& model;
};

// One glTF vertex: a source vertex with the texture and colour vertex of its corners.
struct VertexCopy {
  DWORD textureVertex;
  DWORD colorVertex;
  int next;  // the vertex's next copy, -1 for none
};

// The glTF vertices of a mesh and the corners of its faces, faces in ascending material ID.
struct SplitMesh {
  std::vector<int> faceOrder;        // source faces, by material ID, then face index
  std::vector<uint32_t> corners;     // glTF vertex of each corner, in faceOrder
  std::vector<float> positions;      // x, y, z per glTF vertex
  std::vector<float> colors;         // r, g, b per glTF vertex, when coloured
  std::vector<float> textureCoords;  // u, v per glTF vertex, when textured
};

// Empty when every corner names what the mesh has and every number used is finite.
std::string CheckMesh(const Mesh& mesh, bool textured, bool colored) {
  for (int f = 0; f < mesh.numFaces; f++) {
    for (int corner = 0; corner < 3; corner++) {
      if (mesh.faces[f].v[corner] >= (DWORD)mesh.numVerts)
        return "face " + std::to_string(f) + " names vertex " +
               std::to_string(mesh.faces[f].v[corner]) + ", but the mesh has " +
               std::to_string(mesh.numVerts);
      if (textured && mesh.tvFace[f].t[corner] >= (DWORD)mesh.numTVerts)
        return "face " + std::to_string(f) + " names texture vertex " +
               std::to_string(mesh.tvFace[f].t[corner]) + ", but the mesh has " +
               std::to_string(mesh.numTVerts);
      if (colored && mesh.vcFace[f].t[corner] >= (DWORD)mesh.numCVerts)
        return "face " + std::to_string(f) + " names colour vertex " +
               std::to_string(mesh.vcFace[f].t[corner]) + ", but the mesh has " +
               std::to_string(mesh.numCVerts);
    }
  }
  for (int v = 0; v < mesh.numVerts; v++)
    if (!IsFinite(mesh.verts[v])) return "vertex " + std::to_string(v) + " is not finite";
  for (int t = 0; textured && t < mesh.numTVerts; t++)
    if (!IsFinite(mesh.tVerts[t])) return "texture vertex " + std::to_string(t) + " is not finite";
  for (int c = 0; colored && c < mesh.numCVerts; c++)
    if (!IsFinite(mesh.vertCol[c])) return "colour vertex " + std::to_string(c) + " is not finite";
  return "";
}

// Splits the mesh's vertices as gltf_file.h describes.
void SplitVertices(const Mesh& mesh, bool textured, bool colored, SplitMesh& split) {
  split.faceOrder.resize(mesh.numFaces);
  for (int f = 0; f < mesh.numFaces; f++) split.faceOrder[f] = f;
  std::stable_sort(split.faceOrder.begin(), split.faceOrder.end(),
                   [&](int a, int b) { return mesh.getFaceMtlIndex(a) < mesh.getFaceMtlIndex(b); });
  // Copies in the order first met, chained per source vertex.
  std::vector<int> firstCopy(mesh.numVerts, -1), lastCopy(mesh.numVerts, -1);
  std::vector<VertexCopy> copies;
  std::vector<int> cornerCopies;
  cornerCopies.reserve((size_t)mesh.numFaces * 3);
  for (int f : split.faceOrder) {
    for (int corner = 0; corner < 3; corner++) {
      const DWORD v = mesh.faces[f].v[corner];
      const DWORD t = textured ? mesh.tvFace[f].t[corner] : 0;
      const DWORD c = colored ? mesh.vcFace[f].t[corner] : 0;
      int found = firstCopy[v];
      while (found >= 0 && (copies[found].textureVertex != t || copies[found].colorVertex != c))
        found = copies[found].next;
      if (found < 0) {
        found = (int)copies.size();
        copies.push_back(VertexCopy{t, c, -1});
        if (lastCopy[v] < 0)
          firstCopy[v] = found;
        else
          copies[lastCopy[v]].next = found;
        lastCopy[v] = found;
      }
      cornerCopies.push_back(found);
    }
  }
  // glTF vertices in source vertex order, each vertex's copies in the order first met.
  std::vector<uint32_t> gltfIndexOfCopy(copies.size());
  uint32_t next = 0;
  for (int v = 0; v < mesh.numVerts; v++) {
    for (int copy = firstCopy[v]; copy >= 0; copy = copies[copy].next) {
      gltfIndexOfCopy[copy] = next++;
      const Point3& p = mesh.verts[v];
      split.positions.insert(split.positions.end(), {p.x, p.y, p.z});
      if (colored) {
        const Point3& color = mesh.vertCol[copies[copy].colorVertex];
        split.colors.insert(split.colors.end(), {color.x, color.y, color.z});
      }
      if (textured) {
        const Point3& uvw = mesh.tVerts[copies[copy].textureVertex];
        split.textureCoords.insert(split.textureCoords.end(), {uvw.x, 1.0f - uvw.y});
      }
    }
  }
  split.corners.resize(cornerCopies.size());
  for (size_t i = 0; i < cornerCopies.size(); i++)
    split.corners[i] = gltfIndexOfCopy[cornerCopies[i]];
}

class ModelBuilder {
 public:
  ModelBuilder(const GltfScene& scene, tinygltf::Model& model)
      : scene(scene), model(model), buffer(model) {}

  bool Build(std::string& problem) {
    model.asset.version = "2.0";
    model.asset.generator = kGenerator;
    tinygltf::Node root;
    root.name = kRootName;
    root.matrix.assign(kZUpToYUp, kZUpToYUp + 16);
    model.nodes.push_back(root);
    for (size_t i = 0; i < scene.nodes.size(); i++) {
      if (!AddNode(scene.nodes[i], problem)) {
        problem = "node \"" + scene.nodes[i].name + "\": " + problem;
        return false;
      }
      model.nodes[0].children.push_back((int)model.nodes.size() - 1);
    }
    AddMaterials();
    tinygltf::Scene gltfScene;
    gltfScene.nodes.push_back(0);
    model.scenes.push_back(gltfScene);
    model.defaultScene = 0;
    return true;
  }

 private:
  bool AddNode(const GltfNode& source, std::string& problem) {
    tinygltf::Node node;
    node.name = Utf8(source.name);
    problem = CheckTransform(source.transform);
    if (!problem.empty()) return false;
    if (IsTranslation(source.transform)) {
      const Point3 t = source.transform.GetTrans();
      if (t != Point3(0.0f, 0.0f, 0.0f))
        node.translation = {Written(t.x), Written(t.y), Written(t.z)};
    } else {
      for (int row = 0; row < 4; row++) {
        Point3 p = source.transform.GetRow(row);
        node.matrix.insert(node.matrix.end(),
                           {Written(p.x), Written(p.y), Written(p.z), row == 3 ? 1.0 : 0.0});
      }
    }
    if (!source.objectClass.empty()) node.extras = ObjectExtras(source);
    if (source.mesh) {
      node.mesh = MeshIndex(*source.mesh, problem);
      if (!problem.empty()) return false;
    } else if (!source.lines.empty()) {
      node.mesh = AddLines(source, problem);
      if (!problem.empty()) return false;
    }
    model.nodes.push_back(node);
    return true;
  }

  static tinygltf::Value ObjectExtras(const GltfNode& source) {
    tinygltf::Value::Object extras;
    extras["class"] = tinygltf::Value(Utf8(source.objectClass));
    for (const GltfObjectField& field : source.fields) {
      tinygltf::Value::Array numbers;
      for (double number : field.numbers)
        numbers.push_back(field.whole ? tinygltf::Value((int)number) : tinygltf::Value(number));
      extras[Utf8(field.name)] = numbers.size() == 1 ? numbers[0] : tinygltf::Value(numbers);
    }
    return tinygltf::Value(extras);
  }

  // The glTF mesh of a Mesh, made once for every node that shows it; -1 for a mesh without
  // faces, which glTF cannot hold (the node is written without it).
  int MeshIndex(const Mesh& mesh, std::string& problem) {
    std::map<const Mesh*, int>::const_iterator made = meshes.find(&mesh);
    if (made != meshes.end()) return made->second;
    int index = AddMesh(mesh, problem);
    meshes[&mesh] = index;
    return index;
  }

  int AddMesh(const Mesh& mesh, std::string& problem) {
    if (mesh.numFaces <= 0) return -1;
    const bool textured = mesh.tvFace && mesh.getNumTVFaces() == mesh.numFaces;
    const bool colored = mesh.vcFace && mesh.getNumVCFaces() == mesh.numFaces;
    problem = CheckMesh(mesh, textured, colored);
    if (!problem.empty()) return -1;
    SplitMesh split;
    SplitVertices(mesh, textured, colored, split);
    tinygltf::Primitive shared;
    shared.mode = TINYGLTF_MODE_TRIANGLES;
    shared.attributes["POSITION"] =
        buffer.AddFloats(split.positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (colored)
      shared.attributes["COLOR_0"] =
          buffer.AddFloats(split.colors, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    if (textured)
      shared.attributes["TEXCOORD_0"] = buffer.AddFloats(split.textureCoords, 2, TINYGLTF_TYPE_VEC2,
                                                         TINYGLTF_TARGET_ARRAY_BUFFER);
    tinygltf::Mesh gltfMesh;
    size_t start = 0;
    while (start < split.faceOrder.size()) {
      const MtlID id = mesh.getFaceMtlIndex(split.faceOrder[start]);
      size_t end = start;
      while (end < split.faceOrder.size() && mesh.getFaceMtlIndex(split.faceOrder[end]) == id)
        end++;
      std::vector<uint32_t> indices(split.corners.begin() + start * 3,
                                    split.corners.begin() + end * 3);
      tinygltf::Primitive primitive = shared;
      primitive.indices = buffer.AddIndices(indices);
      primitive.material = id;
      materialCount = std::max(materialCount, (int)id + 1);
      gltfMesh.primitives.push_back(primitive);
      start = end;
    }
    model.meshes.push_back(gltfMesh);
    return (int)model.meshes.size() - 1;
  }

  int AddLines(const GltfNode& source, std::string& problem) {
    std::vector<float> positions, colors;
    for (const Point3& p : source.lines) {
      if (!IsFinite(p)) {
        problem = "a line of its display is not finite";
        return -1;
      }
      positions.insert(positions.end(), {p.x, p.y, p.z});
      colors.insert(colors.end(), {source.lineColor.x, source.lineColor.y, source.lineColor.z});
    }
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_LINE;
    primitive.attributes["POSITION"] =
        buffer.AddFloats(positions, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    primitive.attributes["COLOR_0"] =
        buffer.AddFloats(colors, 3, TINYGLTF_TYPE_VEC3, TINYGLTF_TARGET_ARRAY_BUFFER);
    tinygltf::Mesh mesh;
    mesh.name = Utf8(source.name);
    mesh.primitives.push_back(primitive);
    model.meshes.push_back(mesh);
    return (int)model.meshes.size() - 1;
  }

  void AddMaterials() {
    for (int id = 0; id < materialCount; id++) {
      tinygltf::Material material;
      material.name = (size_t)id < scene.materialNames.size() && !scene.materialNames[id].empty()
                          ? Utf8(scene.materialNames[id])
                          : "ID " + std::to_string(id + 1);
      model.materials.push_back(material);
    }
  }

  const GltfScene& scene;
  tinygltf::Model& model;
  BufferBuilder buffer;
  std::map<const Mesh*, int> meshes;
  int materialCount = 0;
};
}  // namespace

bool GltfFormatOfPath(const std::string& path, GltfFormat& format) {
  if (HasExtension(path, ".gltf")) {
    format = GltfFormat::kText;
    return true;
  }
  if (HasExtension(path, ".glb")) {
    format = GltfFormat::kBinary;
    return true;
  }
  return false;
}

bool WriteGltfBytes(const GltfScene& scene, GltfFormat format, std::string& bytes,
                    std::string& problem) {
  try {
    tinygltf::Model model;
    ModelBuilder builder(scene, model);
    if (!builder.Build(problem)) return false;
    std::ostringstream stream;
    tinygltf::TinyGLTF writer;
    const bool binary = format == GltfFormat::kBinary;
    if (!writer.WriteGltfSceneToStream(&model, stream, !binary, binary) || !stream) {
      problem = "the glTF text could not be made";
      return false;
    }
    bytes = stream.str();
    return true;
  } catch (const std::bad_alloc&) {
    problem = "too large for memory";
  } catch (const std::exception& error) {
    // nlohmann's JSON refuses a name that is not UTF-8; the callers hand valid text.
    problem = std::string("the glTF text could not be made: ") + error.what();
  }
  return false;
}

bool WriteGltfFile(const std::string& path, const GltfScene& scene, std::string& problem) {
  GltfFormat format;
  if (!GltfFormatOfPath(path, format)) {
    problem = path + ": not a .gltf or .glb file name";
    return false;
  }
  std::string bytes;
  if (!WriteGltfBytes(scene, format, bytes, problem)) {
    problem = path + ": " + problem;
    return false;
  }
  return ReplaceWholeFile(path, bytes, problem);
}
