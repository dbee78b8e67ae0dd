#pragma once
// Shared by the fuzz targets: each input is written as one file of a scratch content folder
// (in memory), since the readers read files as the game does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Fuzz {

// A folder of this process under /dev/shm (or the temporary folder), made once.
inline const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::filesystem::path d = base / ("kesto-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void Write(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::remove(file, ec);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// The shipped content copied into the scratch folder once (for readers that follow references).
inline std::filesystem::path ShippedContentCopy() {
    static const std::filesystem::path root = [] {
        std::filesystem::path r = Scratch() / "content";
        if (!std::filesystem::exists(r))
            std::filesystem::copy(KESTO_SOURCE_CONTENT, r, std::filesystem::copy_options::recursive);
        return r;
    }();
    return root;
}

}  // namespace Fuzz
