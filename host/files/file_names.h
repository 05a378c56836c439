// Paths as the host keeps them, UTF-8 text, and as Windows takes them, wide names; the system's
// reasons; and the names Windows keeps for its devices. Every file the host opens, makes, lists,
// moves or deletes goes through a wide name made here, so that no name depends on the ANSI code
// page.
#pragma once

#include <string>

// "corvane.dlu" for "C:\plugins\corvane.dlu" or "C:corvane.dlu": the name without its folder.
std::string FileNameOf(const std::string& path);
// "box" for "C:\models\box.obj", "C:box.obj" or "box.obj": the name without its extension.
std::string FileStem(const std::string& path);
// Whether the path ends in `extension` (".obj"), in any case.
bool HasExtension(const std::string& path, const std::string& extension);

// The wide name of a UTF-8 path. A path that is not UTF-8 names no file and gives "".
std::wstring WidePath(const std::string& path);
// The UTF-8 text of a wide one (a name from the system, an argument of the command line).
std::string Utf8Text(const std::wstring& text);
std::string Utf8Text(const wchar_t* text);

// The system's text for an error code, on one line without its closing full stop; "error N"
// when the system has none.
std::string SystemReason(unsigned long errorCode);

// "" when no part of the path is a name Windows keeps for a device (NUL, CON, AUX, PRN, COM1 to
// COM9, LPT1 to LPT9, in any case, with or without an extension), else "PATH: NAME is a reserved
// device name". Opening such a name opens the device, whatever folder it stands in.
std::string ReservedDeviceProblem(const std::string& path);

// The path made full against the current folder; the path itself when the system cannot.
std::string FullPath(const std::string& path);

// `path` without the separators at its end, but for the one of a drive's root ("C:\\"), since
// "C:" names the current folder of drive C.
std::string WithoutTrailingSeparators(const std::string& path);

// The full path in upper case, as the file system compares names: equal keys name one file.
std::wstring PathKey(const std::string& path);

// True when the two paths name one file or folder: the same full path in any case, or, when
// both exist, the same file on disk (a second link, a short name).
bool SamePath(const std::string& first, const std::string& second);

// The folder of the running program, without a trailing separator; "." when it cannot be had.
std::string ExecutableFolder();
