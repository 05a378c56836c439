// The system's Open and Save As dialogs for the application's kinds of file.
#pragma once

#include <windows.h>

#include <string>

// kMesh: what the import takes, OBJ or glTF.
enum class AppFileKind { kScene, kObj, kMesh, kGltf, kPng };

// Asks for an existing file, starting in `folder` (empty: where the system likes); false when
// the user cancelled.
bool AskFileToOpen(HWND owner, AppFileKind kind, const char* title, std::string& path,
                   const std::string& folder = std::string());
// Asks where to write a file, starting from `suggested` (may be empty) in `folder`; a file that
// exists is replaced only after the user agreed. False when the user cancelled.
bool AskFileToSave(HWND owner, AppFileKind kind, const char* title, const std::string& suggested,
                   std::string& path, const std::string& folder = std::string());
