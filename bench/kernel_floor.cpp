// The kernel time of `plughost corvane IN.obj OUT.obj` that no change to the host or the plug-ins
// can remove: what a program pays that does only the command's unavoidable kernel work, and none
// of its computing. bench/peer_commands times it beside the command.
//
//   kernel_floor IN.obj OUT OUT_BYTES
//
// It starts as the host does (user32 and one top-level window), reads IN whole through the host's
// own file reading, touches once every page of the arrays that the SDK's mesh and corvane's vertex
// colours take for IN's vertices and faces, and writes OUT_BYTES bytes through the host's own
// output file, flushed to the disk as the command's output is. Exits 0 when all of it was done.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "files/files.h"
#include "formats/obj_reader.h"
#include "hostsdk/mesh.h"

namespace {
const size_t kPage = 4096;
const size_t kWriteBlock = 1 << 20;  // the OBJ writer's block

// Every page written once, as the first write of each element would touch it.
void TouchPages(char* bytes, size_t size) {
  for (size_t i = 0; i < size; i += kPage) bytes[i] = 1;
  if (size > 0) bytes[size - 1] = 1;
}

// The text of the whole file read as the reader reads it, its first byte of every page.
unsigned ReadPages(const FileContents& text) {
  unsigned sum = 0;
  for (size_t i = 0; i < text.size; i += kPage) sum += (unsigned char)text.data[i];
  return sum;
}

// A top-level window made and destroyed: user32's start, as the host's own windows need it.
void StartUser32() {
  HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
  if (window) DestroyWindow(window);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: kernel_floor IN.obj OUT OUT_BYTES\n");
    return 2;
  }
  const size_t outputBytes = strtoull(argv[3], nullptr, 10);
  StartUser32();

  FileContents text;
  std::string problem;
  if (ReadWholeFile(argv[1], text, problem) != FileReadResult::kOk) {
    fprintf(stderr, "kernel_floor: %s\n", problem.c_str());
    return 1;
  }
  const unsigned sum = ReadPages(text);
  const ObjTextCounts counts = CountObjText(text.data, text.size);
  text = FileContents();  // the command lets go of the text once the mesh is read

  // The mesh's vertices and faces, then corvane's vertex colours and colour faces.
  const size_t sizes[] = {counts.vertices * sizeof(Point3), counts.triangles * sizeof(Face),
                          counts.vertices * sizeof(VertColor), counts.triangles * sizeof(TVFace)};
  std::unique_ptr<char[]> arrays[4];
  for (int i = 0; i < 4; i++) {
    arrays[i].reset(new (std::nothrow) char[sizes[i] > 0 ? sizes[i] : 1]);
    if (!arrays[i]) {
      fprintf(stderr, "kernel_floor: out of memory\n");
      return 1;
    }
    TouchPages(arrays[i].get(), sizes[i]);
  }

  std::unique_ptr<char[]> block(new char[kWriteBlock]);
  for (size_t i = 0; i < kWriteBlock; i++) block[i] = (char)('0' + (sum + i) % 10);
  OutputFile output;
  bool written = output.Open(argv[2]);
  for (size_t left = outputBytes; written && left > 0;) {
    const size_t piece = left < kWriteBlock ? left : kWriteBlock;
    written = output.Write(block.get(), piece);
    left -= piece;
  }
  written = output.Close() && written;
  if (!written) {
    fprintf(stderr, "kernel_floor: %s\n", output.Problem().c_str());
    return 1;
  }
  return 0;
}
