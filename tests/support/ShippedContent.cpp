#include "support/ShippedContent.h"

#include <fstream>
#include <iterator>

namespace Testing {

namespace fs = std::filesystem;

void CopyShippedContent(const fs::path& to) {
    for (const char* part : {"Catalogue", "Levels", "Materials", "Rewards", "Sounds", "Templates"})
        fs::copy(fs::path(KESTO_SOURCE_CONTENT) / part, to / part, fs::copy_options::recursive);
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& path, const std::string& text) {
    // A new file rather than a truncated one: rewriting a file in place makes some file
    // systems flush it to disk at close, which costs tests that write thousands.
    std::error_code ec;
    fs::remove(path, ec);
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace Testing
