/*
 * Allocates the zeroed marks and the ID table filled with kNoMaterialId that the border pass works
 * on, reporting short memory by false or null rather than an exception.
 */
#include "border_vertices.h"

#include <algorithm>
#include <new>

bool BorderMarks::Reset(int newVertexCount, int newFaceCount) {
  vertices.reset();
  faces.reset();
  vertexCount = 0;
  faceCount = 0;
  if (newVertexCount < 0 || newFaceCount < 0) return false;
  vertices.reset(new (std::nothrow) uint8_t[(size_t)newVertexCount]());
  faces.reset(new (std::nothrow) uint8_t[(size_t)newFaceCount]());
  // Both arrays or neither: a failed Reset leaves null arrays with counts of 0.
  if (!vertices || !faces) {
    vertices.reset();
    faces.reset();
    return false;
  }
  vertexCount = newVertexCount;
  faceCount = newFaceCount;
  return true;
}

std::unique_ptr<uint16_t[]> NewFirstIdTable(int vertexCount) {
  if (vertexCount <= 0) return nullptr;
  std::unique_ptr<uint16_t[]> table(new (std::nothrow) uint16_t[(size_t)vertexCount]);
  if (table) std::fill_n(table.get(), vertexCount, kNoMaterialId);
  return table;
}
