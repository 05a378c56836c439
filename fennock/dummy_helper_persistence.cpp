// DummyHelper in scene files: Save, Load and Clone.
#include <cstring>
#include <new>

#include "dummy_helper.h"
#include "dummy_helper_ids.h"
#include "hostsdk/scene_io.h"

namespace {
static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the stored fields are 32-bit");
static_assert(sizeof(Point3) == 12, "a colour is three floats");

template <class Field>
void WriteField(ISave* isave, USHORT id, const Field& field) {
  ULONG written = 0;
  isave->BeginChunk(id);
  isave->Write(&field, sizeof(field), &written);  // a failed write is the host's to report
  isave->EndChunk();
}

// The field takes the chunk's bytes only when the chunk holds all of them: a short chunk leaves
// it as it was rather than half-written (pinned by DummyHelperLoadTest.AShortChunkKeepsItsField).
// The bytes of a longer chunk beyond the field are skipped when the chunk is closed.
template <class Field>
void ReadField(ILoad* iload, Field& field) {
  unsigned char bytes[sizeof(Field)];
  ULONG read = 0;
  iload->Read(bytes, sizeof(bytes), &read);
  if (read == sizeof(bytes)) memcpy(&field, bytes, sizeof(bytes));
}
}  // namespace

IOResult DummyHelper::Save(ISave* isave) {
  WriteField(isave, kDummyChunkShowBoundingObject, showBoundingObject);
  WriteField(isave, kDummyChunkShowAxisTripod, showAxisTripod);
  WriteField(isave, kDummyChunkEdgeLength, edgeLength);
  WriteField(isave, kDummyChunkAxisLength, axisLength);
  WriteField(isave, kDummyChunkObjectColor, objectColor);
  WriteField(isave, kDummyChunkObjectType, objectType);
  return IO_OK;
}

// Chunks come in any order and may be missing: a field without its chunk keeps what the
// constructor gave it. Values are taken as they are, without range checks.
IOResult DummyHelper::Load(ILoad* iload) {
  for (;;) {
    if (iload->OpenChunk() != IO_OK) return IO_OK;
    switch (iload->CurChunkID()) {
      case kDummyChunkShowBoundingObject: ReadField(iload, showBoundingObject); break;
      case kDummyChunkShowAxisTripod: ReadField(iload, showAxisTripod); break;
      case kDummyChunkEdgeLength: ReadField(iload, edgeLength); break;
      case kDummyChunkAxisLength: ReadField(iload, axisLength); break;
      case kDummyChunkObjectColor: ReadField(iload, objectColor); break;
      case kDummyChunkObjectType: ReadField(iload, objectType); break;
      default: break;  // not ours: skipped
    }
    IOResult closed = iload->CloseChunk();
    if (closed != IO_OK) return closed;
  }
}

// The copy takes all six stored fields, so that a copy of a red sphere is a red sphere;
// suspendSnap and extDispFlags start as in a new object, since neither belongs to what the user
// set (pinned by DummyHelperCloneTest.TheCopyTakesEveryStoredField).
RefTargetHandle DummyHelper::Clone(RemapDir&) {
  DummyHelper* copy = new (std::nothrow) DummyHelper;
  if (!copy) return nullptr;
  copy->objectType = objectType;
  copy->showBoundingObject = showBoundingObject;
  copy->showAxisTripod = showAxisTripod;
  copy->edgeLength = edgeLength;
  copy->axisLength = axisLength;
  copy->objectColor = objectColor;
  return copy;
}
