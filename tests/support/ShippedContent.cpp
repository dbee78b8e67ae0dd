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
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace Testing
