// Typed access to a JSON document's fields, its errors naming the file and the field.
#include "engine/assets/JsonField.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/assets/ContentError.h"

namespace Engine {

// The sub-path is built before the checks, so "name" under "children[1]" is reported as
// "children[1].name" and a root member gets no leading dot. A non-object is reported at this
// field's own path, a missing member at the path it would have had. A null member counts as
// present here and is left to the typed read. The returned field points into the same document,
// which must outlive it.
JsonField JsonField::operator[](const std::string& key) const {
    const std::string sub = path_.empty() ? key : path_ + "." + key;
    if (!value_->is_object()) Fail("expected an object with member \"" + key + "\"");
    auto it = value_->find(key);
    if (it == value_->end()) throw ContentError(file_, sub, "missing");
    return JsonField(*it, file_, sub);
}

JsonField JsonField::operator[](size_t index) const {
    const std::string sub = path_ + "[" + std::to_string(index) + "]";
    if (!value_->is_array()) Fail("expected an array");
    if (index >= value_->size()) throw ContentError(file_, sub, "missing (the array has " + std::to_string(value_->size()) + " elements)");
    return JsonField((*value_)[index], file_, sub);
}

// A null member counts as absent, so the overloads with a fallback treat it as left out. A
// non-object simply has no members, so those overloads give the fallback on it instead of failing.
bool JsonField::Has(const std::string& key) const {
    if (!value_->is_object()) return false;
    auto it = value_->find(key);
    return it != value_->end() && !it->is_null();
}

size_t JsonField::Size() const {
    if (!value_->is_array()) Fail("expected an array");
    return value_->size();
}

std::string JsonField::String() const {
    if (!value_->is_string()) Fail("expected a text");
    return value_->get<std::string>();
}

int JsonField::Int() const {
    if (value_->is_number_integer()) {
        const auto v = value_->get<std::int64_t>();
        // The unsigned test has to look at the unsigned value: 18446744073709551615 read as a
        // signed 64-bit integer is -1, which would pass the range test below.
        if (value_->is_number_unsigned() && value_->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
            Fail("integer out of range");
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) Fail("integer out of range");
        return int(v);
    }
    if (value_->is_number_float()) {
        const double d = value_->get<double>();
        // A float holding a whole number in range is accepted, so 3.0 gives 3, while 3.5 and 1e10
        // fall through to the failure at the end.
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return int(d);
    }
    Fail("expected a whole number");
}

float JsonField::Float() const {
    if (!value_->is_number()) Fail("expected a number");
    const double d = value_->get<double>();
    // The limit is tested while the value is still a double, because converting one outside
    // float's range is undefined. 1e39 is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) Fail("expected a finite number");
    return float(d);
}

bool JsonField::Bool() const {
    if (!value_->is_boolean()) Fail("expected true or false");
    return value_->get<bool>();
}

glm::vec4 JsonField::Color() const {
    if (!value_->is_array() || (value_->size() != 3 && value_->size() != 4))
        Fail("expected an array of 3 or 4 numbers (r, g, b[, a] in 0..1)");
    // Starting from ones leaves alpha at 1 when only three numbers are given: [0.2, 0.4, 0.6]
    // becomes (0.2, 0.4, 0.6, 1).
    glm::vec4 c(1.f);
    for (size_t i = 0; i < value_->size(); ++i) {
        float v = (*this)[i].Float();
        if (v < 0.f || v > 1.f) (*this)[i].Fail("colour components are in 0..1");
        c[int(i)] = v;
    }
    return c;
}

glm::vec3 JsonField::Vec3() const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected an array of 3 numbers");
    return {(*this)[size_t(0)].Float(), (*this)[size_t(1)].Float(), (*this)[size_t(2)].Float()};
}

std::vector<float> JsonField::Floats() const {
    std::vector<float> out;
    out.reserve(Size());
    for (size_t i = 0; i < value_->size(); ++i) out.push_back((*this)[i].Float());
    return out;
}

float JsonField::FloatIn(float lo, float hi) const {
    const float v = Float();
    // Both ends are allowed. Float has already refused NaN, for which both comparisons would be
    // false.
    if (v < lo || v > hi) Fail(fmt::format("expected a number from {:g} to {:g}", lo, hi));
    return v;
}

int JsonField::IntIn(int lo, int hi) const {
    const int v = Int();
    if (v < lo || v > hi) Fail(fmt::format("expected a whole number from {} to {}", lo, hi));
    return v;
}

glm::vec3 JsonField::Vec3In(float limit) const {
    if (!value_->is_array() || value_->size() != 3) Fail("expected an array of 3 numbers");
    return {(*this)[size_t(0)].FloatIn(-limit, limit), (*this)[size_t(1)].FloatIn(-limit, limit),
            (*this)[size_t(2)].FloatIn(-limit, limit)};
}

// The fallback stands in only for an absent or null member; one of the wrong type still throws.
// FloatIn and IntIn below return their fallback without holding it to the range.
std::string JsonField::String(const std::string& key, const std::string& fallback) const {
    return Has(key) ? (*this)[key].String() : fallback;
}
int JsonField::Int(const std::string& key, int fallback) const { return Has(key) ? (*this)[key].Int() : fallback; }
float JsonField::Float(const std::string& key, float fallback) const {
    return Has(key) ? (*this)[key].Float() : fallback;
}
bool JsonField::Bool(const std::string& key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }
float JsonField::FloatIn(const std::string& key, float fallback, float lo, float hi) const {
    return Has(key) ? (*this)[key].FloatIn(lo, hi) : fallback;
}
int JsonField::IntIn(const std::string& key, int fallback, int lo, int hi) const {
    return Has(key) ? (*this)[key].IntIn(lo, hi) : fallback;
}

void JsonField::Fail(const std::string& problem) const { throw ContentError(file_, path_, problem); }

}  // namespace Engine
