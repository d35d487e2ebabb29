#include "surface/qt_printer.h"

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

#include "surface/recording_surface.h"

namespace {

inline constexpr const char* modul_name = "libzorbel05-drucker.so";
inline constexpr const char* modul_eingang = "zorbel05_standarddrucker";

}  // namespace

// The module lies beside the program, in ZORBEL_MODULE_DIR (lib/<architecture>/zorbel05) of
// the folder the program is in or of its parent: build/... for build/zorbel05 and for the
// tests in build/tests, /usr/... for /usr/bin/zorbel05. Only places fixed by the program's
// own location are searched, never the working folder or a path from outside.
printer_port* druckmodul_laden(const std::filesystem::path& programm)
{
    const std::filesystem::path ordner = programm.parent_path();
    std::string gruende;
    for (const std::filesystem::path& kandidat :
         {ordner / ZORBEL_MODULE_DIR / modul_name, ordner.parent_path() / ZORBEL_MODULE_DIR / modul_name}) {
        void* modul = ::dlopen(kandidat.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!modul) {
            gruende += std::string("\n  ") + ::dlerror();
            continue;
        }
        using eingang = printer_port* (*)();
        if (auto* drucker = reinterpret_cast<eingang>(::dlsym(modul, modul_eingang)))
            return drucker();
        gruende += "\n  " + kandidat.string() + ": no " + modul_eingang;
        ::dlclose(modul);
    }
    // An installation that lost a file: the teacher sees an error number, the log says why.
    std::fprintf(stderr, "zorbel05: the printing module could not be loaded:%s\n", gruende.c_str());
    return nullptr;
}

namespace {

// Stands for the default printer from the start; its code is loaded at the first document.
class nachgeladener_drucker final : public printer_port {
public:
    io_result BeginDoc() override
    {
        if (!geladen_) {
            std::error_code fehler;
            const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", fehler);
            echt_ = fehler ? nullptr : druckmodul_laden(programm);
            geladen_ = true;
        }
        nirgends_.clear();
        return echt_ ? echt_->BeginDoc() : io_result{io_code::other_base + ELIBACC};
    }
    surface& Canvas() override { return echt_ ? echt_->Canvas() : nirgends_; }
    io_result EndDoc() override { return echt_ ? echt_->EndDoc() : io_result{}; }

private:
    bool geladen_ = false;
    printer_port* echt_ = nullptr;
    recording_surface nirgends_;  // drawing without a printer goes nowhere
};

}  // namespace

printer_port& system_printer()
{
    static nachgeladener_drucker printer;
    return printer;
}
