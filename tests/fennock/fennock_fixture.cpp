/*
 * Builds the chunk bytes that tests feed to fennock's helper and turns the helper's own Save
 * output back into plain fields. Objects are created by the class descriptor found in SetUp and
 * are compared through what Save writes, not through their members. FieldChunks and Fields must
 * agree on the order and sizes of the six chunks, while SceneWithObject wraps object chunks in a
 * scene file. SetUp has to succeed first, because NewHelper calls through the descriptor.
 */
#include "fennock_fixture.h"

#include <cstring>

#include "fennock/dummy_helper_ids.h"
#include "scene/chunk_io.h"
#include "scene/scene_file_chunks.h"

// The floats compare exactly, without a tolerance, so a NaN edge or axis length makes a value
// unequal even to itself.
bool operator==(const HelperFields& a, const HelperFields& b) {
  return a.showBoundingObject == b.showBoundingObject && a.showAxisTripod == b.showAxisTripod &&
         a.edgeLength == b.edgeLength && a.axisLength == b.axisLength &&
         a.objectColor == b.objectColor && a.objectType == b.objectType;
}

std::ostream& operator<<(std::ostream& out, const HelperFields& f) {
  return out << "{box " << f.showBoundingObject << ", tripod " << f.showAxisTripod << ", edge "
             << f.edgeLength << ", axis " << f.axisLength << ", colour " << f.objectColor.x << " "
             << f.objectColor.y << " " << f.objectColor.z << ", type " << f.objectType << "}";
}

HelperFields InitialFields() {
  return HelperFields{1, 1, 0.0f, 20.0f, Point3(0.5f, 0.5f, 0.5f), 0};
}

namespace {
Bytes FieldChunksWithEdge(const HelperFields& f, const Bytes& edgePayload) {
  return Join({LeafChunk(kDummyChunkShowBoundingObject, BytesOf(f.showBoundingObject)),
               LeafChunk(kDummyChunkShowAxisTripod, BytesOf(f.showAxisTripod)),
               LeafChunk(kDummyChunkEdgeLength, edgePayload),
               LeafChunk(kDummyChunkAxisLength, BytesOf(f.axisLength)),
               LeafChunk(kDummyChunkObjectColor, BytesOf(f.objectColor)),
               LeafChunk(kDummyChunkObjectType, BytesOf(f.objectType))});
}
}  // namespace

Bytes FieldChunks(const HelperFields& f) { return FieldChunksWithEdge(f, BytesOf(f.edgeLength)); }

Bytes FieldChunksWithATwoByteEdgeLength(const HelperFields& f) {
  Bytes edge = BytesOf(f.edgeLength);
  // Takes off the low half of the little-endian float: 12.5f is stored as 00 00 48 41, which
  // leaves 48 41.
  edge.erase(edge.begin(), edge.begin() + 2);
  return FieldChunksWithEdge(f, edge);
}

Bytes SceneWithObject(const std::string& name, SClass_ID superclass, Class_ID id,
                      const Bytes& objectData) {
  SceneChunkWriter writer;
  writer.BeginChunk(kSceneChunk);
  writer.BeginChunk(kSceneVersionChunk);
  writer.Write(&kSceneFormatVersion, sizeof(kSceneFormatVersion));
  writer.EndChunk();
  writer.BeginChunk(kSceneNodeChunk);
  writer.BeginChunk(kNodeNameChunk);
  writer.Write(name.data(), name.size());
  writer.EndChunk();
  const uint32_t words[3] = {superclass, id.PartA(), id.PartB()};
  writer.BeginChunk(kNodeObjectClassChunk);
  writer.Write(words, sizeof(words));
  writer.EndChunk();
  writer.EndChunk();
  writer.EndChunk();
  // A non-fatal check, since googletest's ASSERT macros need a function that returns void.
  EXPECT_EQ(writer.Result(), SceneChunkResult::kOk);
  // The data chunk goes last in the node, which is last in the scene: the two lengths grow by it.
  Bytes bytes = writer.Bytes();
  size_t node = FindChunk(bytes, kSceneNodeChunk);
  Bytes data = LeafChunk(kNodeObjectDataChunk, objectData);
  // The length counts the whole chunk with its header, and the flag marks the payload as nested
  // chunks, where LeafChunk made a plain one.
  SetChunkLengthField(data, 0, (uint32_t)data.size() | kChunkHoldsChunks);
  bytes.insert(bytes.end(), data.begin(), data.end());
  // Adding to the stored value keeps its flag bit: a data chunk of 60 bytes raises the node's
  // length and the scene's by 60 each.
  SetChunkLengthField(bytes, node, ChunkLengthField(bytes, node) + (uint32_t)data.size());
  SetChunkLengthField(bytes, 0, ChunkLengthField(bytes, 0) + (uint32_t)data.size());
  return bytes;
}

void FennockTest::SetUp() {
  LoadBuildPlugins();
  const LoadedPlugin* fennock = host.plugins.Find("fennock");
  ASSERT_NE(fennock, nullptr);
  descriptor = fennock->classDesc;
  // The class defaults live in the plugin and outlast a test, so without this reset a new helper
  // could start with values left by an earlier one.
  descriptor->ResetClassParams(TRUE);
}

Object* FennockTest::NewHelper(BOOL loading) {
  Object* helper = static_cast<Object*>(descriptor->Create(loading));
  EXPECT_NE(helper, nullptr);
  // `made` owns the object from here on; the caller gets a borrowed pointer and must not delete
  // it.
  made.emplace_back(helper);
  return helper;
}

Bytes FennockTest::Saved(Object* helper) {
  SceneChunkWriter writer;
  ChunkSave save(writer);
  EXPECT_EQ(helper->Save(&save), IO_OK);
  std::string problem;
  EXPECT_TRUE(save.Finished(problem)) << problem;
  return writer.Bytes();
}

HelperFields FennockTest::Fields(Object* helper) {
  // Zeroed, so that after an early return the fields not yet read are 0.
  HelperFields fields = {};
  Bytes bytes = Saved(helper);
  SceneChunkReader reader(bytes.data(), bytes.size());
  struct Field {
    uint16_t id;
    void* into;
    size_t size;
  };
  const Field order[] = {{kDummyChunkShowBoundingObject, &fields.showBoundingObject, 4},
                         {kDummyChunkShowAxisTripod, &fields.showAxisTripod, 4},
                         {kDummyChunkEdgeLength, &fields.edgeLength, 4},
                         {kDummyChunkAxisLength, &fields.axisLength, 4},
                         {kDummyChunkObjectColor, &fields.objectColor, 12},
                         {kDummyChunkObjectType, &fields.objectType, 4}};
  for (const Field& field : order) {
    // The id and size are asked for only once a chunk is open, and the size must match before Read
    // copies that many bytes into the field.
    if (reader.OpenChunk() != SceneChunkResult::kOk || reader.ChunkId() != field.id ||
        reader.PayloadSize() != field.size) {
      ADD_FAILURE() << "Save did not write chunk " << ChunkIdText(field.id) << " of " << field.size
                    << " bytes where it should: " << Hex(bytes);
      return fields;
    }
    reader.Read(field.into, field.size);
    reader.CloseChunk();
  }
  EXPECT_EQ(reader.OpenChunk(), SceneChunkResult::kEnd) << "six chunks and no more";
  return fields;
}

IOResult FennockTest::Load(Object* helper, const Bytes& chunks) {
  SceneChunkReader reader(chunks.data(), chunks.size());
  ChunkLoad load(reader);
  return helper->Load(&load);
}
