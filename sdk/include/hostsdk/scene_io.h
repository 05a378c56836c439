// Scene-file chunk input and output, implemented by the host.
// A chunk has a 16-bit id and a payload; chunks nest.
#pragma once

#include "types.h"

class ISave {
 public:
  virtual ~ISave() {}
  virtual void BeginChunk(USHORT id) = 0;
  virtual void EndChunk() = 0;
  virtual IOResult Write(const void* buffer, ULONG byteCount, ULONG* written) = 0;
};

class ILoad {
 public:
  virtual ~ILoad() {}
  // Opens the next chunk at the current level: IO_OK, or IO_END when there is none.
  virtual IOResult OpenChunk() = 0;
  virtual USHORT CurChunkID() = 0;
  // Closes the open chunk, skipping what was not read: IO_OK, or IO_ERROR for a broken file.
  virtual IOResult CloseChunk() = 0;
  // Reads up to byteCount bytes of the open chunk's payload; *read gets the count read.
  virtual IOResult Read(void* buffer, ULONG byteCount, ULONG* read) = 0;
};
