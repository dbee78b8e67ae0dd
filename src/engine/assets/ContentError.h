// Bad or missing content, naming the file and the field.
#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// Bad or missing content. what() names the file and, where there is one, the field:
//   "content/Catalogue/levels.json: levels[3].colors[1]: expected an array of 4 numbers"
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, const std::string& problem);
    const std::string& File() const { return file_; }
    const std::string& Field() const { return field_; }

private:
    std::string file_;
    std::string field_;
};

}  // namespace Engine
