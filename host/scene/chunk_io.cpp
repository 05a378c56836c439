/*
 * Lets a plug-in object save and load through the host's chunk writer and reader without leaving
 * the chunk it was given. Both classes note the depth at construction and refuse to close anything
 * at or above that level. After the object is done, the host asks Finished or Sound whether it
 * went well, and can call CloseOpenChunks to restore the reader's position.
 */
#include "scene/chunk_io.h"

ChunkSave::ChunkSave(SceneChunkWriter& chunkWriter)
    : writer(chunkWriter), baseDepth(chunkWriter.Depth()) {}

void ChunkSave::BeginChunk(USHORT id) {
  // Once a call has failed, later ones do nothing, so the first reason is the one reported.
  if (!failure.empty()) return;
  if (writer.BeginChunk(id) != SceneChunkResult::kOk) failure = writer.Error().Message();
}

void ChunkSave::EndChunk() {
  if (!failure.empty()) return;
  if (writer.Depth() <= baseDepth) {
    failure = "EndChunk without a chunk begun";
    return;
  }
  if (writer.EndChunk() != SceneChunkResult::kOk) failure = writer.Error().Message();
}

IOResult ChunkSave::Write(const void* buffer, ULONG byteCount, ULONG* written) {
  if (written) *written = 0;
  if (!failure.empty()) return IO_ERROR;
  if (writer.Write(buffer, byteCount) != SceneChunkResult::kOk) {
    failure = writer.Error().Message();
    return IO_ERROR;
  }
  if (written) *written = byteCount;
  return IO_OK;
}

bool ChunkSave::Finished(std::string& problem) const {
  if (!failure.empty()) {
    problem = failure;
    return false;
  }
  // Depth 3 with a base depth of 1 means that two chunks were left open.
  if (writer.Depth() != baseDepth) {
    problem = std::to_string(writer.Depth() - baseDepth) + " chunks begun and never ended";
    return false;
  }
  return true;
}

ChunkLoad::ChunkLoad(SceneChunkReader& chunkReader)
    : reader(chunkReader), baseDepth(chunkReader.Depth()) {}

IOResult ChunkLoad::OpenChunk() {
  SceneChunkResult result = reader.OpenChunk();
  if (result == SceneChunkResult::kOk) return IO_OK;
  if (result == SceneChunkResult::kEnd) return IO_END;
  // Only the first broken header is kept; reaching the end of the chunks is not an error.
  if (!broken) {
    broken = true;
    brokenAt = reader.Error();
  }
  return IO_ERROR;
}

USHORT ChunkLoad::CurChunkID() { return reader.Depth() > baseDepth ? reader.ChunkId() : 0; }

IOResult ChunkLoad::CloseChunk() {
  if (reader.Depth() <= baseDepth) return IO_ERROR;
  return reader.CloseChunk() == SceneChunkResult::kOk ? IO_OK : IO_ERROR;
}

// A short read returns IO_ERROR and still reports the bytes obtained, but it does not make Sound
// fail.
IOResult ChunkLoad::Read(void* buffer, ULONG byteCount, ULONG* read) {
  size_t count = reader.Read(buffer, byteCount);
  if (read) *read = (ULONG)count;
  return count == byteCount ? IO_OK : IO_ERROR;
}

void ChunkLoad::CloseOpenChunks() {
  while (reader.Depth() > baseDepth) reader.CloseChunk();
}

bool ChunkLoad::Sound(SceneChunkError& error) const {
  if (broken) error = brokenAt;
  return !broken;
}
