// Typed access to a JSON document's fields, its errors naming the file and the field.
#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace Engine {

// Typed field access with errors naming the file and the field path.
class JsonField {
public:
    JsonField(const nlohmann::json& value, std::string file, std::string path = "")
        : value_(&value), file_(std::move(file)), path_(std::move(path)) {}

    JsonField operator[](const std::string& key) const;   // a required member
    JsonField operator[](size_t index) const;             // a required element
    bool Has(const std::string& key) const;
    size_t Size() const;                                  // of an array (throws if not)
    const nlohmann::json& Raw() const { return *value_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }

    std::string String() const;
    int Int() const;
    float Float() const;          // finite numbers only
    bool Bool() const;
    glm::vec4 Color() const;      // [r,g,b,a] or [r,g,b] in 0..1
    glm::vec3 Vec3() const;       // [x,y,z]
    std::vector<float> Floats() const;
    // Numbers the game can use: outside lo..hi (each component of a vector, |v| <= limit)
    // the read fails naming the range, so a far or huge value stops at the file that holds it.
    float FloatIn(float lo, float hi) const;
    int IntIn(int lo, int hi) const;
    glm::vec3 Vec3In(float limit) const;
    // Optional members with a default.
    std::string String(const std::string& key, const std::string& fallback) const;
    int Int(const std::string& key, int fallback) const;
    float Float(const std::string& key, float fallback) const;
    bool Bool(const std::string& key, bool fallback) const;
    float FloatIn(const std::string& key, float fallback, float lo, float hi) const;
    int IntIn(const std::string& key, int fallback, int lo, int hi) const;

    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const nlohmann::json* value_;
    std::string file_;
    std::string path_;
};

}  // namespace Engine
