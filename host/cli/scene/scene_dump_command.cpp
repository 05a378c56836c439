// plughost scene dump SCENE [--json FILE]: every node of a scene file as the file holds it (name,
// class, transform, flags) and every chunk of each node's object, with its id, length and
// payload, decoded where the host knows the class's fields (DummyHelper, editable meshes).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_support.h"
#include "cli/command_rules.h"
#include "cli/scene/scene_commands.h"
#include "cli/scene/scene_support.h"
#include "fennock/dummy_helper_ids.h"
#include "files/files.h"
#include "scene/dummy_fields.h"
#include "scene/scene_file_chunks.h"
#include "scene/scene_objects.h"
#include "scene/transforms.h"

namespace {
const char* const kDump = "dump";

// One chunk copied out of the reader, so it stays usable after the reader has moved on. The
// payload excludes the header, so length is payload.size() plus kChunkHeaderSize, and an empty
// chunk still has a length of kChunkHeaderSize.
struct ObjectChunk {
  uint16_t id;
  size_t length;  // header included
  std::vector<uint8_t> payload;
  bool holdsChunks;  // the payload is chunks, not a field's bytes
};

// The chunks directly inside the node's object data chunk, in file order.
std::vector<ObjectChunk> ObjectChunks(const std::vector<uint8_t>& bytes,
                                      const SceneFileNode& node) {
  std::vector<ObjectChunk> chunks;
  // Without object data there is nothing for the reader to open, so the node yields an empty list,
  // the same answer as when the data cannot be opened.
  if (node.dataSize == 0) return chunks;
  SceneChunkReader reader(bytes.data() + node.dataOffset, node.dataSize);
  // This first OpenChunk enters the object data chunk itself, which stays open, so the calls in
  // the loop step through its direct children.
  if (reader.OpenChunk() != SceneChunkResult::kOk) return chunks;
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    // The payload is copied whole even when it is made of chunks; nested chunks are not walked,
    // only flagged through holdsChunks.
    const uint8_t* payload = reader.Payload();
    chunks.push_back(ObjectChunk{reader.ChunkId(), reader.PayloadSize() + kChunkHeaderSize,
                                 std::vector<uint8_t>(payload, payload + reader.PayloadSize()),
                                 reader.HoldsChunks()});
    // Closing the child moves the reader on to its next sibling; left open, it would be the place
    // where the next OpenChunk looks.
    reader.CloseChunk();
  }
  return chunks;
}

// The payload size of the node's object data chunk when it holds raw bytes rather than chunks;
// false when it holds chunks or there is none.
bool RawObjectData(const std::vector<uint8_t>& bytes, const SceneFileNode& node, size_t& size) {
  // size is written only when the result is true, so the caller has to give it a starting value.
  if (node.dataSize == 0) return false;
  SceneChunkReader reader(bytes.data() + node.dataOffset, node.dataSize);
  if (reader.OpenChunk() != SceneChunkResult::kOk || reader.HoldsChunks()) return false;
  size = reader.PayloadSize();
  return true;
}

// Both the superclass and the two-part class id must match before DummyField is used, since chunk
// ids mean something only within one class.
bool IsDummyHelper(const SceneFileNode& node) {
  return node.superclass == HELPER_CLASS_ID &&
         node.classId == Class_ID(kDummyHelperClassIdA, kDummyHelperClassIdB);
}

// What a DummyHelper's Load makes of the chunk.
std::string DummyField(const ObjectChunk& chunk) {
  const DummyFieldChunk* field = nullptr;
  for (const DummyFieldChunk& known : kDummyFieldChunks)
    if (known.id == chunk.id) field = &known;
  // An id outside the table is reported rather than treated as an error, so the dump goes on to
  // the next chunk.
  if (!field) return "not a DummyHelper field: skipped";
  // The helper reads a field's bytes; a chunk of chunks gives it none.
  if (chunk.holdsChunks)
    return std::string(field->name) + ": holds chunks, not the field, which keeps its value";
  // Fields are counted in words of 4 bytes. A field of 3 words needs 12: a payload of 8 bytes is
  // reported as too short, while one of 16 has its first 12 decoded and the rest noted as skipped.
  const size_t size = (size_t)field->words * 4;
  if (chunk.payload.size() < size)
    return std::string(field->name) + ": too short, the field keeps its value";
  std::string text = field->name;
  for (size_t at = 0; at < size; at += 4) {
    int32_t whole;
    float number;
    // The same 4 bytes are read both as an integer and as a float, and field->isFloat picks which
    // one is shown. memcpy is used because a byte buffer gives no promise of alignment for either
    // type.
    memcpy(&whole, &chunk.payload[at], 4);
    memcpy(&number, &chunk.payload[at], 4);
    text += " " + (field->isFloat ? FloatText(number) : std::to_string(whole));
    // Only the sphere value is told apart here; any other number is shown as a cube.
    if (field->id == kDummyChunkObjectType)
      text += whole == kDummyObjectTypeSphere ? " (sphere)" : " (cube)";
  }
  if (chunk.payload.size() > size) text += "; the bytes after the field are skipped";
  return text;
}

// Finds the chunk's id in a table of record sizes and turns the payload size into a count of
// records, without looking at the records themselves. The division drops a partial record at the
// end: with 12-byte records, a payload of 30 bytes counts as 2. Selection chunks have a record
// size of 1, so their count is simply bytes.
std::string MeshArray(const ObjectChunk& chunk) {
  struct Kind {
    uint16_t id;
    size_t recordSize;
    const char* record;
    const char* records;
  };
  static const Kind kKinds[] = {
      {kMeshVerticesChunk, kMeshPointSize, "vertex", "vertices"},
      {kMeshFacesChunk, kMeshFaceSize, "face", "faces"},
      {kMeshTextureVerticesChunk, kMeshPointSize, "texture vertex", "texture vertices"},
      {kMeshTextureFacesChunk, kMeshCornerSize, "texture face", "texture faces"},
      {kMeshColorVerticesChunk, kMeshPointSize, "colour vertex", "colour vertices"},
      {kMeshColorFacesChunk, kMeshCornerSize, "colour face", "colour faces"},
      {kMeshVertexSelectionChunk, 1, "byte of vertex selection", "bytes of vertex selection"},
      {kMeshFaceSelectionChunk, 1, "byte of face selection", "bytes of face selection"},
  };
  for (const Kind& kind : kKinds)
    if (kind.id == chunk.id)
      return Counted((long long)(chunk.payload.size() / kind.recordSize), kind.record,
                     kind.records);
  return "not a mesh array: skipped";
}

// Chooses the nodes whose chunks go to MeshArray. Two classes share that chunk layout, and a class
// added here must use the same ids and record sizes.
bool IsMesh(const SceneFileNode& node) {
  return node.superclass == GEOMOBJECT_CLASS_ID &&
         (node.classId == triObjectClassID || node.classId == kProceduralMeshClassId);
}

std::string ClassText(const SceneFileNode& node) {
  std::string id = ObjectClassText(node.superclass, node.classId);
  // The class name is shown only for a node whose class was loaded; otherwise the id is the one
  // thing left to identify it by.
  return node.loaded ? node.className + " " + id : "(no loaded plug-in provides class " + id + ")";
}

void PrintNode(const std::vector<uint8_t>& bytes, const SceneFileNode& node) {
  printf("node \"%s\"  class %s\n", EscapedName(node.name).c_str(), ClassText(node).c_str());
  printf("  position %s  transform %s\n", PointText(node.nodeTM.GetTrans()).c_str(),
         MatrixText(node.nodeTM).c_str());
  const std::string material =
      node.hasMaterial ? "\"" + EscapedName(node.materialName) + "\"" : "none";
  printf("  selected %s  frozen %s  material %s\n", node.selected ? "yes" : "no",
         node.frozen ? "yes" : "no", material.c_str());
  size_t rawSize = 0;
  // Raw data gets a line of its own because it has no chunk id or header to print. rawSize is
  // meaningful only inside this branch.
  if (RawObjectData(bytes, node, rawSize))
    printf("  object data: %u raw bytes, no chunks: the object loads none of its fields\n",
           (unsigned)rawSize);
  for (const ObjectChunk& chunk : ObjectChunks(bytes, node)) {
    // The decoder depends on the node's class, not on the chunk. For other classes the text stays
    // empty, and the printf below then leaves out the separating spaces too, so the line ends at
    // the payload.
    std::string decoded = IsDummyHelper(node) ? DummyField(chunk)
                          : IsMesh(node)      ? MeshArray(chunk)
                                              : "";
    printf("  chunk %s  length %u  payload %s%s%s\n", ChunkIdText(chunk.id).c_str(),
           (unsigned)chunk.length, Hex(chunk.payload).c_str(), decoded.empty() ? "" : "  ",
           decoded.c_str());
  }
}

// Writes a single JSON value, so the caller must have just written a key or be inside an open
// array.
void JsonPoint(JsonWriter& json, const Point3& p) {
  json.BeginArray();
  for (int i = 0; i < 3; i++) json.Float(p[i]);
  json.EndArray();
}

// Holds less than the printed dump: no material, class id, chunk length or decoded field. The
// payload is the same hex text that PrintNode shows, so a reader can decode it again.
std::string DumpJson(const std::vector<uint8_t>& bytes, const std::vector<SceneFileNode>& nodes) {
  JsonWriter json;
  json.BeginObject();
  json.Key("nodes");
  json.BeginArray();
  for (const SceneFileNode& node : nodes) {
    json.BeginObject();
    json.Key("name");
    json.String(node.name);
    json.Key("class");
    json.String(node.className);
    json.Key("position");
    JsonPoint(json, node.nodeTM.GetTrans());
    json.Key("transform");
    json.BeginArray();
    // Each row becomes an array of three numbers, so the transform is four arrays of three inside
    // one array.
    for (int row = 0; row < 4; row++) JsonPoint(json, node.nodeTM.GetRow(row));
    json.EndArray();
    json.Key("selected");
    json.Bool(node.selected);
    json.Key("frozen");
    json.Bool(node.frozen);
    json.Key("chunks");
    json.BeginArray();
    for (const ObjectChunk& chunk : ObjectChunks(bytes, node)) {
      json.BeginObject();
      json.Key("id");
      json.Number(chunk.id);
      json.Key("payload");
      json.String(Hex(chunk.payload));
      json.EndObject();
    }
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
  return json.Text() + "\n";
}
}  // namespace

// Prints the nodes first and settles the exit code afterwards, so a scene that was only partly
// accepted can still be inspected.
int RunSceneDump(const Arguments& arguments) {
  std::vector<std::string> positional;
  std::string jsonPath;
  for (size_t i = 0; i < arguments.size(); i++) {
    if (arguments[i] == "--json") {
      if (i + 1 >= arguments.size()) return SceneFailure(kDump, kExitUsage, "--json needs a file");
      // The next argument is taken as the file name whatever it looks like, and when --json is
      // repeated the last one counts.
      jsonPath = arguments[++i];
    } else if (arguments[i].size() > 1 && arguments[i][0] == '-') {
      return SceneFailure(kDump, kExitUsage, "unknown option " + arguments[i]);
    } else {
      positional.push_back(arguments[i]);
    }
  }
  if (positional.size() != 1)
    return SceneFailure(kDump, kExitUsage,
                        "needs one SCENE (plughost scene dump SCENE [--json FILE])");
  const std::string& scenePath = positional[0];
  std::string problem = CheckCommandPaths({{scenePath}, {}, jsonPath});
  if (!problem.empty()) return SceneFailure(kDump, kExitUsage, problem);

  // The bytes are kept for the whole run because the report's nodes locate their object data by
  // offset into this very buffer; PrintNode and DumpJson must be given the same bytes that were
  // loaded.
  std::vector<uint8_t> bytes;
  if (ReadWholeFile(scenePath, bytes, problem) != FileReadResult::kOk)
    return SceneFailure(kDump, kExitUsage, problem);
  Host host;
  // Plug-ins come before the load, which looks up the nodes' classes through host.plugins.
  host.LoadPlugins();
  SceneObjectClasses classes(host.plugins);
  SceneFileReport report;
  SceneFileResult loaded = LoadSceneBytes(bytes, classes, host.scene, report);
  // A broken file ends the command before anything is printed to standard output.
  if (loaded == SceneFileResult::kBroken)
    return SceneFailure(kDump, kExitUsage, scenePath + ": " + report.problem);

  printf("%s: %s\n", scenePath.c_str(),
         Counted((long long)report.nodes.size(), "node", "nodes").c_str());
  for (const SceneFileNode& node : report.nodes) PrintNode(bytes, node);
  // Other failures, such as refused nodes, are reported only after the nodes have been printed.
  // Returning here also means that no JSON file is written for such a scene.
  if (loaded != SceneFileResult::kOk)
    return SceneFailure(kDump, kExitFailed, scenePath + ": " + report.problem);
  // The JSON text is built in full before the file is replaced, and only when --json was given.
  if (!jsonPath.empty() && !ReplaceWholeFile(jsonPath, DumpJson(bytes, report.nodes), problem))
    return SceneFailure(kDump, kExitUsage, problem);
  return kExitDone;
}
