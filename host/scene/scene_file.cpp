/*
 * Saves a scene as one chunk holding a version and then a chunk per live node, and loads such a
 * file back. Saving builds all bytes in memory before the file is replaced. Loading checks the
 * whole chunk tree, then makes staged nodes with their objects, and only at the end swaps them
 * into the scene, so a broken file leaves the scene's nodes as they were. A node whose object
 * class is unknown is left out and reported while the rest still load. The object classes passed
 * in create, save and load the objects, working on the same writer or reader as the code here.
 */
#include "scene/scene_file.h"

#include <cstring>

#include "files/files.h"
#include "files/staged_outputs.h"
#include "scene/scene_file_chunks.h"

namespace {
// Numbers are stored as they lie in memory: little-endian, as the host's processors are.
static_assert(sizeof(float) == 4 && sizeof(SClass_ID) == 4, "32-bit fields");

// The same prefix as SceneChunkError::Message, so that problems found here and in the chunk tree
// read alike.
std::string At(size_t offset) {
  return "offset " + std::to_string((unsigned long long)offset) + ": ";
}
std::string Count(size_t count) { return std::to_string((unsigned long long)count); }

void PutLeaf(SceneChunkWriter& writer, uint16_t id, const void* bytes, size_t size) {
  // The results are not looked at because the writer keeps its first failure and ignores what
  // follows; WriteSceneBytes asks for it at the end.
  writer.BeginChunk(id);
  writer.Write(bytes, size);
  writer.EndChunk();
}

void PutText(SceneChunkWriter& writer, uint16_t id, const std::string& text) {
  // No closing zero is stored: the chunk's length gives the text's length, and an empty text is a
  // chunk of just its header.
  PutLeaf(writer, id, text.data(), text.size());
}

static_assert(sizeof(uint32_t) == kNodeFlagsSize, "the flags are one 32-bit word");
static_assert(3 * sizeof(uint32_t) == kNodeObjectClassSize, "superclass and two class id words");

// The struct lets an array of floats be returned by value.
struct TransformFloats {
  float values[kNodeTransformFloats];
};
static_assert(sizeof(TransformFloats) == kNodeTransformSize, "the chunk holds the floats alone");

struct ObjectOffsetFloats {
  float values[kNodeObjectOffsetFloats];
};
static_assert(sizeof(ObjectOffsetFloats) == kNodeObjectOffsetSize,
              "the chunk holds the floats alone");

// Stores the matrix row by row, three floats each, so row 3, the translation, lands in values 9 to
// 11. TransformOf reads the same order back.
TransformFloats FloatsOfTransform(const Matrix3& tm) {
  TransformFloats floats;
  for (int row = 0; row < 4; row++)
    for (int column = 0; column < 3; column++)
      floats.values[row * 3 + column] = tm.GetRow(row)[column];
  return floats;
}

ObjectOffsetFloats FloatsOfObjectOffset(HostNode& node) {
  Point3 p = node.GetObjOffsetPos();
  Quat q = node.GetObjOffsetRot();
  ScaleValue s = node.GetObjOffsetScale();
  // Position in values 0 to 2, rotation in 3 to 6, scale in 7 to 9 and the scale's axes in 10 to
  // 13. ReadNode picks them out by these indices, so the two must change together.
  return {{p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.s.x, s.s.y, s.s.z, s.q.x, s.q.y, s.q.z, s.q.w}};
}

SceneFileResult WriteNode(HostNode& node, Scene& scene, const SceneObjectClasses& classes,
                          SceneChunkWriter& writer, std::string& problem) {
  Object* object = node.GetObjectRef();
  // Tested before the node chunk is begun; a node without an object ends the whole save.
  if (!object) {
    problem = "node \"" + std::string(node.GetName()) + "\" holds no object";
    return SceneFileResult::kNotSaved;
  }
  writer.BeginChunk(kSceneNodeChunk);
  PutText(writer, kNodeNameChunk, node.GetName());
  const TransformFloats transform = FloatsOfTransform(node.GetNodeTM(scene.time, nullptr));
  PutLeaf(writer, kNodeTransformChunk, transform.values, kNodeTransformSize);
  const ObjectOffsetFloats offset = FloatsOfObjectOffset(node);
  PutLeaf(writer, kNodeObjectOffsetChunk, offset.values, kNodeObjectOffsetSize);
  // Without a material the chunk is left out, which keeps "no material" distinct from a material
  // with an empty name.
  if (Mtl* material = node.GetMtl())
    PutText(writer, kNodeMaterialChunk, static_cast<HostMaterial*>(material)->name);
  uint32_t flags = (node.Selected() ? kNodeSelected : 0) | (node.IsFrozen() ? kNodeFrozen : 0);
  PutLeaf(writer, kNodeFlagsChunk, &flags, kNodeFlagsSize);
  Class_ID id = object->ClassID();
  // The class must be written before the object's data, because ReadNode needs it to make the
  // object and rejects the opposite order.
  const uint32_t objectClass[3] = {object->SuperClassID(), id.PartA(), id.PartB()};
  PutLeaf(writer, kNodeObjectClassChunk, objectClass, kNodeObjectClassSize);
  writer.BeginChunk(kNodeObjectDataChunk);
  // The object writes into the data chunk begun above and must end each chunk it begins, since the
  // two EndChunk calls below close the data chunk and the node chunk. On failure both stay open,
  // and the caller gives up the writer.
  if (classes.Save(object, writer, problem) != SceneObjectResult::kOk) {
    problem =
        "the object of node \"" + std::string(node.GetName()) + "\" was not saved: " + problem;
    return SceneFileResult::kNotSaved;
  }
  writer.EndChunk();
  writer.EndChunk();
  return SceneFileResult::kOk;
}

// Reads a chunk of exactly `size` raw bytes.
bool ReadFixed(SceneChunkReader& reader, void* into, size_t size, const char* what,
               std::string& problem) {
  // The size must match exactly: a shorter chunk would leave part of the target unset, and a
  // longer one is not the expected format.
  if (reader.HoldsChunks() || reader.PayloadSize() != size) {
    problem = At(reader.ChunkOffset()) + what + " chunk " + ChunkIdText(reader.ChunkId()) +
              (reader.HoldsChunks() ? " holds chunks"
                                    : " holds " + Count(reader.PayloadSize()) + " bytes") +
              ", not " + Count(size) + " bytes";
    return false;
  }
  // The count needs no check, as the payload was just found to have this size and nothing of it
  // has been read yet.
  reader.Read(into, size);
  return true;
}

bool ReadText(SceneChunkReader& reader, std::string& text, const char* what, std::string& problem) {
  if (reader.HoldsChunks()) {
    problem = At(reader.ChunkOffset()) + what + " chunk " + ChunkIdText(reader.ChunkId()) +
              " holds chunks, not text";
    return false;
  }
  // The length comes from the chunk, so zero bytes inside the text are kept and an empty payload
  // gives an empty text.
  text.assign(reinterpret_cast<const char*>(reader.Payload()), reader.PayloadSize());
  return true;
}

Matrix3 TransformOf(const float values[kNodeTransformFloats]) {
  Matrix3 tm;
  for (int row = 0; row < 4; row++)
    tm.SetRow(row, Point3(values[row * 3], values[row * 3 + 1], values[row * 3 + 2]));
  return tm;
}

// kRefused leaves out one node and lets the load go on; kBroken ends the load without replacing
// the scene's nodes.
enum class NodeReadResult { kOk, kRefused, kBroken };

// Makes the node's object and has it read its data chunk, the reader's open chunk (or nothing,
// from an empty reader).
NodeReadResult MakeObject(SceneChunkReader& reader, const SceneObjectClasses& classes,
                          StagedNode& staged, SceneFileNode& record, std::string& problem) {
  const std::string node = "node \"" + record.name + "\"";
  // The new object is owned by staged.object from here on, so any early return releases it along
  // with the staged node.
  switch (classes.Create(record.superclass, record.classId, staged.object)) {
    case SceneObjectResult::kOk: break;
    // An unknown class is the one case that refuses just the node: its chunks are sound, only the
    // plug-in is absent.
    case SceneObjectResult::kUnknownClass:
      problem = At(record.offset) + node + " holds an object of class " +
                ObjectClassText(record.superclass, record.classId) +
                ", which no loaded plug-in provides";
      return NodeReadResult::kRefused;
    default:
      problem = At(record.offset) + "no object of class " +
                ObjectClassText(record.superclass, record.classId) + " could be made for " + node;
      return NodeReadResult::kBroken;
  }
  CStr className;
  staged.object->GetClassName(className);
  record.className = className.data();
  // The object reads from the reader as it stands, inside its data chunk, and must return with
  // that chunk innermost again, because ReadNode closes one level afterwards.
  if (classes.Load(staged.object.get(), reader, problem) != SceneObjectResult::kOk) {
    // The text from Load is kept and the node's name added behind it.
    problem += ", in the object of " + node;
    return NodeReadResult::kBroken;
  }
  record.loaded = true;
  return NodeReadResult::kOk;
}

// Reads the open node chunk into `staged` and `record`. The object class comes before the
// object's data, so that the object can read its chunk where it stands.
NodeReadResult ReadNode(SceneChunkReader& reader, const SceneObjectClasses& classes,
                        StagedNode& staged, SceneFileNode& record, std::string& problem) {
  record.offset = reader.ChunkOffset();
  bool hasClass = false;
  bool hasData = false;
  NodeReadResult result = NodeReadResult::kOk;
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    bool sound = true;
    switch (reader.ChunkId()) {
      // The chunks may come in any order except that the class precedes the data. If a name,
      // transform, offset, material or flags chunk is repeated, the last one counts.
      case kNodeNameChunk: sound = ReadText(reader, record.name, "node name", problem); break;
      case kNodeTransformChunk: {
        TransformFloats transform;
        sound = ReadFixed(reader, transform.values, kNodeTransformSize, "node transform", problem);
        if (sound) record.nodeTM = TransformOf(transform.values);
        break;
      }
      case kNodeObjectOffsetChunk: {
        ObjectOffsetFloats offset;
        sound = ReadFixed(reader, offset.values, kNodeObjectOffsetSize, "object offset", problem);
        if (!sound) break;
        const float* v = offset.values;
        // The offset goes straight into the staged node; the other values are gathered in the
        // record and copied over at the end.
        staged.offsetPosition = Point3(v[0], v[1], v[2]);
        staged.offsetRotation = Quat(v[3], v[4], v[5], v[6]);
        staged.offsetScale = ScaleValue(Point3(v[7], v[8], v[9]), Quat(v[10], v[11], v[12], v[13]));
        break;
      }
      case kNodeMaterialChunk:
        sound = ReadText(reader, record.materialName, "material name", problem);
        record.hasMaterial = sound;
        break;
      case kNodeFlagsChunk: {
        // Starts at 0 so that the tests below read a defined value even when the chunk has the
        // wrong size. Bits other than the two tested are ignored.
        uint32_t flags = 0;
        sound = ReadFixed(reader, &flags, kNodeFlagsSize, "node flags", problem);
        record.selected = (flags & kNodeSelected) != 0;
        record.frozen = (flags & kNodeFrozen) != 0;
        break;
      }
      case kNodeObjectClassChunk: {
        uint32_t words[3] = {0, 0, 0};
        // A second class is rejected because the object may already have been made from the first.
        // The read is skipped in that case, and the words left at 0 do no harm since the node is
        // given up.
        sound =
            !hasClass && ReadFixed(reader, words, kNodeObjectClassSize, "object class", problem);
        if (hasClass) problem = At(reader.ChunkOffset()) + "a second object class in one node";
        record.superclass = words[0];
        record.classId = Class_ID(words[1], words[2]);
        hasClass = true;
        break;
      }
      case kNodeObjectDataChunk:
        // The object can only be made once its class is known, and a second data chunk would make
        // a second object for the same node.
        if (!hasClass || hasData) {
          problem = At(reader.ChunkOffset()) + (hasData ? "a second object data chunk in one node"
                                                        : "object data before the object class");
          sound = false;
          break;
        }
        hasData = true;
        record.dataOffset = reader.ChunkOffset();
        // The size in the report includes the header: a payload of 20 bytes counts as 26.
        record.dataSize = reader.PayloadSize() + kChunkHeaderSize;
        result = MakeObject(reader, classes, staged, record, problem);
        // A refused node does not stop the loop, so chunks after the data still fill its record
        // for the report.
        sound = result != NodeReadResult::kBroken;
        break;
      default: break;  // a later format's chunk
    }
    // Steps past whatever was not read, which covers unknown chunks and data that the object left
    // alone.
    reader.CloseChunk();
    if (!sound) return NodeReadResult::kBroken;
  }
  if (!hasClass) {
    problem = At(record.offset) + "node \"" + record.name + "\" names no object class";
    return NodeReadResult::kBroken;
  }
  // A node without a data chunk still gets its object, which is loaded from an empty reader that
  // offers neither chunks nor bytes.
  if (!hasData) {
    SceneChunkReader nothing(nullptr, 0);
    result = MakeObject(nothing, classes, staged, record, problem);
  }
  staged.name = record.name;
  staged.nodeTM = record.nodeTM;
  staged.selected = record.selected;
  staged.frozen = record.frozen;
  staged.hasMaterial = record.hasMaterial;
  staged.materialName = record.materialName;
  return result;
}

// The scene chunk must be the whole file, and hold chunks, the version first.
bool CheckSceneChunk(SceneChunkReader& reader, std::string& problem) {
  // On success the reader is left inside the scene chunk just behind the version, where
  // LoadSceneBytes goes on with the nodes. On failure levels may stay open, and the caller drops
  // the reader.
  if (reader.ChunkId() != kSceneChunk) {
    problem = At(0) + "chunk " + ChunkIdText(reader.ChunkId()) + " is not a scene chunk (" +
              ChunkIdText(kSceneChunk) + "): this is not a scene file";
    return false;
  }
  size_t end = reader.PayloadOffset() + reader.PayloadSize();
  // The top level could hold further chunks and still be a sound tree, so bytes after the scene
  // chunk have to be caught here.
  if (end != reader.Size()) {
    problem = At(end) + Count(reader.Size() - end) + " bytes follow the scene chunk";
    return false;
  }
  if (!reader.HoldsChunks()) {
    problem = At(0) + "the scene chunk holds no chunks";
    return false;
  }
  if (reader.OpenChunk() != SceneChunkResult::kOk || reader.ChunkId() != kSceneVersionChunk) {
    // When a first chunk was opened its own offset is named; when the scene chunk is empty, the
    // place right behind its header, offset 6.
    problem = At(reader.Depth() > 1 ? reader.ChunkOffset() : kChunkHeaderSize) +
              "the scene does not begin with its version chunk (" +
              ChunkIdText(kSceneVersionChunk) + ")";
    return false;
  }
  uint32_t version = 0;
  if (!ReadFixed(reader, &version, sizeof(version), "version", problem)) return false;
  // Only the exact version is accepted, older ones included in the refusal.
  if (version != kSceneFormatVersion) {
    problem = At(reader.ChunkOffset()) + "scene format " + std::to_string(version) +
              "; this host reads format " + std::to_string(kSceneFormatVersion);
    return false;
  }
  // Without this step the next OpenChunk would look for chunks inside the raw version chunk and
  // find none.
  reader.CloseChunk();
  return true;
}
}  // namespace

SceneFileResult WriteSceneBytes(Scene& scene, const SceneObjectClasses& classes,
                                std::vector<uint8_t>& bytes, std::string& problem) {
  SceneChunkWriter writer;
  writer.BeginChunk(kSceneChunk);
  PutLeaf(writer, kSceneVersionChunk, &kSceneFormatVersion, sizeof(kSceneFormatVersion));
  // Deleted nodes are not among these, and the order of creation becomes the order in the file.
  for (HostNode* node : scene.Nodes()) {
    SceneFileResult result = WriteNode(*node, scene, classes, writer, problem);
    // Asked before the node's result, because an object whose writes failed for memory may report
    // a plain save failure; this way the caller gets kTooLarge.
    if (writer.Result() == SceneChunkResult::kOutOfMemory) break;
    if (result != SceneFileResult::kOk) return result;
  }
  // After a failure this does nothing, even with inner chunks still open, and the checks below
  // report the writer's first failure.
  writer.EndChunk();
  if (writer.Result() == SceneChunkResult::kOutOfMemory) {
    problem = "too large for memory";
    return SceneFileResult::kTooLarge;
  }
  // Catches what the single writes did not report, such as a chunk that grew past the longest
  // length.
  if (writer.Result() != SceneChunkResult::kOk) {
    problem = writer.Error().Message();
    return SceneFileResult::kNotSaved;
  }
  // The caller's buffer is replaced only on success; on the earlier returns it keeps what it held.
  bytes = writer.TakeBytes();
  return SceneFileResult::kOk;
}

SceneFileResult SaveSceneFile(Scene& scene, const SceneObjectClasses& classes,
                              const std::string& path, std::string& problem) {
  std::vector<uint8_t> bytes;
  SceneFileResult result = WriteSceneBytes(scene, classes, bytes, problem);
  // Returns before the path is touched, so a scene that cannot be written leaves an existing file
  // alone.
  if (result != SceneFileResult::kOk) return result;
  if (!ReplaceWholeFile(path, bytes.data(), bytes.size(), problem))
    return SceneFileResult::kUnwritable;
  return SceneFileResult::kOk;
}

SceneFileResult LoadSceneBytes(const std::vector<uint8_t>& bytes, const SceneObjectClasses& classes,
                               Scene& scene, SceneFileReport& report) {
  report = SceneFileReport();
  // An empty buffer would pass the tree check as zero chunks, and the reader would then have no
  // first chunk to open.
  if (bytes.empty()) {
    report.problem = At(0) + "the file is empty: it holds no scene chunk";
    return SceneFileResult::kBroken;
  }
  // Another kind of file read as chunks gives a chance length that runs past its end: name what
  // it is not before the tree's lengths are checked.
  const uint16_t firstId = bytes.size() >= 2 ? (uint16_t)(bytes[0] | bytes[1] << 8) : 0;
  if (firstId != kSceneChunk) {
    report.problem =
        At(0) + (bytes.size() < 2 ? std::string("one byte") : "chunk " + ChunkIdText(firstId)) +
        " is not a scene chunk (" + ChunkIdText(kSceneChunk) + "): this is not a scene file";
    return SceneFileResult::kBroken;
  }
  SceneChunkError error;
  // The whole tree is checked before any object is made, so a bad length in the last node is found
  // before the first node's object reads its data.
  if (CheckChunkTree(bytes.data(), bytes.size(), error) != SceneChunkResult::kOk) {
    report.problem = error.Message();
    return SceneFileResult::kBroken;
  }
  SceneChunkReader reader(bytes.data(), bytes.size());
  reader.OpenChunk();  // the tree is sound and not empty: there is a first chunk
  if (!CheckSceneChunk(reader, report.problem)) return SceneFileResult::kBroken;

  std::vector<StagedNode> staged;
  // Holds refused nodes too, so it can be longer than the staged list and the two do not match by
  // index.
  std::vector<SceneFileNode> records;
  std::vector<std::string> refusals;
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    // Other chunks beside the nodes are passed over.
    if (reader.ChunkId() == kSceneNodeChunk) {
      StagedNode node;
      SceneFileNode record;
      std::string problem;
      NodeReadResult result = ReadNode(reader, classes, node, record, problem);
      // Returning here releases the objects staged so far through their owners; the scene has not
      // been changed.
      if (result == NodeReadResult::kBroken) {
        report.problem = problem;
        return SceneFileResult::kBroken;
      }
      if (result == NodeReadResult::kRefused)
        refusals.push_back(problem);
      else
        staged.push_back(std::move(node));
      records.push_back(record);
    }
    reader.CloseChunk();
  }
  // The first change to the scene, made after the last point where the load can be called broken.
  // A sound file without usable nodes therefore empties the scene.
  scene.ReplaceNodes(staged);
  report.nodes = records;
  report.refusals = refusals;
  if (refusals.empty()) return SceneFileResult::kOk;
  // Only the first refusal is spelled out: with three refused nodes its text is followed by "(and
  // 2 more nodes left out)". The full list is in report.refusals.
  report.problem = refusals.front();
  if (refusals.size() > 1)
    report.problem += " (and " + Count(refusals.size() - 1) + " more nodes left out)";
  // Not a failed load: the scene already holds the nodes that could be made.
  return SceneFileResult::kNodesRefused;
}

SceneFileResult LoadSceneFile(const std::string& path, const SceneObjectClasses& classes,
                              Scene& scene, SceneFileReport& report) {
  std::vector<uint8_t> bytes;
  // Cleared before reading, so that a missing or unreadable file does not leave the nodes of an
  // earlier load in the report.
  report = SceneFileReport();
  switch (ReadWholeFile(path, bytes, report.problem)) {
    case FileReadResult::kOk: break;
    case FileReadResult::kMissing: return SceneFileResult::kMissing;
    default: return SceneFileResult::kUnreadable;
  }
  return LoadSceneBytes(bytes, classes, scene, report);
}
