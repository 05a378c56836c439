// The glTF reader of gltf_file.h: tinygltf parses the JSON (and the binary chunk), reading other
// files only through the callbacks here, which keep it inside the file's folder; everything the
// model then says is checked here before it is used.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <tuple>

#include "files/file_names.h"
#include "files/files.h"
#include "formats/gltf_file.h"
#include "formats/gltf_library.h"

namespace {
// The largest glTF file, and the largest buffer file beside it, that the host reads.
const uint64_t kMaxFileBytes = 1ull << 30;
// Mesh counts are ints, and a face is three corners.
const uint64_t kMaxCount = (uint64_t)std::numeric_limits<int>::max() / 3;
// ReadMesh tests a material index against this before casting it to MtlID for the faces.
const uint32_t kMaxMaterialIndex = 65535;

// glTF's Y-up axes into the host's Z-up ones, as host rows: x stays, y becomes z, z becomes -y.
Matrix3 YUpToZUp() {
  // Rows are the images of the axes, as points are row vectors here: (1, 2, 3) in glTF becomes
  // 1*(1,0,0) + 2*(0,0,1) + 3*(0,-1,0) = (1, -3, 2) in the host. Read passes this as the parent of
  // every root, so the turn reaches the whole tree through Walk's products.
  return Matrix3(Point3(1, 0, 0), Point3(0, 0, 1), Point3(0, -1, 0), Point3(0, 0, 0));
}

const char* const kDataUriPrefix = "data:";
// How tinygltf says that a buffer's data URI did not decode to its byteLength.
const char* const kDataUriFailure = "Failed to decode 'uri'";

// The file's folder for tinygltf, and why it refused a path it asked for.
struct FolderAccess {
  std::string folder;   // "" when no other file may be read
  std::string refusal;  // the first refused URI and why
};

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// The part of `path` below the folder, when it stays inside: no absolute path, drive, device,
// stream or parent step. "" otherwise.
std::string InsideFolder(const std::string& path, const FolderAccess& access) {
  // tinygltf joins the folder and the URI with "/", so the prefix ends in that character even
  // where the folder itself uses backslashes. With folder "C:\scenes", the path "C:\scenes/a.bin"
  // leaves "a.bin". An empty folder matches nothing, which is how reading other files is switched
  // off.
  const std::string prefix = access.folder + "/";
  if (access.folder.empty() || path.compare(0, prefix.size(), prefix) != 0) return "";
  std::string rest = path.substr(prefix.size());
  if (rest.empty() || rest[0] == '/' || rest[0] == '\\' || rest.find(':') != std::string::npos)
    return "";
  size_t start = 0;
  // The test is <= so that a trailing separator is seen: for "a/" the second round starts at 2,
  // the size, finds an empty step and refuses the path. For "a" the start moves to 2, past the
  // size of 1, and the loop ends.
  while (start <= rest.size()) {
    size_t end = rest.find_first_of("/\\", start);
    if (end == std::string::npos) end = rest.size();
    const std::string step = rest.substr(start, end - start);
    if (step.empty() || step == "." || step == "..") return "";
    start = end + 1;
  }
  // Done after the checks, which accept both separators; the callers put "\\" between the folder
  // and this result.
  for (char& c : rest)
    if (c == '/') c = '\\';
  return rest;
}

// tinygltf's path expansion callback. The path must come back unchanged, since InsideFolder
// compares its start with the folder character by character.
std::string KeepPath(const std::string& path, void*) { return path; }

// tinygltf asks this before it reads a buffer file. The answer is a plain yes or no, so the reason
// for a no is kept in the FolderAccess behind `user`, where ReadGltfBytes finds it once loading
// has failed.
bool FileInFolderExists(const std::string& path, void* user) {
  FolderAccess& access = *static_cast<FolderAccess*>(user);
  const std::string rest = InsideFolder(path, access);
  if (rest.empty()) {
    // tinygltf also looks in the working folder: only the first refusal names the URI given.
    if (access.refusal.empty()) {
      // Takes the folder off again so that the message shows the URI as the file states it; a path
      // without that prefix is shown whole.
      const std::string uri = path.compare(0, access.folder.size() + 1, access.folder + "/") == 0
                                  ? path.substr(access.folder.size() + 1)
                                  : path;
      // tinygltf takes a data URI of a type it does not know for a file name.
      access.refusal = uri.compare(0, strlen(kDataUriPrefix), kDataUriPrefix) == 0
                           ? "a data URI that is not base64 of a buffer"
                           : "the URI " + Quote(uri) + " leaves the file's folder";
    }
    return false;
  }
  // A folder of that name does not count as found: the path has to be a file.
  if (KindOfPath(access.folder + "\\" + rest) == PathKind::kFile) return true;
  if (access.refusal.empty()) access.refusal = "the file " + Quote(rest) + " is missing";
  return false;
}

// Works out the path below the folder again instead of relying on an earlier FileInFolderExists
// call, because the callback receives just the path. `bytes` is filled only after the whole file
// was read within kMaxFileBytes.
bool ReadFileInFolder(std::vector<unsigned char>* bytes, std::string* error,
                      const std::string& path, void* user) {
  FolderAccess& access = *static_cast<FolderAccess*>(user);
  const std::string rest = InsideFolder(path, access);
  std::string problem;
  if (rest.empty()) {
    *error = "outside the file's folder";
    return false;
  }
  std::vector<uint8_t> read;
  if (ReadWholeFile(access.folder + "\\" + rest, read, problem, kMaxFileBytes) !=
      FileReadResult::kOk) {
    *error = problem;
    // An earlier refusal stays, since the first one is the cause that ReadGltfBytes reports ahead
    // of tinygltf's own text.
    if (access.refusal.empty()) access.refusal = problem;
    return false;
  }
  bytes->assign(read.begin(), read.end());
  return true;
}

bool WriteNothing(std::string* error, const std::string&, const std::vector<unsigned char>&,
                  void*) {
  *error = "the reader writes no file";
  return false;
}

// Images are not read: the host keeps no textures.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // True lets a file that has images load for its geometry; false would make tinygltf fail the
  // whole load.
  return true;
}

// The standard base64 alphabet without "=", which CheckDataUri handles by its position. The URL
// variant's "-" and "_" are not accepted.
bool IsBase64Character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// Empty when a data URI is base64 text of whole groups of four, padded only at its end.
std::string CheckDataUri(const std::string& uri) {
  // The first comma ends the header; commas are not base64 characters, so a later one is found as
  // malformed data.
  const size_t comma = uri.find(',');
  if (comma == std::string::npos) return "a data URI without data";
  const std::string header = uri.substr(0, comma);
  // 7 is the length of ";base64". The size is tested first because header.size() - 7 would wrap
  // round for a shorter header.
  if (header.size() < 7 || header.compare(header.size() - 7, 7, ";base64") != 0)
    return "a data URI that is not base64";
  const std::string data = uri.substr(comma + 1);
  if (data.size() % 4 != 0) return "a data URI whose base64 is cut short";
  size_t padding = 0;
  for (size_t i = 0; i < data.size(); i++) {
    const char c = data[i];
    // "=" counts as padding in the last two places alone. "QQ==" passes with two; in "QQ=A" the
    // "A" follows padding and is refused below; in "Q===" the first "=" stands too early and is
    // refused as a character.
    if (c == '=' && i + 2 >= data.size() && data.size() - i <= 2) {
      padding++;
      continue;
    }
    if (!IsBase64Character(c) || padding > 0) return "a data URI whose base64 is malformed";
  }
  return "";
}

struct ComponentLayout {
  size_t components;  // per element
  size_t size;        // bytes per component
};

// The components of an accessor's elements, as floats (normalized integers to 0..1) or as
// whole numbers.
class AccessorReader {
 public:
  // Keeps references to both: the model must outlive the reader, and `problem` is the same string
  // the owner reports through, so a failure here can be read there and given a prefix.
  AccessorReader(const tinygltf::Model& model, std::string& problem)
      : model(model), problem(problem) {}

  // The accessor's bytes, after every check of its place in its view and buffer; null with the
  // problem when it cannot be read. `allowed` are the component types it may have, `types` the
  // element types.
  const unsigned char* Locate(int index, const std::vector<int>& allowed,
                              const std::vector<int>& types, size_t& count, size_t& stride,
                              const tinygltf::Accessor*& accessor) {
    // The checks below run in the order in which each value is needed: the accessor index before
    // the accessor, the view index before the view, the buffer index before its bytes. Moving one
    // down would index an array with an unchecked number.
    const std::string name = "accessor " + std::to_string(index);
    if (index < 0 || (size_t)index >= model.accessors.size())
      return Fail(name + " is not in the file");
    accessor = &model.accessors[index];
    // A sparse accessor replaces some elements with values stored elsewhere, so reading its view
    // alone would give wrong numbers.
    if (accessor->sparse.isSparse) return Fail(name + " is sparse, which the host does not read");
    bool known = false;
    for (int type : allowed) known = known || type == accessor->componentType;
    if (!known) return Fail(name + " has a component type the host cannot take there");
    known = false;
    for (int type : types) known = known || type == accessor->type;
    if (!known) return Fail(name + " has an element type the host cannot take there");
    if (accessor->bufferView < 0 || (size_t)accessor->bufferView >= model.bufferViews.size())
      return Fail(name + " has no buffer view in the file");
    const tinygltf::BufferView& view = model.bufferViews[accessor->bufferView];
    if (view.buffer < 0 || (size_t)view.buffer >= model.buffers.size())
      return Fail("buffer view " + std::to_string(accessor->bufferView) +
                  " names a buffer not in the file");
    const std::vector<unsigned char>& data = model.buffers[view.buffer].data;
    // The sum is made in 64 bits. Once it holds, checking an accessor against its view is enough
    // to keep it inside the buffer.
    if ((uint64_t)view.byteOffset + view.byteLength > data.size())
      return Fail("buffer view " + std::to_string(accessor->bufferView) + " runs past its buffer");
    // Both types were matched against the caller's lists above, so the library's size functions
    // get values they know. A VEC3 of floats gives 3 * 4 = 12 bytes.
    const uint64_t elementSize = (uint64_t)tinygltf::GetNumComponentsInType(accessor->type) *
                                 tinygltf::GetComponentSizeInBytes(accessor->componentType);
    // A stride of 0 means that the elements are packed one after the other. Interleaved data
    // states a larger one, such as 24 for a position and a normal of 12 bytes each.
    stride = view.byteStride != 0 ? view.byteStride : (size_t)elementSize;
    if (stride < elementSize) return Fail(name + "'s elements overlap in its buffer view");
    count = accessor->count;
    if (count > kMaxCount) return Fail(name + " has more elements than a mesh can hold");
    if (count == 0) return data.data();
    // In 64 bits: the counts of a 32-bit host could wrap round and pass.
    const uint64_t end =
        (uint64_t)accessor->byteOffset + (uint64_t)(count - 1) * stride + elementSize;
    // The last element needs its own size, not a whole stride. Three 12-byte elements at offset 4
    // with a stride of 24 end at 4 + 2 * 24 + 12 = 64, so a view of 64 bytes is enough and one of
    // 63 is refused.
    if (end > view.byteLength)
      return Fail(name + " runs past its buffer view (" + std::to_string(end) + " of " +
                  std::to_string(view.byteLength) + " bytes)");
    // The accessor's offset counts from the start of its view, and the view's from the start of
    // the buffer.
    return data.data() + view.byteOffset + accessor->byteOffset;
  }

  // Floats, `components` per element; normalized integer types scaled to 0..1.
  bool Floats(int index, const std::vector<int>& types, size_t components,
              std::vector<float>& values) {
    size_t count = 0, stride = 0;
    const tinygltf::Accessor* accessor = nullptr;
    const unsigned char* bytes =
        Locate(index,
               {TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT},
               types, count, stride, accessor);
    if (!bytes) return false;
    // Without the normalized flag an integer's value is meant as it stands, and Component would
    // wrongly divide it by 255 or 65535.
    if (accessor->componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !accessor->normalized) {
      problem = "accessor " + std::to_string(index) + " holds integers that are not normalized";
      return false;
    }
    const size_t have = (size_t)tinygltf::GetNumComponentsInType(accessor->type);
    values.resize(count * components);
    for (size_t i = 0; i < count; i++) {
      const unsigned char* element = bytes + i * stride;
      for (size_t c = 0; c < components; c++) {
        float value = 0.0f;
        // Takes the first `components` of an element that may have more: a VEC4 colour read with 3
        // loses its alpha. The step between elements comes from the stride, so the part left out
        // is passed over.
        if (c < have) value = Component(element, c, accessor->componentType);
        // Checked for each number as it is read, so one NaN or infinity refuses the accessor.
        // `values` may then be partly filled and is not to be used.
        if (!std::isfinite(value)) {
          problem = "accessor " + std::to_string(index) + " holds a number that is not finite";
          return false;
        }
        values[i * components + c] = value;
      }
    }
    return true;
  }

  // Widens all three index types to 32 bits. The values are not compared with a vertex count here,
  // as an accessor does not know one; ReadMesh does that before it uses them.
  bool Indices(int index, std::vector<uint32_t>& values) {
    size_t count = 0, stride = 0;
    const tinygltf::Accessor* accessor = nullptr;
    const unsigned char* bytes =
        Locate(index,
               {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
               {TINYGLTF_TYPE_SCALAR}, count, stride, accessor);
    if (!bytes) return false;
    values.resize(count);
    for (size_t i = 0; i < count; i++) {
      const unsigned char* element = bytes + i * stride;
      if (accessor->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        values[i] = element[0];
      } else if (accessor->componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        uint16_t value;
        // Copied by memcpy because an element can start at any byte offset, where a direct
        // uint16_t read might be misaligned.
        memcpy(&value, element, 2);
        values[i] = value;
      } else {
        memcpy(&values[i], element, 4);
      }
    }
    return true;
  }

 private:
  // Reads component `c` of one element. Integers are divided by their largest value, so a byte of
  // 255 gives 1 and one of 51 gives 0.2. A type that is neither of the two integers is taken as
  // float, which holds because Floats lets Locate pass just these three.
  static float Component(const unsigned char* element, size_t c, int componentType) {
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) return element[c] / 255.0f;
    if (componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
      uint16_t value;
      memcpy(&value, element + c * 2, 2);
      return value / 65535.0f;
    }
    float value;
    memcpy(&value, element + c * 4, 4);
    return value;
  }

  // Returns null so that Locate can report and leave in one statement.
  const unsigned char* Fail(const std::string& text) {
    problem = text;
    return nullptr;
  }

  const tinygltf::Model& model;
  std::string& problem;
};

// The triangles of a primitive's vertex list, as the glTF modes make them.
bool Triangles(int mode, const std::vector<uint32_t>& list, std::vector<uint32_t>& corners,
               std::string& problem) {
  const size_t n = list.size();
  if (mode == TINYGLTF_MODE_TRIANGLES) {
    // An empty list passes and gives no faces; 7 vertices are refused.
    if (n % 3 != 0) {
      problem = std::to_string(n) + " vertices do not make whole triangles";
      return false;
    }
    corners = list;
    return true;
  }
  // A strip or fan of n vertices makes n - 2 triangles, and none below three; i + 2 < n avoids the
  // wrap that n - 2 would have on an unsigned size. In a strip the last two corners swap at odd i
  // to keep the facing: vertices 0 to 3 give (0, 1, 2) and (1, 3, 2). A fan of the same four gives
  // (1, 2, 0) and (2, 3, 0).
  for (size_t i = 0; i + 2 < n; i++) {
    if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)
      corners.insert(corners.end(), {list[i], list[i + 1 + i % 2], list[i + 2 - i % 2]});
    else
      corners.insert(corners.end(), {list[i + 1], list[i + 2], list[0]});
  }
  return true;
}

// Names the modes that ReadMesh skips, for its note.
const char* ModeName(int mode) {
  switch (mode) {
    case TINYGLTF_MODE_POINTS: return "POINTS";
    case TINYGLTF_MODE_LINE: return "LINES";
    case TINYGLTF_MODE_LINE_LOOP: return "LINE_LOOP";
    case TINYGLTF_MODE_LINE_STRIP: return "LINE_STRIP";
  }
  return "";
}

// One primitive's vertices as the mesh gets them.
struct VertexSet {
  // Three floats per vertex in each array, texture coordinates included (their third is 0). The
  // colours and texture coordinates stay empty while their flag below is false, so the flag has to
  // be tested before they are indexed.
  std::vector<float> positions, colors, textureCoords;
  bool colored = false, textured = false;
  size_t Count() const { return positions.size() / 3; }
};

// Fills a scene from a parsed model in one call of Read. Walk goes down the nodes with the
// parents' transforms, TakeNode turns a node into fields or a mesh, and ReadMesh and BuildMesh
// make a mesh at its first use. Any false ends the walk with `problem` set; the scene may then be
// half filled, and ReadGltfBytes empties it.
class SceneReader {
 public:
  SceneReader(const tinygltf::Model& model, GltfScene& scene, std::string& problem)
      : model(model), scene(scene), problem(problem), accessors(model, problem) {}

  bool Read() {
    // Before any accessor is used, so that a damaged data URI is reported as such and not as odd
    // geometry.
    if (!CheckBuffers()) return false;
    std::vector<int> roots;
    if (!model.scenes.empty()) {
      // A negative defaultScene means that the file names none.
      const size_t chosen = model.defaultScene >= 0 ? (size_t)model.defaultScene : 0;
      if (chosen >= model.scenes.size()) return Fail("the default scene is not in the file");
      roots = model.scenes[chosen].nodes;
    } else {
      // Without scenes, the roots are the nodes that no node lists as a child. A child index
      // outside the array is passed over here; Walk refuses it if it gets to the node that lists
      // it.
      std::vector<bool> isChild(model.nodes.size(), false);
      for (const tinygltf::Node& node : model.nodes)
        for (int child : node.children)
          if (child >= 0 && (size_t)child < model.nodes.size()) isChild[child] = true;
      for (size_t i = 0; i < model.nodes.size(); i++)
        if (!isChild[i]) roots.push_back((int)i);
    }
    // Both arrays are sized before the first Walk, which indexes them by node and by mesh number.
    reached.assign(model.nodes.size(), false);
    meshes.assign(model.meshes.size(), nullptr);
    for (int root : roots)
      if (!Walk(root, YUpToZUp())) return false;
    // Names are added up to the highest material ID used, gaps included, so that position stays
    // equal to ID: with IDs 0 and 2 in use, names 0, 1 and 2 are added.
    for (size_t id = 0; id < usedMaterials && id < model.materials.size(); id++)
      scene.materialNames.push_back(model.materials[id].name);
    return true;
  }

 private:
  // tinygltf has already decoded the data by now; this looks at the text of the URI itself.
  // Buffers from files or from the binary chunk are passed over.
  bool CheckBuffers() {
    for (size_t i = 0; i < model.buffers.size(); i++) {
      const std::string& uri = model.buffers[i].uri;
      if (uri.compare(0, strlen(kDataUriPrefix), kDataUriPrefix) != 0) continue;
      std::string fault = CheckDataUri(uri);
      if (!fault.empty()) return Fail("buffer " + std::to_string(i) + " has " + fault);
    }
    return true;
  }

  // Takes a node before its children, which gives the parent-first order of the scene's nodes.
  // `parent` is the transform from the parent's space to the host's world.
  bool Walk(int index, const Matrix3& parent) {
    if (index < 0 || (size_t)index >= model.nodes.size())
      return Fail("a scene or node names node " + std::to_string(index) + ", not in the file");
    // glTF nodes form trees. The mark is set before the children are walked, so a node that is its
    // own descendant is met as reached and refused, where the recursion would otherwise not end. A
    // child shared by two parents is refused as well.
    if (reached[index]) return Fail("node " + std::to_string(index) + " is reached twice");
    reached[index] = true;
    const tinygltf::Node& node = model.nodes[index];
    Matrix3 local;
    if (!LocalTransform(node, local)) return Fail("node " + std::to_string(index) + ": " + problem);
    // With row vectors the left factor acts first: a point goes through the node's own transform,
    // then its parent's.
    const Matrix3 world = local * parent;
    if (!TakeNode(index, world)) return false;
    // Children are walked whatever TakeNode did with this node, so an empty group still passes its
    // transform on.
    for (int child : node.children)
      if (!Walk(child, world)) return false;
    return true;
  }

  bool LocalTransform(const tinygltf::Node& node, Matrix3& local) {
    // The numbers are doubles in the model but floats in Matrix3. 1e39 is a finite double above
    // the float range of about 3.4e38, and converting it would be undefined, so it is refused
    // before the casts below.
    for (const std::vector<double>* numbers :
         {&node.matrix, &node.translation, &node.rotation, &node.scale})
      for (double number : *numbers)
        if (!std::isfinite(number) || std::fabs(number) > std::numeric_limits<float>::max())
          return Fail("its transform holds a number that is not a finite float");
    // A matrix is taken alone: translation, rotation and scale are not looked at when there is
    // one.
    if (!node.matrix.empty()) {
      if (node.matrix.size() != 16) return Fail("its matrix is not 16 numbers");
      const std::vector<double>& m = node.matrix;
      // glTF stores the matrix by columns for column vectors, so each run of four numbers is a row
      // for the host's row vectors. The translation, numbers 12 to 14, lands in row 3. The fourth
      // number of each run has no place in Matrix3 and is not read.
      for (int row = 0; row < 4; row++)
        local.SetRow(row, Point3((float)m[row * 4], (float)m[row * 4 + 1], (float)m[row * 4 + 2]));
      return true;
    }
    if ((!node.translation.empty() && node.translation.size() != 3) ||
        (!node.rotation.empty() && node.rotation.size() != 4) ||
        (!node.scale.empty() && node.scale.size() != 3))
      return Fail("its translation, rotation or scale has the wrong number of values");
    Matrix3 scaling;
    if (!node.scale.empty())
      scaling.Scale(Point3((float)node.scale[0], (float)node.scale[1], (float)node.scale[2]));
    Matrix3 rotation;
    if (!node.rotation.empty()) {
      // glTF's quaternions rotate column vectors; the host's rows turn the other way.
      const float x = (float)node.rotation[0], y = (float)node.rotation[1],
                  z = (float)node.rotation[2], w = (float)node.rotation[3];
      // A quarter turn about Z has x = y = 0 and z = w = 0.7071, which makes the first row (0, 1,
      // 0): the X axis turns to Y.
      rotation = Matrix3(Point3(1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)),
                         Point3(2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)),
                         Point3(2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)),
                         Point3());
    }
    // Scale acts first, then rotation, as glTF orders them. The translation is set last, straight
    // into its row, so that neither of the two changes it.
    local = scaling * rotation;
    if (!node.translation.empty())
      local.SetTrans(Point3((float)node.translation[0], (float)node.translation[1],
                            (float)node.translation[2]));
    return true;
  }

  bool TakeNode(int index, const Matrix3& world) {
    const tinygltf::Node& node = model.nodes[index];
    GltfNode taken;
    taken.name = node.name;
    taken.transform = world;
    // The class test comes before the mesh, so a node that has both gives its fields alone.
    if (node.extras.IsObject() && node.extras.Get("class").IsString()) {
      TakeFields(index, node.extras, taken);
      scene.nodes.push_back(taken);
      return true;
    }
    if (node.mesh < 0) return true;
    if ((size_t)node.mesh >= model.meshes.size())
      return Fail("node " + std::to_string(index) + " names mesh " + std::to_string(node.mesh) +
                  ", not in the file");
    // One Mesh is made per glTF mesh and then shared, so nodes that name the same mesh get the
    // same pointer.
    if (!meshes[node.mesh]) {
      std::unique_ptr<Mesh> mesh(new Mesh);
      if (!ReadMesh(node.mesh, *mesh)) return false;
      // Nothing but skipped primitives or no triangles at all: the node is left out without
      // failing the file. The new Mesh is freed on return and no pointer to it is kept.
      if (mesh->numFaces == 0) return true;
      meshes[node.mesh] = mesh.get();
      // Ownership moves to the scene, while the plain pointer in `meshes` and in the nodes stays
      // valid: growth of the vector moves the unique_ptr, not the Mesh.
      scene.ownedMeshes.push_back(std::move(mesh));
    }
    taken.mesh = meshes[node.mesh];
    scene.nodes.push_back(taken);
    return true;
  }

  void TakeFields(int index, const tinygltf::Value& extras, GltfNode& taken) {
    taken.objectClass = extras.Get("class").Get<std::string>();
    for (const std::string& key : extras.Keys()) {
      if (key == "class") continue;
      const tinygltf::Value& value = extras.Get(key);
      GltfObjectField field;
      field.name = key;
      // Stands for a single number; a list works out its own value below.
      field.whole = value.IsInt();
      bool numbers = value.IsNumber();
      if (numbers) field.numbers.push_back(value.GetNumberAsDouble());
      for (size_t i = 0; value.IsArray() && i < value.ArrayLen(); i++) {
        const tinygltf::Value& item = value.Get((int)i);
        numbers = item.IsNumber();
        if (!numbers) break;
        // A list is whole when all its items are integers: [1, 2.5, 3] goes true, false, and stays
        // false at 3.
        field.whole = i == 0 ? item.IsInt() : field.whole && item.IsInt();
        field.numbers.push_back(item.GetNumberAsDouble());
      }
      // Covers text, objects, an empty list and a list with a non-number in it. The field is
      // dropped with a note and the node keeps its other fields.
      if (!numbers || field.numbers.empty()) {
        scene.notes.push_back("node " + std::to_string(index) + ": the field " + Quote(key) +
                              " is not a number or a list of numbers and is skipped");
        continue;
      }
      taken.fields.push_back(field);
    }
  }

  bool ReadVertexSet(const std::string& where, const tinygltf::Primitive& primitive,
                     VertexSet& set) {
    // The caller has made sure that POSITION is there; the iterator is used without a test.
    std::map<std::string, int>::const_iterator position = primitive.attributes.find("POSITION");
    if (!accessors.Floats(position->second, {TINYGLTF_TYPE_VEC3}, 3, set.positions))
      return Fail(where + ": POSITION: " + problem);
    std::map<std::string, int>::const_iterator color = primitive.attributes.find("COLOR_0");
    if (color != primitive.attributes.end()) {
      if (!accessors.Floats(color->second, {TINYGLTF_TYPE_VEC3, TINYGLTF_TYPE_VEC4}, 3, set.colors))
        return Fail(where + ": COLOR_0: " + problem);
      // Both arrays hold three floats per vertex, so equal sizes mean equal counts. BuildMesh
      // relies on it, as it reads colours by the position's index.
      if (set.colors.size() != set.positions.size())
        return Fail(where + ": COLOR_0 has another count than POSITION");
      set.colored = true;
    }
    std::map<std::string, int>::const_iterator texture = primitive.attributes.find("TEXCOORD_0");
    if (texture != primitive.attributes.end()) {
      std::vector<float> uv;
      if (!accessors.Floats(texture->second, {TINYGLTF_TYPE_VEC2}, 2, uv))
        return Fail(where + ": TEXCOORD_0: " + problem);
      if (uv.size() / 2 != set.Count())
        return Fail(where + ": TEXCOORD_0 has another count than POSITION");
      set.textureCoords.resize(set.Count() * 3);
      for (size_t i = 0; i < set.Count(); i++) {
        set.textureCoords[i * 3] = uv[i * 2];
        // glTF measures v from the top of the image and the host from the bottom, so a v of 0.25
        // becomes 0.75.
        set.textureCoords[i * 3 + 1] = 1.0f - uv[i * 2 + 1];
        set.textureCoords[i * 3 + 2] = 0.0f;
      }
      set.textured = true;
    }
    return true;
  }

  // The mesh's triangle primitives as one Mesh; primitives that share their attributes share
  // their vertices.
  bool ReadMesh(int meshIndex, Mesh& mesh) {
    const tinygltf::Mesh& source = model.meshes[meshIndex];
    typedef std::tuple<int, int, int> AttributeKey;
    // Keyed by the accessor numbers of POSITION, COLOR_0 and TEXCOORD_0, with -1 for one that is
    // absent. Primitives that differ only in indices or material, as the parts of a multi-material
    // mesh do, find the same entry and add no vertices.
    std::map<AttributeKey, std::pair<size_t, size_t>> setOfKey;  // first vertex, count
    std::vector<VertexSet> sets;
    std::vector<uint32_t> corners;  // indices into all sets' vertices, one after the other
    std::vector<MtlID> faceIds;
    size_t vertexTotal = 0;
    for (size_t p = 0; p < source.primitives.size(); p++) {
      const tinygltf::Primitive& primitive = source.primitives[p];
      const std::string where =
          "mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(p);
      if (primitive.mode >= TINYGLTF_MODE_POINTS && primitive.mode <= TINYGLTF_MODE_LINE_STRIP) {
        scene.notes.push_back(where + ": " + ModeName(primitive.mode) +
                              " cannot be faces and is skipped");
        continue;
      }
      // The point and line modes, 0 to 3, were skipped above, so what passes here is 4 to 6, the
      // three triangle modes.
      if (primitive.mode < TINYGLTF_MODE_TRIANGLES || primitive.mode > TINYGLTF_MODE_TRIANGLE_FAN)
        return Fail(where + ": mode " + std::to_string(primitive.mode) + " is not a glTF mode");
      if (!primitive.attributes.count("POSITION")) {
        scene.notes.push_back(where + ": no POSITION, skipped");
        continue;
      }
      // A negative index means no material and is let through; such faces get ID 0 below.
      if (primitive.material >= 0 && (size_t)primitive.material >= model.materials.size())
        return Fail(where + ": material " + std::to_string(primitive.material) +
                    " is not in the file");
      if (primitive.material > (int)kMaxMaterialIndex)
        return Fail(where + ": material " + std::to_string(primitive.material) +
                    " is past the host's material IDs");
      auto attribute = [&](const char* name) {
        std::map<std::string, int>::const_iterator found = primitive.attributes.find(name);
        return found == primitive.attributes.end() ? -1 : found->second;
      };
      const AttributeKey key(attribute("POSITION"), attribute("COLOR_0"), attribute("TEXCOORD_0"));
      std::map<AttributeKey, std::pair<size_t, size_t>>::const_iterator known = setOfKey.find(key);
      size_t base = 0, count = 0;
      if (known != setOfKey.end()) {
        base = known->second.first;
        count = known->second.second;
      } else {
        VertexSet set;
        if (!ReadVertexSet(where, primitive, set)) return false;
        base = vertexTotal;
        count = set.Count();
        vertexTotal += count;
        // Keeps the later casts of vertex numbers to int and uint32_t exact. One set is held to
        // the same limit by Locate, so the running sum is tested long before it could wrap.
        if (vertexTotal > kMaxCount) return Fail(where + ": more vertices than a mesh can hold");
        setOfKey[key] = std::make_pair(base, count);
        sets.push_back(std::move(set));
      }
      std::vector<uint32_t> list;
      // A primitive without indices uses its vertices in order, as if it listed 0, 1, 2 and so on.
      if (primitive.indices >= 0) {
        if (!accessors.Indices(primitive.indices, list))
          return Fail(where + ": indices: " + problem);
      } else {
        list.resize(count);
        for (size_t i = 0; i < count; i++) list[i] = (uint32_t)i;
      }
      // Compared with the primitive's own count, before `base` is added. Later, an index past the
      // end could land on a vertex of another set and go unnoticed.
      for (uint32_t v : list)
        if (v >= count)
          return Fail(where + ": index " + std::to_string(v) + " names a vertex past its " +
                      std::to_string(count));
      std::vector<uint32_t> triangles;
      if (!Triangles(primitive.mode, list, triangles, problem)) return Fail(where + ": " + problem);
      if (corners.size() + triangles.size() > kMaxCount * 3)
        return Fail(where + ": more faces than a mesh can hold");
      // Moves the index from its set to the joint numbering: after a first set of 4 vertices,
      // index 2 of the second becomes 6.
      for (uint32_t v : triangles) corners.push_back((uint32_t)(base + v));
      const MtlID id = primitive.material >= 0 ? (MtlID)primitive.material : 0;
      // One ID per three corners, in the same order, so faceIds[f] belongs to corners 3f to 3f +
      // 2. BuildMesh takes its face count from this array.
      faceIds.insert(faceIds.end(), triangles.size() / 3, id);
      usedMaterials = std::max(usedMaterials, (size_t)id + 1);
    }
    return BuildMesh(sets, vertexTotal, corners, faceIds, mesh);
  }

  bool BuildMesh(const std::vector<VertexSet>& sets, size_t vertexTotal,
                 const std::vector<uint32_t>& corners, const std::vector<MtlID>& faceIds,
                 Mesh& mesh) {
    // Both counts fit an int, as ReadMesh has held them to kMaxCount.
    const int vertexCount = (int)vertexTotal;
    const int faceCount = (int)faceIds.size();
    if (faceCount == 0) return true;
    bool colored = false, textured = false;
    // A mesh has colours or texture coordinates for all its faces or for none, so one set that has
    // them gives them to the whole mesh; the other sets are filled with white or 0, 0 below.
    for (const VertexSet& set : sets) {
      colored = colored || set.colored;
      textured = textured || set.textured;
    }
    // All arrays are sized before anything is written to them, and the colour and texture arrays
    // only when they are needed.
    if (!mesh.setNumVerts(vertexCount) || !mesh.setNumFaces(faceCount) ||
        (colored && (!mesh.setNumVertCol(vertexCount) || !mesh.setNumVCFaces(faceCount))) ||
        (textured && (!mesh.setNumTVerts(vertexCount) || !mesh.setNumTVFaces(faceCount))))
      return Fail("too large for memory");
    // `v` runs on across the sets in the order ReadMesh added them; the corners were numbered by
    // that order.
    int v = 0;
    for (const VertexSet& set : sets) {
      for (size_t i = 0; i < set.Count(); i++, v++) {
        mesh.verts[v] =
            Point3(set.positions[i * 3], set.positions[i * 3 + 1], set.positions[i * 3 + 2]);
        if (colored)
          mesh.vertCol[v] =
              set.colored ? Point3(set.colors[i * 3], set.colors[i * 3 + 1], set.colors[i * 3 + 2])
                          : Point3(1.0f, 1.0f, 1.0f);
        if (textured)
          mesh.tVerts[v] =
              set.textured ? Point3(set.textureCoords[i * 3], set.textureCoords[i * 3 + 1], 0.0f)
                           : Point3(0.0f, 0.0f, 0.0f);
      }
    }
    for (int f = 0; f < faceCount; f++) {
      const uint32_t* c = &corners[(size_t)f * 3];
      // Vertices, colours and texture vertices were filled side by side, so the same three numbers
      // serve all three kinds of face.
      mesh.faces[f].setVerts(c[0], c[1], c[2]);
      mesh.faces[f].setMatID(faceIds[f]);
      if (colored) mesh.vcFace[f].setTVerts(c[0], c[1], c[2]);
      if (textured) mesh.tvFace[f].setTVerts(c[0], c[1], c[2]);
    }
    return true;
  }

  // `text` is often built from `problem` itself, to put the node or primitive in front of a deeper
  // message; the new string is complete before the old one is replaced.
  bool Fail(const std::string& text) {
    problem = text;
    return false;
  }

  const tinygltf::Model& model;
  GltfScene& scene;
  std::string& problem;
  // Reports through the same `problem`, which is why the callers here can add their prefix to it
  // after a failed read.
  AccessorReader accessors;
  // Per node, set when Walk enters it and not cleared, so that it finds both cycles and shared
  // children.
  std::vector<bool> reached;
  std::vector<Mesh*> meshes;  // per glTF mesh, once read
  // The highest material ID given to a primitive, plus one; 0 while none was read.
  size_t usedMaterials = 0;
};

// The first line of tinygltf's message.
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  // The message can be empty, as when a binary file is too large for the loader's 32-bit size and
  // is not passed to it at all.
  return line.empty() ? "not a glTF file the host can read" : line;
}
}  // namespace

bool ReadGltfBytes(const std::string& bytes, GltfFormat format, const std::string& folder,
                   GltfScene& scene, std::string& problem) {
  scene = GltfScene();
  try {
    tinygltf::Model model;
    tinygltf::TinyGLTF loader;
    FolderAccess access;
    access.folder = folder;
    // Filled by position: exists, expand, read, write, then the pointer each of them gets as
    // `user`. `access` has to stay alive while the loader runs and holds the refusal afterwards.
    tinygltf::FsCallbacks callbacks = {&FileInFolderExists, &KeepPath, &ReadFileInFolder,
                                       &WriteNothing, &access};
    loader.SetFsCallbacks(callbacks);
    loader.SetImageLoader(&SkipImage, nullptr);
    std::string error, warning;
    bool loaded = format == GltfFormat::kBinary
                      ? bytes.size() <= std::numeric_limits<unsigned int>::max() &&
                            loader.LoadBinaryFromMemory(&model, &error, &warning,
                                                        (const unsigned char*)bytes.data(),
                                                        (unsigned int)bytes.size(), folder)
                      : loader.LoadASCIIFromString(&model, &error, &warning, bytes.data(),
                                                   (unsigned int)bytes.size(), folder);
    // An error text counts as failure even when the loader returns true.
    if (!loaded || !error.empty()) {
      // The callbacks' own reason comes first because it names the URI or file at fault, where
      // tinygltf knows just that a read failed.
      if (!access.refusal.empty())
        problem = access.refusal;
      else if (error.find(kDataUriFailure) != std::string::npos)
        problem = "a buffer's data URI is not sound base64 of its byteLength";
      else
        problem = FirstLine(error);
      return false;
    }
    // Only the first buffer of a .glb may go without a URI, as its bytes are the binary chunk.
    for (size_t i = 0; i < model.buffers.size(); i++)
      if (model.buffers[i].uri.empty() && (format == GltfFormat::kText || i > 0)) {
        problem = "buffer " + std::to_string(i) + " has no URI and no binary chunk";
        return false;
      }
    SceneReader reader(model, scene, problem);
    if (reader.Read()) return true;
  } catch (const std::bad_alloc&) {
    // bad_alloc is caught ahead of std::exception, its base class, which would otherwise take it
    // and call a large file malformed.
    problem = "too large for memory";
  } catch (const std::exception& error) {
    problem = std::string("not a glTF file the host can read: ") + error.what();
  }
  // Reached when the reader failed or something was thrown. It drops the nodes together with the
  // meshes they point to, so the caller gets no half-read scene.
  scene = GltfScene();
  return false;
}

bool ReadGltfFile(const std::string& path, GltfScene& scene, std::string& problem) {
  GltfFormat format;
  if (!GltfFormatOfPath(path, format)) {
    problem = path + ": not a .gltf or .glb file name";
    return false;
  }
  FileContents contents;
  // The problem is passed on as ReadWholeFile gave it; the path is put in front only of what
  // ReadGltfBytes reports.
  if (ReadWholeFile(path, contents, problem, kMaxFileBytes) != FileReadResult::kOk) return false;
  const std::string bytes(contents.data, contents.size);
  // `bytes` holds its own copy, so the first one is let go before parsing needs memory.
  contents = FileContents();
  std::string folder =
      path.substr(0, path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\"));
  // A bare file name lies in the working folder. It gets "." because an empty folder would mean
  // that no buffer file may be read. "C:\scenes\a.gltf" gives "C:\scenes".
  if (path.find_last_of("/\\") == std::string::npos) folder = ".";
  if (!ReadGltfBytes(bytes, format, folder, scene, problem)) {
    problem = path + ": " + problem;
    return false;
  }
  return true;
}
