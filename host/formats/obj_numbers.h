// The numbers of OBJ text: coordinates read and written so that a float survives the trip bit for
// bit, and the text of vertex indices. Builds without <windows.h> and the host's headers.
#pragma once

#include <cstdint>

// The most characters FormatObjFloat writes ("-1.17549435e-38").
const int kMaxFloatTextLength = 16;
// The most characters FormatObjIndex writes (4294967295).
const int kMaxIndexTextLength = 10;

enum class ObjNumberResult {
  kOk,
  kNotANumber,  // no number starts at `first`
  kNotFinite,   // "nan", "inf" or "infinity", with or without a sign
  kOutOfRange,  // a finite number beyond the largest float, such as 1e39
};

// Reads the decimal number that starts at `first` (an optional sign, digits with an optional
// point, an optional exponent) as the float nearest to it, and sets `next` past its last
// character. A number too small for a float reads as zero of its sign. The caller checks what
// follows `next`: "1.5x" reads 1.5 and leaves `next` at the x.
ObjNumberResult ParseObjFloat(const char* first, const char* last, float& value, const char*& next);

// Writes the shortest text that ParseObjFloat reads back as `value` exactly (the form
// std::to_chars gives), at most kMaxFloatTextLength characters, and returns the end. `value` must
// be finite.
char* FormatObjFloat(char* out, float value);

// Writes `value` in decimal, at most kMaxIndexTextLength characters, and returns the end.
char* FormatObjIndex(char* out, uint32_t value);
