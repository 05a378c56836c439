// The files of a Video Post run's frames: an output pattern with one %d, or %0Nd for a number of
// N digits at least, that takes the frame number. Builds without <windows.h>.
#pragma once

#include <string>

// Where frame `frame` is written: the pattern with its %d or %0Nd replaced by the frame number.
// False when the pattern holds any other % sequence. `hasNumber` tells whether it held one.
bool FramePath(const std::string& pattern, long long frame, std::string& path, bool& hasNumber);
