/*
 * Converts paths between UTF-8 and wide names, picks them apart as text, and decides whether a
 * name is a device or two paths are one file. WidePath and Utf8Text answer a failed conversion
 * with an empty string, so callers test for empty, not for an error code. FullPath feeds PathKey
 * and SamePath, which compare full names in upper case; SamePath then asks the disk when the names
 * differ. No state is kept between calls, but a relative path's full form depends on the current
 * folder.
 */
#include "files/file_names.h"

#include <windows.h>

#include <cctype>
#include <vector>

namespace {
// In upper case, because DeviceOf compares them with an upper-cased name.
const char* const kReservedNames[] = {"CON", "PRN", "AUX", "NUL"};
const char* const kNumberedReservedNames[] = {"COM", "LPT"};  // with a digit from 1 to 9

char Upper(char c) { return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c; }

// The device a path component names, or "". Windows reads a component as a device by the part
// before its first dot or colon, without the spaces at the end of that part.
std::string DeviceOf(const std::string& component) {
  // Without a dot or colon the whole component is taken. "nul .txt" is cut to "nul ", loses its
  // space and matches NUL.
  std::string base = component.substr(0, component.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::string upper;
  for (char c : base) upper += Upper(c);
  for (const char* name : kReservedNames)
    if (upper == name) return upper;
  // "com1" passes by its length, its digit and its first three letters; "COM0", "COM10" and "COM"
  // are ordinary names.
  if (upper.size() == 4 && upper[3] >= '1' && upper[3] <= '9')
    for (const char* name : kNumberedReservedNames)
      if (upper.compare(0, 3, name) == 0) return upper;
  return "";
}

std::wstring UpperWide(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(&text[0], (DWORD)text.size());
  return text;
}

// The volume and file index of an existing file or folder; false when it cannot be opened.
bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
  // FILE_FLAG_BACKUP_SEMANTICS opens folders as well.
  HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}
}  // namespace

std::string FileNameOf(const std::string& path) {
  size_t slash = path.find_last_of("\\/:");
  // A path that ends in a separator gives "".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FileStem(const std::string& path) {
  std::string name = FileNameOf(path);
  size_t dot = name.find_last_of('.');
  // The last dot counts, so "a.tar.gz" gives "a.tar"; a name whose only dot comes first, such as
  // ".obj", is kept whole.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool HasExtension(const std::string& path, const std::string& extension) {
  if (path.size() < extension.size()) return false;
  std::string end = path.substr(path.size() - extension.size());
  // Only the path's end is lowered, so `extension` must be passed in lower case to match.
  for (char& c : end) c = (char)tolower((unsigned char)c);
  return end == extension;
}

std::wstring WidePath(const std::string& path) {
  if (path.empty()) return std::wstring();
  // The first call only counts. The length given leaves out the terminator, so `count` does too.
  int count =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), (int)path.size(), nullptr, 0);
  if (count <= 0) return std::wstring();
  std::wstring wide((size_t)count, L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), (int)path.size(), &wide[0],
                      count);
  return wide;
}

std::string Utf8Text(const std::wstring& text) {
  if (text.empty()) return std::string();
  int count =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  if (count <= 0) return std::string();
  std::string utf8((size_t)count, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), (int)text.size(), &utf8[0], count, nullptr, nullptr);
  return utf8;
}

std::string Utf8Text(const wchar_t* text) { return text ? Utf8Text(std::wstring(text)) : ""; }

std::string SystemReason(unsigned long errorCode) {
  wchar_t text[512] = L"";
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                errorCode, 0, text, sizeof(text) / sizeof(text[0]), nullptr);
  std::string problem = Utf8Text(std::wstring(text, length < 512 ? length : 0));
  // System messages tend to end in a full stop and a line break; turning breaks into spaces first
  // lets one loop trim both.
  for (char& c : problem)
    if (c == '\r' || c == '\n') c = ' ';
  while (!problem.empty() && (problem.back() == ' ' || problem.back() == '.')) problem.pop_back();
  if (problem.empty()) problem = "error " + std::to_string(errorCode);
  return problem;
}

std::string ReservedDeviceProblem(const std::string& path) {
  size_t begin = 0;
  for (;;) {
    size_t end = path.find_first_of("\\/", begin);
    // In "out\nul.txt" the second component is "nul.txt". Doubled separators give an empty
    // component, which names no device.
    std::string component = path.substr(begin, end == std::string::npos ? end : end - begin);
    std::string device = DeviceOf(component);
    if (!device.empty()) return path + ": " + component + " is a reserved device name";
    if (end == std::string::npos) return "";
    begin = end + 1;
  }
}

std::string FullPath(const std::string& path) {
  std::wstring wide = WidePath(path);
  if (wide.empty()) return path;
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::vector<wchar_t> full(length + 1);
  length = GetFullPathNameW(wide.c_str(), (DWORD)full.size(), full.data(), nullptr);
  // The first call counts the terminator and the second does not, so a length this large means the
  // full path grew in between.
  if (length == 0 || length >= full.size()) return path;
  return Utf8Text(std::wstring(full.data(), length));
}

std::string WithoutTrailingSeparators(const std::string& path) {
  std::string trimmed = path;
  // "a\\" becomes "a", while a lone "\" stays because one character is always kept.
  while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/') &&
         trimmed[trimmed.size() - 2] != ':')
    trimmed.pop_back();
  return trimmed;
}

std::wstring PathKey(const std::string& path) { return UpperWide(WidePath(FullPath(path))); }

bool SamePath(const std::string& first, const std::string& second) {
  const std::wstring a = WidePath(FullPath(first));
  const std::wstring b = WidePath(FullPath(second));
  // A path that cannot be converted gives an empty name, and two of those must not pass as one
  // file.
  if (!a.empty() && UpperWide(a) == UpperWide(b)) return true;
  BY_HANDLE_FILE_INFORMATION one, other;
  return FileIdentity(a, one) && FileIdentity(b, other) &&
         one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
         one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

std::string ExecutableFolder() {
  wchar_t path[MAX_PATH] = L"";
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length of MAX_PATH means the name was cut short; it is dropped, and the result is ".".
  std::string folder = Utf8Text(std::wstring(path, length < MAX_PATH ? length : 0));
  size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}
