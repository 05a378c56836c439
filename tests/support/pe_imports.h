// The libraries a built module file imports, read from its PE import table.
#pragma once

#include <string>
#include <vector>

// The names of the imported libraries in upper case ("COMCTL32.DLL", ...), in the file's order;
// empty when the file cannot be read or is not a 32-bit PE file.
std::vector<std::string> ImportedLibraries(const std::string& path);
