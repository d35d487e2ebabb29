#pragma once
// Paths stay in Windows form inside the program: `datpfad` ends in a backslash and names
// are appended to it directly. Only here does such a path become one of this system.

#include <filesystem>
#include <string_view>

// "C:\Daten\Quendrix_Daten\kvt.ina" -> <home>/Daten/Quendrix_Daten/kvt.ina.
// A backslash becomes the native separator; a drive prefix such as "C:", and a leading
// backslash that names the root of the current drive, stand for the user's home folder
// ($HOME). A relative path stays relative to the working folder. The Windows-1252 bytes
// become UTF-8 file names.
[[nodiscard]] std::filesystem::path native_path(std::string_view windows_path);
