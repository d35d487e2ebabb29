/*
 * Turns a Windows-form path into a native one: a drive prefix or leading backslash roots it at the
 * home folder, backslashes become slashes and the bytes become UTF-8. with_existing_spelling then
 * walks the path part by part. It keeps a part's exact spelling where that entry exists, and
 * otherwise scans the folder for an entry equal in Windows-1252 capitals.
 */
#include "base/paths.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>

#include "base/cp1252.h"

namespace {

std::filesystem::path home_folder()
{
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the root folder.
    return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

// The name in Windows-1252 capitals, or nothing when the code page cannot spell it.
std::optional<std::string> folded(std::string_view utf8_name)
{
    std::string bytes = utf8_to_cp1252(utf8_name);
    // A round trip that changes the name shows a character the code page lacks, so such a name
    // gets no key and never matches another spelling.
    if (cp1252_to_utf8(bytes) != utf8_name)
        return std::nullopt;
    return cp1252_upper(bytes);
}

bool entry_there(const std::filesystem::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` that `name` names on Windows, or nothing.
std::optional<std::filesystem::path> entry_ignoring_case(const std::filesystem::path& folder, const std::string& name)
{
    const auto wanted = folded(name);
    if (!wanted)
        return std::nullopt;
    std::error_code ec;
    std::filesystem::directory_iterator entries(folder.empty() ? std::filesystem::path(".") : folder, ec);
    if (ec)
        return std::nullopt;
    std::optional<std::string> best;
    for (const auto& entry : entries) {
        std::string candidate = entry.path().filename().string();
        const auto key = folded(candidate);
        // Among entries equal in capitals, the smallest name in byte order wins; the exact
        // spelling was already tried by the caller.
        if (key && *key == *wanted && (!best || candidate < *best))
            best = std::move(candidate);
    }
    if (!best)
        return std::nullopt;
    return folder / *best;
}

std::filesystem::path with_existing_spelling(const std::filesystem::path& base, const std::filesystem::path& tail)
{
    std::filesystem::path resolved = base;
    bool respelt = false;
    for (const auto& part : tail) {
        const std::string name = part.string();
        if (name.empty() || name == "." || name == "..") {
            resolved /= part;
            continue;
        }
        std::filesystem::path exact = resolved / part;
        // Any failure other than a missing entry, such as a refused permission, keeps the exact
        // spelling rather than searching the folder.
        if (entry_there(exact) || errno != ENOENT) {
            resolved = std::move(exact);
            continue;
        }
        auto other = entry_ignoring_case(resolved, name);
        if (!other)
            break;  // the rest is new and keeps the program's spelling
        resolved = std::move(*other);
        respelt = true;
    }
    if (!respelt)
        return base / tail;  // the path as asked, character for character
    // The parts found in another spelling, then the rest of the path as asked.
    std::filesystem::path result;
    // Each resolved step adds exactly one part, so resolved lines up with base / tail part by
    // part. Example: with "DATEN" on disk, asking for Daten/neu/x.ina gives
    // <home>/DATEN/neu/x.ina.
    auto found = resolved.begin();
    for (const auto& part : base / tail) {
        if (found != resolved.end()) {
            result /= *found;
            ++found;
        } else {
            result /= part;
        }
    }
    return result;
}

}  // namespace

std::filesystem::path native_path(std::string_view windows_path)
{
    std::string rest(windows_path);
    bool from_home = false;
    // "C:\Daten" loses "C:" here, and its leading backslash is stripped below, leaving "Daten"
    // under the home folder.
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        rest.erase(0, 2);
        from_home = true;
    } else if (!rest.empty() && rest[0] == '\\') {
        from_home = true;
    }
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    // The tail must be relative, since appending an absolute path with / would replace the home
    // folder.
    while (from_home && !rest.empty() && rest[0] == '/')
        rest.erase(0, 1);

    const std::filesystem::path tail(cp1252_to_utf8(rest));
    return with_existing_spelling(from_home ? home_folder() : std::filesystem::path(), tail);
}
