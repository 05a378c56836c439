/*
 * Lists the DLLs named in the import directory of a 32-bit PE file by parsing the bytes on disk,
 * without loading the module. ImportedLibraries checks the DOS and NT headers, locates the section
 * table and turns each relative virtual address into a file offset through OffsetOf. A header that
 * fails its check gives an empty list.
 */
#include "pe_imports.h"

#include <windows.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
// The file's bytes, with every read checked against their end.
class PeFile {
 public:
  explicit PeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  template <class T>
  bool Read(size_t offset, T& value) const {
    // The offset is tested first because the unsigned subtraction would otherwise wrap; comparing
    // what remains also avoids an overflow in offset + sizeof(T).
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    memcpy(&value, bytes.data() + offset, sizeof(T));
    return true;
  }
  // The text at `offset`, up to its terminator or the end of the file.
  std::string Text(size_t offset) const {
    std::string text;
    for (size_t i = offset; i < bytes.size() && bytes[i] != 0; i++) text += bytes[i];
    return text;
  }

 private:
  std::vector<char> bytes;
};

// The file offset of a relative virtual address, through the section table; 0 when no section
// holds it.
size_t OffsetOf(const PeFile& file, size_t sectionTable, int sectionCount, DWORD rva) {
  for (int i = 0; i < sectionCount; i++) {
    IMAGE_SECTION_HEADER section;
    if (!file.Read(sectionTable + i * sizeof(section), section)) return 0;
    // With VirtualAddress 0x2000 and PointerToRawData 0x600, the address 0x2010 becomes file
    // offset 0x610.
    if (rva >= section.VirtualAddress && rva < section.VirtualAddress + section.SizeOfRawData)
      return rva - section.VirtualAddress + section.PointerToRawData;
  }
  return 0;
}
}  // namespace

std::vector<std::string> ImportedLibraries(const std::string& path) {
  std::vector<std::string> names;
  PeFile file(path);
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS32 nt;
  if (!file.Read(0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE) return names;
  if (!file.Read(dos.e_lfanew, nt) || nt.Signature != IMAGE_NT_SIGNATURE ||
      nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
    return names;
  // The section table follows the optional header, whose size comes from the file header and not
  // from the struct.
  size_t sectionTable = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                        nt.FileHeader.SizeOfOptionalHeader;
  int sectionCount = nt.FileHeader.NumberOfSections;
  DWORD importRva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
  size_t at = OffsetOf(file, sectionTable, sectionCount, importRva);
  if (at == 0) return names;
  // A descriptor with a zero Name ends the array; running out of file ends it too.
  for (IMAGE_IMPORT_DESCRIPTOR entry; file.Read(at, entry) && entry.Name != 0;
       at += sizeof(entry)) {
    std::string name = file.Text(OffsetOf(file, sectionTable, sectionCount, entry.Name));
    for (char& c : name) c = (char)toupper((unsigned char)c);
    names.push_back(name);
  }
  return names;
}
