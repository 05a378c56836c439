/*
 * Holds a string as a heap copy, or points at one shared static byte, so that there is a
 * terminated text to read at all times and a default-made string allocates nothing. Changes build
 * the new text before they free the old one, which lets the source lie inside the current text.
 */
#include "hostsdk/cstr.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "allocation.h"

namespace {
char emptyText[1] = {0};

// A heap copy of text, or the shared empty text when text is empty or memory is short.
char* CopyText(const char* text) {
  if (!text || !*text) return emptyText;
  size_t length = strlen(text);
  char* copy = static_cast<char*>(SdkAllocate(length + 1));
  if (!copy) return emptyText;
  memcpy(copy, text, length + 1);
  return copy;
}

// The shared byte is static and must not reach free. The test compares pointers, not contents,
// because printf can leave an empty string on the heap.
void FreeText(char* text) {
  if (text != emptyText) free(text);
}
}  // namespace

CStr::CStr() : text(emptyText) {}

CStr::CStr(const char* source) : text(CopyText(source)) {}

CStr::CStr(const CStr& other) : text(CopyText(other.text)) {}

CStr::~CStr() { FreeText(text); }

CStr& CStr::operator=(const CStr& other) { return *this = other.text; }

CStr& CStr::operator=(const char* source) {
  if (source == text) return *this;
  char* copy = CopyText(source);
  FreeText(text);
  text = copy;
  return *this;
}

CStr& CStr::operator+=(const char* tail) {
  if (!tail || !*tail) return *this;
  size_t headLength = strlen(text);
  size_t tailLength = strlen(tail);
  char* joined = static_cast<char*>(SdkAllocate(headLength + tailLength + 1));
  if (!joined) return *this;
  // The head is copied without its terminator, since the tail brings its own: "ab" += "cde" takes
  // 2 + 3 + 1 = 6 bytes.
  memcpy(joined, text, headLength);
  memcpy(joined + headLength, tail, tailLength + 1);
  FreeText(text);
  text = joined;
  return *this;
}

int CStr::Length() const { return (int)strlen(text); }

bool CStr::operator==(const char* other) const { return strcmp(text, other ? other : "") == 0; }

int CStr::printf(const char* format, ...) {
  va_list list;
  va_start(list, format);
  // The measuring pass uses up its list, so it works on a copy and the original stays fresh for
  // the second vsnprintf.
  va_list counting;
  va_copy(counting, list);
  int length = vsnprintf(nullptr, 0, format, counting);
  va_end(counting);
  if (length < 0) {
    va_end(list);
    return Length();
  }
  char* formatted = static_cast<char*>(SdkAllocate(length + 1));
  if (!formatted) {
    va_end(list);
    return Length();
  }
  vsnprintf(formatted, length + 1, format, list);
  va_end(list);
  FreeText(text);
  text = formatted;
  return length;
}
