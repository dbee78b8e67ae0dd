#pragma once
#include <filesystem>
#include <string>

namespace Testing {

// The shipped content copied into `to` (without the preview sheet), for tests that damage it.
void CopyShippedContent(const std::filesystem::path& to);

// A whole file as text, and written back.
std::string FileText(const std::filesystem::path& path);
void WriteText(const std::filesystem::path& path, const std::string& text);

}  // namespace Testing
