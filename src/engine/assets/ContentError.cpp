// Bad or missing content, naming the file and the field.
#include "engine/assets/ContentError.h"

#include <utility>

namespace Engine {

namespace {

std::string Describe(const std::string& file, const std::string& field, const std::string& problem) {
    std::string s = file;
    if (!field.empty()) s += ": " + field;
    return s + ": " + problem;
}

}  // namespace

ContentError::ContentError(std::string file, std::string field, const std::string& problem)
    : std::runtime_error(Describe(file, field, problem)), file_(std::move(file)), field_(std::move(field)) {}

}  // namespace Engine
