// The host's ISave and ILoad: what a plug-in object's Save and Load see of a scene file.
// Each works from the chunk that the host has open for the object, and never lets the object
// step out of it: the object's EndChunk and CloseChunk stop at that chunk.
#pragma once

#include <string>

#include "hostsdk/scene_io.h"
#include "scene/scene_chunks.h"

class ChunkSave : public ISave {
 public:
  // The object writes into the writer's innermost open chunk (or at its top level).
  explicit ChunkSave(SceneChunkWriter& writer);

  void BeginChunk(USHORT id) override;
  void EndChunk() override;
  // IO_OK with *written = byteCount, or IO_ERROR with *written = 0. `written` may be null.
  IOResult Write(const void* buffer, ULONG byteCount, ULONG* written) override;

  // True when every call succeeded and every chunk begun was ended; else false with the reason.
  bool Finished(std::string& problem) const;

 private:
  SceneChunkWriter& writer;
  int baseDepth;
  std::string failure;  // the first failed call
};

class ChunkLoad : public ILoad {
 public:
  // The object reads the reader's innermost open chunk (or its top level).
  explicit ChunkLoad(SceneChunkReader& reader);

  IOResult OpenChunk() override;   // IO_OK, IO_END, or IO_ERROR for a broken header
  USHORT CurChunkID() override;    // 0 when the object has no chunk open
  IOResult CloseChunk() override;  // IO_ERROR when the object has no chunk open
  // From the innermost open chunk's raw payload: IO_OK when byteCount bytes were read, IO_ERROR
  // when fewer were left. `read` may be null.
  IOResult Read(void* buffer, ULONG byteCount, ULONG* read) override;

  // Closes the chunks the object left open, so that the reader is back in the object's chunk.
  void CloseOpenChunks();
  // True when no header the object met was broken; else false with the reader's error.
  bool Sound(SceneChunkError& error) const;

 private:
  SceneChunkReader& reader;
  int baseDepth;
  bool broken = false;
  SceneChunkError brokenAt;
};
