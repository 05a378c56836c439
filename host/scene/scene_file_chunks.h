// The chunk ids of the host's scene files, and the sizes of their fixed records. The container
// (headers, lengths, nesting) is scene_chunks.h; docs/scene-file.md describes the whole layout.
// Plain integers, no Windows types.
#pragma once

#include <cstdint>

// The whole file is one scene chunk, which holds chunks.
const uint16_t kSceneChunk = 0x4353;  // "SC" as the file's first two bytes

// Inside the scene chunk: the version first, then one node chunk per node in scene order.
const uint16_t kSceneVersionChunk = 0x0001;  // 4 bytes: kSceneFormatVersion
const uint16_t kSceneNodeChunk = 0x0010;     // holds chunks
const uint32_t kSceneFormatVersion = 1;

// Inside a node chunk, in this order when written; read in any order.
const uint16_t kNodeNameChunk = 0x0011;          // the name's bytes, no terminator
const uint16_t kNodeTransformChunk = 0x0012;     // 12 floats: the four rows of the node transform
const uint16_t kNodeObjectOffsetChunk = 0x0013;  // 14 floats: position, rotation, scale, scale axes
const uint16_t kNodeMaterialChunk = 0x0014;      // the material's name; absent: no material
const uint16_t kNodeFlagsChunk = 0x0015;         // 4 bytes: kNodeSelected | kNodeFrozen
const uint16_t kNodeObjectClassChunk = 0x0016;   // 12 bytes: superclass, class id words a and b
const uint16_t kNodeObjectDataChunk = 0x0017;    // whatever the object's own Save wrote

const uint32_t kNodeSelected = 0x1;
const uint32_t kNodeFrozen = 0x2;

const int kNodeTransformFloats = 12;     // four rows of three
const int kNodeObjectOffsetFloats = 14;  // position 3, rotation 4, scale 3, scale axes 4
const uint32_t kNodeTransformSize = kNodeTransformFloats * 4;
const uint32_t kNodeObjectOffsetSize = kNodeObjectOffsetFloats * 4;
const uint32_t kNodeFlagsSize = 4;
const uint32_t kNodeObjectClassSize = 12;

// The object data of the host's editable meshes: one chunk per array, each a whole number of
// records; any order, and a missing chunk is an empty array (or a clear selection).
const uint16_t kMeshVerticesChunk = 0x4D01;         // 12 bytes a vertex: x, y, z
const uint16_t kMeshFacesChunk = 0x4D02;            // 20 bytes a face: v0 v1 v2, smGroup, flags
const uint16_t kMeshTextureVerticesChunk = 0x4D03;  // 12 bytes: u, v, w
const uint16_t kMeshTextureFacesChunk = 0x4D04;     // 12 bytes: t0 t1 t2; one per face
const uint16_t kMeshColorVerticesChunk = 0x4D05;    // 12 bytes: r, g, b
const uint16_t kMeshColorFacesChunk = 0x4D06;       // 12 bytes: c0 c1 c2; one per face
const uint16_t kMeshVertexSelectionChunk = 0x4D07;  // one bit a vertex, from bit 0 of byte 0
const uint16_t kMeshFaceSelectionChunk = 0x4D08;    // one bit a face

const uint32_t kMeshPointSize = 12;
const uint32_t kMeshFaceSize = 20;
const uint32_t kMeshCornerSize = 12;
