/*
 * Turns scene nodes into glTF nodes and back, reaching a helper's fields through what its own
 * class saves and loads. On export GltfOfScene has a helper saved into chunks in memory, and a
 * table turns these into named numbers; on import AddGltfNodes runs the same table the other way,
 * and a new object loads the chunks. DummyHelperLines needs just the named numbers. Meshes are not
 * copied on export: the glTF nodes point into the scene's objects or into `converted`, so both
 * must outlive them.
 */
#include "scene/scene_gltf.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "scene/chunk_io.h"
#include "scene/dummy_fields.h"
#include "scene/scene_objects.h"

namespace {
const char* const kDummyHelperClassName = "DummyHelper";
// The sphere as the helper's display draws it: 16 steps of pi / 8, summed as floats.
const float kSphereAngleStep = 0.39269909f;
// Seventeen points make sixteen segments; the last point lies a full turn from the first and
// closes the circle.
const int kSpherePoints = 17;
const float kArrowHeadAt = 0.9f;
const float kArrowHeadWidth = 0.1f;

const Class_ID kDummyHelperClassId(kDummyHelperClassIdA, kDummyHelperClassIdB);

bool IsDummyHelper(Object* object) {
  return object->SuperClassID() == HELPER_CLASS_ID && object->ClassID() == kDummyHelperClassId;
}

// The fields the helper's Save writes, decoded by the table of dummy_fields.h.
bool DummyFieldsOf(const SceneObjectClasses& classes, Object* helper,
                   std::vector<GltfObjectField>& fields, std::string& problem) {
  // A chunk whose id is not in the table, or whose payload is too short for its words, adds no
  // field, so callers must be ready for a field to be missing.
  SceneChunkWriter writer;
  if (classes.Save(helper, writer, problem) != SceneObjectResult::kOk) return false;
  const std::vector<uint8_t>& bytes = writer.Bytes();
  SceneChunkReader reader(bytes.data(), bytes.size());
  while (reader.OpenChunk() == SceneChunkResult::kOk) {
    for (const DummyFieldChunk& known : kDummyFieldChunks) {
      if (known.id != reader.ChunkId() || reader.PayloadSize() < (size_t)known.words * 4) continue;
      GltfObjectField field;
      field.name = known.name;
      field.whole = !known.isFloat;
      for (int word = 0; word < known.words; word++) {
        int32_t whole;
        float number;
        // The same four bytes are read as an integer and as a float, and the table says which
        // reading counts. memcpy needs no alignment of the payload. A double holds both kinds
        // exactly, so 16777217 stays 16777217.
        memcpy(&whole, reader.Payload() + word * 4, 4);
        memcpy(&number, reader.Payload() + word * 4, 4);
        field.numbers.push_back(known.isFloat ? (double)number : (double)whole);
      }
      fields.push_back(field);
    }
    reader.CloseChunk();
  }
  return true;
}

const GltfObjectField* FindField(const std::vector<GltfObjectField>& fields, const char* name) {
  for (const GltfObjectField& field : fields)
    if (field.name == name) return &field;
  return nullptr;
}

// Only the first number counts; `fallback` serves for a missing field and for one without numbers.
double FieldNumber(const std::vector<GltfObjectField>& fields, const char* name, double fallback) {
  const GltfObjectField* field = FindField(fields, name);
  return field && !field->numbers.empty() ? field->numbers[0] : fallback;
}

void AddLine(std::vector<Point3>& lines, const Point3& from, const Point3& to) {
  lines.push_back(from);
  lines.push_back(to);
}

// With size 20, h is 10: each z gives the four sides of a square and the last loop the four
// uprights, 12 segments or 24 points in all.
void AddCube(std::vector<Point3>& lines, float size) {
  const float h = 0.5f * size;
  for (float z : {-h, h}) {
    AddLine(lines, Point3(-h, -h, z), Point3(h, -h, z));
    AddLine(lines, Point3(h, -h, z), Point3(h, h, z));
    AddLine(lines, Point3(h, h, z), Point3(-h, h, z));
    AddLine(lines, Point3(-h, h, z), Point3(-h, -h, z));
  }
  for (float x : {-h, h})
    for (float y : {-h, h}) AddLine(lines, Point3(x, y, -h), Point3(x, y, h));
}

// One circle in each coordinate plane, all of radius size / 2: 3 * 16 = 48 segments.
void AddSphere(std::vector<Point3>& lines, float size) {
  const float r = 0.5f * size;
  Point3 xy[kSpherePoints], yz[kSpherePoints], xz[kSpherePoints];
  volatile float angle = 0.0f;  // a 32-bit sum, as the display adds it
  for (int k = 0; k < kSpherePoints; k++) {
    const float a = angle;
    const float c = r * std::cos(a), s = r * std::sin(a);
    xy[k] = Point3(c, s, 0.0f);
    yz[k] = Point3(0.0f, c, s);
    xz[k] = Point3(c, 0.0f, s);
    angle = a + kSphereAngleStep;
  }
  for (const Point3* circle : {xy, yz, xz})
    for (int k = 0; k + 1 < kSpherePoints; k++) AddLine(lines, circle[k], circle[k + 1]);
}

// Each axis gives a shaft and two head strokes. With length 20 the x shaft ends at (20, 0, 0),
// `side` is (0, -20, 0), d is (0, -2, 0), and the strokes end at (18, -2, 0) and (18, 2, 0). The z
// axis needs the second form of `side`: the first would give (0, 0, 20), which is parallel to the
// shaft and leaves no width.
void AddTripod(std::vector<Point3>& lines, float length) {
  for (int axis = 0; axis < 3; axis++) {
    Point3 v(0.0f, 0.0f, 0.0f);
    v[axis] = length;
    const Point3 side =
        (v.x != 0.0f || v.y != 0.0f) ? Point3(v.y, -v.x, v.z) : Point3(v.x, v.z, -v.y);
    const Point3 d = side * kArrowHeadWidth;
    const Point3 headBase = v * kArrowHeadAt;
    AddLine(lines, Point3(0.0f, 0.0f, 0.0f), v);
    AddLine(lines, v, headBase + d);
    AddLine(lines, v, headBase - d);
  }
}

// The helper's fields as the chunks its Load reads. False with the reason when a field's numbers
// do not fit it.
bool DummyChunks(const GltfNode& node, SceneChunkWriter& chunks, std::vector<std::string>& notes,
                 std::string& problem) {
  // When this returns false a chunk may still be open, so the caller must not load what `chunks`
  // then holds.
  for (const GltfObjectField& field : node.fields) {
    const DummyFieldChunk* known = nullptr;
    for (const DummyFieldChunk& chunk : kDummyFieldChunks)
      if (field.name == chunk.name) known = &chunk;
    if (!known) {
      notes.push_back("node \"" + node.name + "\": " + kDummyHelperClassName + " has no field \"" +
                      field.name + "\"; skipped");
      continue;
    }
    if (field.numbers.size() != (size_t)known->words) {
      problem = "the field " + field.name + " needs " + std::to_string(known->words) + " numbers";
      return false;
    }
    chunks.BeginChunk(known->id);
    for (double number : field.numbers) {
      if (known->isFloat) {
        // Written as a negated <= so that NaN, which fails every comparison, is refused along with
        // infinities and numbers such as 1e39 that a float cannot hold.
        if (!(std::fabs(number) <= std::numeric_limits<float>::max())) {
          problem = "the field " + field.name + " is not a finite float";
          return false;
        }
        const float value = (float)number;
        chunks.Write(&value, sizeof(value));
      } else {
        // 2.5 and NaN differ from their floor; infinities and 2147483648 do not, and the range
        // test stops them. The cast below is undefined for values outside the range.
        if (number != std::floor(number) || number < std::numeric_limits<int32_t>::min() ||
            number > std::numeric_limits<int32_t>::max()) {
          problem = "the field " + field.name + " is not a 32-bit whole number";
          return false;
        }
        const int32_t value = (int32_t)number;
        chunks.Write(&value, sizeof(value));
      }
    }
    chunks.EndChunk();
  }
  return true;
}

// The fields are checked before the object is created, so bad numbers cost no object. If Load
// fails, the object stays in `helper` and goes when its owner does.
bool MakeDummyHelper(const SceneObjectClasses& classes, const GltfNode& node, OwnedObject& helper,
                     std::vector<std::string>& notes, std::string& problem) {
  SceneChunkWriter chunks;
  if (!DummyChunks(node, chunks, notes, problem)) return false;
  switch (classes.Create(HELPER_CLASS_ID, kDummyHelperClassId, helper)) {
    case SceneObjectResult::kOk: break;
    case SceneObjectResult::kUnknownClass:
      problem = "no loaded plug-in provides DummyHelper (fennock.dlo)";
      return false;
    default: problem = "the DummyHelper class made no object"; return false;
  }
  const std::vector<uint8_t>& bytes = chunks.Bytes();
  SceneChunkReader reader(bytes.data(), bytes.size());
  ChunkLoad load(reader);
  SceneChunkError error;
  // Load may return IO_OK although the chunks were not read soundly, so both answers are needed.
  if (helper->Load(&load) != IO_OK || !load.Sound(error)) {
    problem = "the DummyHelper did not take its fields";
    return false;
  }
  return true;
}
}  // namespace

// Without fields both parts count as shown, with an edge length of 0 and a tripod of length 20. A
// shown cube and tripod give 12 + 9 = 21 segments, or 42 points.
std::vector<Point3> DummyHelperLines(const std::vector<GltfObjectField>& fields) {
  std::vector<Point3> lines;
  const float edgeLength = (float)FieldNumber(fields, "edgeLength", 0.0);
  if (FieldNumber(fields, "showBoundingObject", 1) != 0) {
    if (FieldNumber(fields, "objectType", 0) == kDummyObjectTypeSphere)
      AddSphere(lines, edgeLength);
    else
      AddCube(lines, edgeLength);
  }
  if (FieldNumber(fields, "showAxisTripod", 1) != 0)
    AddTripod(lines, (float)FieldNumber(fields, "axisLength", 20.0));
  return lines;
}

bool GltfOfScene(Scene& scene, const SceneObjectClasses& classes, GltfHelpers helpers,
                 GltfScene& gltf, std::vector<OwnedObject>& converted, std::string& problem) {
  const TimeValue time = scene.time;
  for (HostNode* node : scene.Nodes()) {
    GltfNode out;
    out.name = node->GetName();
    out.transform = node->GetObjectTM(time, nullptr);
    Object* object = node->GetObjectRef();
    // The helper test comes first, so a helper is written by its fields even if it could also
    // convert to a mesh. A node that is neither still goes out with its name and transform, which
    // keeps the glTF nodes in step with the scene's.
    if (object && IsDummyHelper(object)) {
      out.objectClass = kDummyHelperClassName;
      if (!DummyFieldsOf(classes, object, out.fields, problem)) {
        problem = "node \"" + out.name + "\": " + problem;
        return false;
      }
      if (helpers == GltfHelpers::kLines) {
        out.lines = DummyHelperLines(out.fields);
        const GltfObjectField* color = FindField(out.fields, "objectColor");
        if (color && color->numbers.size() == 3)
          out.lineColor =
              Point3((float)color->numbers[0], (float)color->numbers[1], (float)color->numbers[2]);
      }
    } else if (object && object->CanConvertToType(triObjectClassID)) {
      Object* mesh = object->ConvertToType(time, triObjectClassID);
      // The conversion may hand back the object itself, which the scene still holds; owning it
      // here too would delete it twice. Only a new object goes into `converted`.
      if (mesh && mesh != object) converted.emplace_back(mesh);
      if (mesh) out.mesh = &static_cast<TriObject*>(mesh)->mesh;
    }
    gltf.nodes.push_back(out);
  }
  return true;
}

bool AddGltfNodes(Scene& scene, const SceneObjectClasses& classes, const GltfScene& gltf,
                  std::vector<HostNode*>& added, std::vector<std::string>& notes,
                  std::string& problem) {
  for (const GltfNode& node : gltf.nodes) {
    OwnedObject object;
    std::string baseName = "Mesh";
    // The class decides before the mesh does, so a helper exported with display lines comes back
    // as a helper.
    if (node.objectClass == kDummyHelperClassName) {
      if (!MakeDummyHelper(classes, node, object, notes, problem)) {
        problem = "node \"" + node.name + "\": " + problem;
        return false;
      }
      baseName = "Dummy";
    } else if (!node.objectClass.empty()) {
      notes.push_back("node \"" + node.name + "\": the host knows no class \"" + node.objectClass +
                      "\"; skipped");
      continue;
    } else if (node.mesh) {
      object.reset(NewEditableMesh(*node.mesh));
      if (!object) {
        problem = "node \"" + node.name + "\": too large for memory";
        return false;
      }
    } else {
      // A node with neither a class nor a mesh adds nothing to the scene and leaves no note.
      continue;
    }
    // A name the scene already has (or an earlier node of the file took) is numbered as the host
    // numbers new nodes, so that no two nodes share a name.
    std::string name = node.name;
    // Repeats until the name is free. A second "Box" asks for names based on "Box"; a nameless
    // node asks for names based on "Mesh" or "Dummy".
    while (name.empty() || scene.FindNode(name))
      name = scene.NewNodeName(node.name.empty() ? baseName : node.name);
    // The scene takes the object over here; on the earlier exits `object` still owns it and frees
    // it.
    HostNode* made = scene.AddNode(object.release(), name);
    made->PlaceNodeTM(node.transform);
    added.push_back(made);
  }
  return true;
}
