// Image files as the host reads and writes them: PNG (8- and 16-bit) and 16-bit RGBA PAM, the
// files around the codecs (png_decoder.h, png_encoder.h, pam_codec.h). Every message names the
// file.
#pragma once

#include <cstdint>
#include <string>

#include "formats/image16.h"

class MemoryBitmap;

// Reads any PNG as 16-bit RGBA (8-bit samples scaled by 257). False with "cannot open PATH:
// REASON", "cannot read PATH as a PNG (REASON)" or "PATH: too large for memory (W x H pixels)".
bool ReadPng16(const std::string& path, Image16& image, std::string& problem);

// Writes `channels` 8-bit samples per pixel (1..4), rows top-down. False, with "cannot write
// PATH: REASON", when it cannot.
bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples, std::string& problem);
bool WritePng8(const std::string& path, int width, int height, int channels,
               const unsigned char* samples);
// Writes a 16-bit RGBA PNG. False, with "cannot write PATH: REASON", when it cannot.
bool WritePng16(const std::string& path, int width, int height, const uint16_t* rgba,
                std::string& problem);

// Reads a 16-bit RGBA PAM file as pam_codec.h describes. False, with a reason, otherwise.
bool ReadPam16(const std::string& path, Image16& image, std::string& problem);
bool WritePam16(const std::string& path, int width, int height, const uint16_t* rgba,
                std::string& problem);

// Writes a frame of the host's bitmap: a 16-bit RGBA PAM file with the exact values when `path`
// ends in .pam (in any case), else a PNG of `pngBitDepth` bits: 16 holds the exact values, 8 the
// samples' high bytes (the frame of an 8-bit input, Image16::bitDepth). False, with "cannot
// write PATH: REASON", when it cannot.
bool WriteFrameFile(const std::string& path, MemoryBitmap& frame, std::string& problem);
// The same with the format chosen by `namedAs`, the name the file will have: a staged output's
// temporary is written as the file it becomes.
bool WriteFrameFile(const std::string& path, const std::string& namedAs, MemoryBitmap& frame,
                    std::string& problem);
bool WriteFrameFile(const std::string& path, const std::string& namedAs, MemoryBitmap& frame,
                    int pngBitDepth, std::string& problem);
