// Scene-file chunk input and output, implemented by the host.
// A chunk has a 16-bit id and a payload; chunks nest. A payload holds either raw bytes or chunks.
// An object's Save and Load see only the chunk that the host keeps for the object: chunks it
// begins or opens lie inside that one.
#pragma once

#include "types.h"

class ISave {
 public:
  virtual ~ISave() {}
  virtual void BeginChunk(USHORT id) = 0;
  virtual void EndChunk() = 0;
  // Appends to the payload of the chunk begun last: IO_OK with *written = byteCount, or IO_ERROR
  // with *written = 0. `written` may be null.
  virtual IOResult Write(const void* buffer, ULONG byteCount, ULONG* written) = 0;
};

class ILoad {
 public:
  virtual ~ILoad() {}
  // Opens the next chunk at the current level: IO_OK, IO_END when there is none, or IO_ERROR
  // for a broken file.
  virtual IOResult OpenChunk() = 0;
  // The id of the chunk opened last and not yet closed; 0 when none is.
  virtual USHORT CurChunkID() = 0;
  // Closes the open chunk, skipping what was not read: IO_OK, or IO_ERROR when none is open.
  virtual IOResult CloseChunk() = 0;
  // Reads up to byteCount bytes of the open chunk's payload from where the last read ended;
  // *read gets the count read. IO_OK when byteCount bytes were read, IO_ERROR when the payload
  // held fewer. `read` may be null.
  virtual IOResult Read(void* buffer, ULONG byteCount, ULONG* read) = 0;
};
