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
//
// The files come from and are shared with Windows PCs, where names ignore letter case, so
// every part of the path after the home folder finds an existing entry whatever its letter
// case: two names are the same when they are equal once both are in capitals by the
// Windows-1252 case mapping (umlauts too); a name with a character the code page lacks
// matches only itself. Where several entries differ only in case, the one spelt exactly as
// asked wins, otherwise the first in byte order of their names. A part that matches nothing, and everything after it, keeps the spelling
// asked for, so a new entry is created in the program's own spelling.
[[nodiscard]] std::filesystem::path native_path(std::string_view windows_path);
