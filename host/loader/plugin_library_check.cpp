/*
 * Holds the tests that a plug-in library must pass, and the words for a failed load. KindOfFile
 * needs nothing but the file name; once the library is loaded, BindExports must succeed before
 * CheckLibrary, which calls through the pointers it filled in. A failure comes back as a reason to
 * show the user, and an empty string means success.
 */
#include "loader/plugin_library_check.h"

#include <cctype>
#include <cstdio>

namespace {
// In ordinal order: entry i must stand at ordinal i + 1, and BindExports assigns its pointers by
// the same positions.
const char* const kExportNames[4] = {"LibDescription", "LibNumberClasses", "LibClassDesc",
                                     "LibVersion"};

// An export found by GetProcAddress, as the function type it has.
template <class Function>
Function ExportAs(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
}

void Enter(PluginStepObserver* observer, PluginStep step) {
  if (observer) observer->Enter(step);
}

// The system's own words for an error, on one line ("" when it has none).
std::string SystemMessage(DWORD error) {
  char text[512] = "";
  // Without the ignore-inserts flag, a message holding %1 would ask for arguments that are not
  // given.
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof(text), nullptr);
  std::string problem(text, length < sizeof(text) ? length : 0);
  // "Access is denied.\r\n" becomes "Access is denied", ready to stand inside a longer sentence.
  while (!problem.empty() && (isspace((unsigned char)problem.back()) || problem.back() == '.'))
    problem.pop_back();
  for (char& c : problem)
    if (c == '\r' || c == '\n') c = ' ';
  return problem;
}
}  // namespace

std::string PluginNumberText(ULONG value, int digits) {
  char text[16];
  // `digits` is a minimum width. With 8 of them, the prefix and the terminating zero, 11 of the 16
  // bytes are used.
  snprintf(text, sizeof(text), "0x%0*lX", digits, value);
  return text;
}

bool KindOfFile(const std::string& fileName, PluginKind& kind) {
  // Needs a bare file name, since a dot in a folder name would count too. "Blur.v2.FLT" gives
  // ".flt".
  size_t dot = fileName.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = fileName.substr(dot);
  for (char& c : extension) c = (char)tolower((unsigned char)c);
  for (PluginKind candidate :
       {PluginKind::Utility, PluginKind::ImageFilter, PluginKind::HelperObject}) {
    if (extension == PluginKindExtension(candidate)) {
      kind = candidate;
      return true;
    }
  }
  return false;
}

std::string BindExports(LoadedPlugin& plugin) {
  FARPROC functions[4];
  for (int i = 0; i < 4; i++) {
    functions[i] = GetProcAddress(plugin.module, kExportNames[i]);
    if (!functions[i]) return std::string("does not export ") + kExportNames[i];
  }
  for (int i = 0; i < 4; i++) {
    // Looks the function up again by number and compares addresses, so name and ordinal must lead
    // to the same function. A missing ordinal gives null, which differs as well.
    if (GetProcAddress(plugin.module, MAKEINTRESOURCEA(i + 1)) != functions[i])
      return std::string(kExportNames[i]) + " is not at ordinal " + std::to_string(i + 1);
  }
  plugin.LibDescription = ExportAs<LibDescriptionFunction>(functions[0]);
  plugin.LibNumberClasses = ExportAs<LibNumberClassesFunction>(functions[1]);
  plugin.LibClassDesc = ExportAs<LibClassDescFunction>(functions[2]);
  plugin.LibVersion = ExportAs<LibVersionFunction>(functions[3]);
  return "";
}

std::string CheckLibrary(LoadedPlugin& plugin, PluginStepObserver* observer) {
  Enter(observer, PluginStep::kLibVersion);
  ULONG version = plugin.LibVersion();
  // The version is settled before the descriptor is asked for, so nothing more is called in a
  // library built for another SDK version.
  if (version != HOST_SDK_VERSION)
    return "version " + PluginNumberText(version) + ", expected " +
           PluginNumberText(HOST_SDK_VERSION);
  Enter(observer, PluginStep::kLibClassDesc);
  plugin.classDesc = plugin.LibClassDesc(0);
  if (!plugin.classDesc) return "LibClassDesc(0) returned no class descriptor";
  Enter(observer, PluginStep::kSuperClassID);
  SClass_ID superclass = plugin.classDesc->SuperClassID();
  if (superclass != PluginKindSuperclass(plugin.kind))
    return "class superclass " + PluginNumberText(superclass) + " is not a " +
           PluginKindName(plugin.kind) + " (" +
           PluginNumberText(PluginKindSuperclass(plugin.kind)) + ")";
  return "";
}

std::string LoadFailureReason(DWORD error) {
  switch (error) {
    case ERROR_DLL_INIT_FAILED: return "DllMain returned FALSE";
    // The system's loader catches a fault in DllMain and fails the load with this error.
    case ERROR_NOACCESS: return "crashed in DllMain (access violation)";
    case ERROR_MOD_NOT_FOUND: return "a library it needs cannot be found";
    case ERROR_PROC_NOT_FOUND: return "a function it imports cannot be found";
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH: return "not a 32-bit Windows DLL";
  }
  std::string problem = SystemMessage(error);
  std::string code = "error " + std::to_string(error);
  // Error 5 reads "cannot be loaded (Access is denied, error 5)" on an English system; without a
  // system text the number stands alone.
  return "cannot be loaded (" + (problem.empty() ? code : problem + ", " + code) + ")";
}
