/*
 * Reads a binary PAM file in one pass: the text header is located and parsed, its size then fixes
 * the exact length of the file, and the big-endian samples are joined into 16-bit values.
 */
#include "pam_file.h"

#include <sstream>

#include "temp_files.h"

// A false result may leave width and height already changed, so the image counts only after true.
bool ReadPam16(const std::string& path, Pam16& image) {
  const std::string text = ReadTextFile(path);
  const std::string endMark = "ENDHDR\n";
  size_t headerEnd = text.find(endMark);
  if (text.compare(0, 3, "P7\n") != 0 || headerEnd == std::string::npos) return false;
  std::istringstream header(text.substr(3, headerEnd - 3));
  std::string key, tupleType;
  int depth = 0, maxval = 0;
  while (header >> key) {
    if (key == "WIDTH")
      header >> image.width;
    else if (key == "HEIGHT")
      header >> image.height;
    else if (key == "DEPTH")
      header >> depth;
    else if (key == "MAXVAL")
      header >> maxval;
    else if (key == "TUPLTYPE")
      header >> tupleType;
    else
      return false;
  }
  if (depth != 4 || maxval != 65535 || tupleType != "RGB_ALPHA") return false;
  size_t samples = (size_t)image.width * image.height * 4;
  size_t dataStart = headerEnd + endMark.size();
  // Missing and surplus bytes are both refused. A 3 x 2 image needs 3 * 2 * 4 * 2 = 48 bytes after
  // the header.
  if (text.size() != dataStart + samples * 2) return false;
  image.rgba.resize(samples);
  for (size_t i = 0; i < samples; i++) {
    // The cast comes first because char may be signed, and a byte such as 0xF0 would otherwise
    // turn negative and spoil the joined value.
    unsigned char high = (unsigned char)text[dataStart + 2 * i];
    unsigned char low = (unsigned char)text[dataStart + 2 * i + 1];
    image.rgba[i] = (unsigned short)(high << 8 | low);
  }
  return true;
}
