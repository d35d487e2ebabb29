#include "base/paths.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "base/cp1252.h"

namespace {

std::filesystem::path home_folder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

}  // namespace

std::filesystem::path native_path(std::string_view windows_path)
{
    std::string rest(windows_path);
    bool from_home = false;
    if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) && rest[1] == ':') {
        rest.erase(0, 2);
        from_home = true;
    } else if (!rest.empty() && rest[0] == '\\') {
        from_home = true;
    }
    for (char& c : rest)
        if (c == '\\')
            c = '/';
    while (from_home && !rest.empty() && rest[0] == '/')
        rest.erase(0, 1);

    const std::filesystem::path tail(cp1252_to_utf8(rest));
    return from_home ? home_folder() / tail : tail;
}
