/*
 * Writes 8-bit PNG files and reads PNG files into 16-bit RGBA, leaving the format work to the stb
 * libraries compiled into this unit.
 */
#include "png_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO_WRITE_UNUSED
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include "stb_image.h"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples) {
  if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || !samples) return false;
  // The last argument is the distance between rows in bytes; rows are packed, so 640 RGB pixels
  // give 1920.
  return stbi_write_png(path.c_str(), width, height, channels, samples, width * channels) != 0;
}

bool ReadPng16(const std::string& path, Image16& image, std::string& reason) {
  int width = 0, height = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
  // and is not used.
  stbi_us* samples = stbi_load_16(path.c_str(), &width, &height, &channels, 4);
  if (!samples) {
    reason = stbi_failure_reason() ? stbi_failure_reason() : "unreadable";
    return false;
  }
  image.width = width;
  image.height = height;
  // The image is touched only after a successful load, and takes a copy because stb's buffer is
  // freed next.
  image.rgba.assign(samples, samples + (size_t)width * height * 4);
  stbi_image_free(samples);
  return true;
}
