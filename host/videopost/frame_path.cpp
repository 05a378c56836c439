/*
 * Splits the pattern at its first percent sign, checks that a decimal frame sequence follows, and
 * joins prefix, formatted number and suffix.
 */
#include "videopost/frame_path.h"

#include <cstdio>

bool FramePath(const std::string& pattern, long long frame, std::string& path, bool& hasNumber) {
  hasNumber = false;
  size_t percent = pattern.find('%');
  if (percent == std::string::npos) {
    path = pattern;
    return true;
  }
  size_t at = percent + 1;
  int width = 0;
  if (at < pattern.size() && pattern[at] == '0') {
    at++;
    // The width stops growing once it reaches 10, so "%0123d" reads 12 and then fails the 'd' test
    // on the 3.
    while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9' && width < 10)
      width = width * 10 + (pattern[at++] - '0');
    if (width == 0) return false;
  }
  if (at >= pattern.size() || pattern[at] != 'd') return false;
  if (pattern.find('%', at + 1) != std::string::npos) return false;
  char number[32];
  snprintf(number, sizeof(number), "%0*lld", width, frame);
  path = pattern.substr(0, percent) + number + pattern.substr(at + 1);
  hasNumber = true;
  return true;
}
