/*
 * Decodes resources of a library mapped as data. ResourceFile holds the module handle for its
 * lifetime, and its resource methods get pointers into that mapping from ResourceBytes and copy
 * out what they return. Dialog templates and string blocks are walked with TemplateCursor, whose
 * failure flag stays set, so a parser can read many fields and test it afterwards. FileVersion
 * works from the path instead and does not use the handle.
 */
#include "resource_reader.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {
const WORD kUsEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// Reads a dialog template's data front to back; every read is checked against the end.
class TemplateCursor {
 public:
  TemplateCursor(const BYTE* data, DWORD size) : at(data), end(data + size) {}
  bool ok() const { return good; }
  // A read that does not fit yields 0 and clears `good`, which nothing sets again.
  WORD Word() {
    WORD value = 0;
    Take(&value, sizeof(value));
    return value;
  }
  DWORD Dword() {
    DWORD value = 0;
    Take(&value, sizeof(value));
    return value;
  }
  short Short() { return (short)Word(); }
  BYTE Byte() {
    BYTE value = 0;
    Take(&value, sizeof(value));
    return value;
  }
  // A null-terminated UTF-16 text, kept as narrow text (the templates hold plain ASCII).
  std::string Text() {
    std::string text;
    // Each UTF-16 unit gives one narrow character, and units from 0x80 up become '?'. A failed
    // read also ends the loop.
    for (WORD c = Word(); good && c != 0; c = Word()) text += (char)(c < 0x80 ? c : '?');
    return text;
  }
  // A "string or ordinal" field; ordinals come back as "#N".
  std::string TextOrOrdinal() {
    // The first word decides the form: 0x0000 is an empty field, 0xFFFF announces an ordinal, and
    // any other value is already the first character of the text. The words FFFF 0080 give "#128".
    WORD first = Word();
    if (first == 0x0000) return "";
    if (first == 0xFFFF) return "#" + std::to_string(Word());
    std::string text(1, (char)(first < 0x80 ? first : '?'));
    return text + Text();
  }
  // Padding is counted from `base`, the start of the template, not from the memory address. For 4
  // bytes, offset 26 needs (4 - 2) % 4 = 2, and the outer remainder turns the 4 of offset 28 into
  // 0.
  void AlignTo(size_t bytes, const BYTE* base) {
    size_t offset = at - base;
    size_t padding = (bytes - offset % bytes) % bytes;
    Skip(padding);
  }
  void Skip(size_t bytes) {
    if ((size_t)(end - at) < bytes) {
      good = false;
      at = end;
      return;
    }
    at += bytes;
  }

 private:
  void Take(void* out, size_t bytes) {
    // On failure neither `out` nor the position changes, so the callers return the zero they
    // started with.
    if ((size_t)(end - at) < bytes) {
      good = false;
      return;
    }
    memcpy(out, at, bytes);
    at += bytes;
  }
  const BYTE* at;
  const BYTE* end;
  bool good = true;
};

// Standard control classes may be stored as ordinals or by name; both forms end up alike here, so
// "#128" and "Button" each give "BUTTON".
std::string ClassName(const std::string& raw) {
  static const std::map<std::string, std::string> kOrdinals = {
      {"#128", "BUTTON"},  {"#129", "EDIT"},      {"#130", "STATIC"},
      {"#131", "LISTBOX"}, {"#132", "SCROLLBAR"}, {"#133", "COMBOBOX"}};
  auto ordinal = kOrdinals.find(raw);
  if (ordinal != kOrdinals.end()) return ordinal->second;
  std::string upper = raw;
  for (char& c : upper) c = (char)toupper((unsigned char)c);
  return upper;
}

// The pointer refers to the module's own mapping, not to a copy, so it must not be used after the
// module is freed.
bool ResourceBytes(HMODULE module, LPCSTR type, int id, const BYTE*& data, DWORD& size) {
  HRSRC found = FindResourceExA(module, type, MAKEINTRESOURCEA(id), kUsEnglish);
  if (!found) return false;
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return false;
  data = static_cast<const BYTE*>(LockResource(loaded));
  size = SizeofResource(module, found);
  return data != nullptr;
}
}  // namespace

ResourceFile::ResourceFile(const std::string& filePath)
    : path(filePath),
      module(LoadLibraryExA(filePath.c_str(), nullptr,
                            LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {
  // If the first load fails, the file is tried again as plain data. When both fail the handle
  // stays null and the resource methods report nothing found.
  if (!module) module = LoadLibraryExA(filePath.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

ResourceFile::~ResourceFile() {
  if (module) FreeLibrary(module);
}

// Fields are filled in as they are parsed, so `dialog` may be partly written when the result is
// false. Controls are appended, so the caller should pass a fresh template.
bool ResourceFile::ReadDialog(int id, DialogTemplate& dialog) const {
  const BYTE* data;
  DWORD size;
  if (!module || !ResourceBytes(module, RT_DIALOG, id, data, size)) return false;
  TemplateCursor cursor(data, size);
  if (cursor.Word() != 1 || cursor.Word() != 0xFFFF) return false;  // only DIALOGEX templates
  cursor.Dword();                                                   // help id
  cursor.Dword();                                                   // extended style
  dialog.style = cursor.Dword();
  int controlCount = cursor.Word();
  dialog.x = cursor.Short();
  dialog.y = cursor.Short();
  dialog.width = cursor.Short();
  dialog.height = cursor.Short();
  cursor.TextOrOrdinal();  // menu
  cursor.TextOrOrdinal();  // class
  dialog.caption = cursor.Text();
  // The font fields are present only when the style says so; reading them when absent would shift
  // every field after them.
  if (dialog.style & (DS_SETFONT | DS_SHELLFONT)) {
    dialog.fontPoints = cursor.Word();
    cursor.Word();  // weight
    cursor.Byte();  // italic
    cursor.Byte();  // character set
    dialog.fontName = cursor.Text();
  }
  for (int i = 0; i < controlCount && cursor.ok(); i++) {
    // Each control starts on a four-byte boundary of the template, while the texts before it can
    // end on any even offset.
    cursor.AlignTo(4, data);
    DialogControl control;
    cursor.Dword();  // help id
    cursor.Dword();  // extended style
    control.style = cursor.Dword();
    control.x = cursor.Short();
    control.y = cursor.Short();
    control.width = cursor.Short();
    control.height = cursor.Short();
    // Control ids are 32 bits wide in this format, so 0xFFFFFFFF becomes -1.
    control.id = (int)cursor.Dword();
    control.className = ClassName(cursor.TextOrOrdinal());
    control.text = cursor.TextOrOrdinal();
    // The count leaves out its own two bytes, so the skip ends just past the data.
    cursor.Skip(cursor.Word());  // creation data
    dialog.controls.push_back(control);
  }
  return cursor.ok();
}

std::map<int, std::string> ResourceFile::Strings() const {
  std::map<int, std::string> strings;
  if (!module) return strings;
  // Strings live in blocks of sixteen; block b holds ids 16 (b - 1) to 16 b - 1.
  for (int block = 1; block <= 4096; block++) {
    const BYTE* data;
    DWORD size;
    if (!ResourceBytes(module, RT_STRING, block, data, size)) continue;
    TemplateCursor cursor(data, size);
    // A slot is a length word and that many UTF-16 units with no terminator; unused slots have
    // length 0 but still count. Slot 5 of block 7 is id (7 - 1) * 16 + 5 = 101.
    for (int i = 0; i < 16 && cursor.ok(); i++) {
      int length = cursor.Word();
      std::string text;
      for (int c = 0; c < length && cursor.ok(); c++) text += (char)cursor.Word();
      if (length > 0) strings[(block - 1) * 16 + i] = text;
    }
  }
  return strings;
}

bool ResourceFile::BitmapFormat(int id, int& width, int& height, int& bitsPerPixel) const {
  const BYTE* data;
  DWORD size;
  if (!module || !ResourceBytes(module, RT_BITMAP, id, data, size)) return false;
  // A bitmap resource begins directly with its info header, without the file header of a .bmp
  // file.
  if (size < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER header;
  memcpy(&header, data, sizeof(header));
  width = header.biWidth;
  height = header.biHeight;
  bitsPerPixel = header.biBitCount;
  return true;
}

std::string ResourceFile::BitmapBytes(int id) const {
  const BYTE* data;
  DWORD size;
  if (!module || !ResourceBytes(module, RT_BITMAP, id, data, size)) return "";
  return std::string(reinterpret_cast<const char*>(data), size);
}

std::string ResourceFile::FileVersion() const {
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) return "";
  std::vector<BYTE> info(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data())) return "";
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixedSize = 0;
  // `fixed` points into `info`, so it is valid only as long as that buffer.
  if (!VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &fixedSize) || !fixed)
    return "";
  char text[64];
  snprintf(text, sizeof(text), "%d.%d.%d.%d", HIWORD(fixed->dwFileVersionMS),
           LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
           LOWORD(fixed->dwFileVersionLS));
  return text;
}
