// A host string: an owned, null-terminated narrow text. It never holds a null pointer:
// an empty CStr holds "".
#pragma once

#include "export.h"

class HOSTSDK_API CStr {
 public:
  CStr();
  CStr(const char* text);  // null gives ""
  CStr(const CStr& other);
  ~CStr();
  CStr& operator=(const CStr& other);
  CStr& operator=(const char* text);
  CStr& operator+=(const char* text);
  CStr& operator+=(const CStr& other) { return *this += other.data(); }

  const char* data() const { return text; }
  operator const char*() const { return text; }
  int Length() const;
  bool isNull() const { return Length() == 0; }
  bool operator==(const char* other) const;
  bool operator==(const CStr& other) const { return *this == other.data(); }

  // Replaces the text with the formatted text (printf rules). Returns the new length.
  int printf(const char* format, ...);

 private:
  char* text;
};
