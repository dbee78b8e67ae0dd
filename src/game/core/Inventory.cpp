/*
 * Builds and stores two small records: inventory entries, which travel inside the player record as
 * JSON, and the list of badge type names, which has its own key in the save store. Reading goes
 * through tolerant converters, so a mistyped value becomes an empty one or is skipped. The badge
 * methods keep nothing in memory: a change loads the stored list, edits that copy and writes it
 * back.
 */
#include "game/core/Inventory.h"

#include <algorithm>

#include "engine/bus/MessageBus.h"
#include "engine/save/SaveStore.h"
#include "game/core/Events.h"
#include "game/core/RuntimeAccess.h"

namespace Kesto {

namespace {
// T must be bool, std::string or an integer of at most 32 bits, since the last branch treats every
// other type as a number.
template <class T>
T Member(const nlohmann::json& j, const char* key) {
    if (!j.is_object()) return T{};
    auto it = j.find(key);
    if (it == j.end()) return T{};
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : false;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->template get<std::string>() : std::string();
    } else {
        if (!it->is_number_integer()) return T{};
        const auto v = it->template get<std::int64_t>();
        // The range is checked in 64 bits before narrowing, so a stored 2147483648 reads as 0 and
        // does not wrap to a negative.
        return v < INT32_MIN || v > INT32_MAX ? T{} : static_cast<T>(v);
    }
}
}  // namespace

Inventory Inventory::Create(std::int32_t index, std::string type, std::string condition) {
    Inventory v;
    v.Index = index;
    v.InUse = false;
    v.Type = std::move(type);
    v.Condition = std::move(condition);
    v.CreatedAt = CurrentRuntime().GetClock().Now().ToIso();
    return v;
}

void to_json(nlohmann::json& j, const Inventory& v) {
    j = nlohmann::json{{"Index", v.Index}, {"Type", v.Type}, {"Condition", v.Condition}, {"InUse", v.InUse},
                       {"CreatedAt", v.CreatedAt}};
}

void from_json(const nlohmann::json& j, Inventory& v) {
    v.Index = Member<std::int32_t>(j, "Index");
    v.Type = Member<std::string>(j, "Type");
    v.Condition = Member<std::string>(j, "Condition");
    v.InUse = Member<bool>(j, "InUse");
    v.CreatedAt = Member<std::string>(j, "CreatedAt");
}

void to_json(nlohmann::json& j, const Badges& v) { j = nlohmann::json{{"Types", v.Types}}; }

void from_json(const nlohmann::json& j, Badges& v) {
    v.Types.clear();
    if (!j.is_object()) return;
    auto it = j.find("Types");
    if (it == j.end() || !it->is_array()) return;
    // Values that are not text and repeats are skipped: GUN, 7, GUN, TABLE loads as GUN, TABLE.
    // Remove counts on this, as it erases one match per name.
    for (const auto& t : *it)
        if (t.is_string() && std::find(v.Types.begin(), v.Types.end(), t.get<std::string>()) == v.Types.end())
            v.Types.push_back(t.get<std::string>());
}

Badges Badges::Load() {
    auto& store = CurrentRuntime().Service<Engine::SaveStore>();
    if (auto j = store.LoadJson(kBADGES)) {
        Badges b;
        from_json(*j, b);
        return b;
    }
    Badges b;
    store.Save(kBADGES, b);
    return b;
}

std::vector<std::string> Badges::GetBadges() { return Load().Types; }

void Badges::Add(const std::string& type) {
    Badges b = Load();
    if (std::find(b.Types.begin(), b.Types.end(), type) != b.Types.end()) return;
    b.Types.push_back(type);
    CurrentRuntime().Service<Engine::SaveStore>().Save(kBADGES, b);
}

void Badges::Remove(const std::vector<std::string>& types) {
    Badges b = Load();
    // Erasing touches only the local copy until the save below, so the early return leaves the
    // stored list whole: with GUN and TABLE stored, removing GUN and SHAVER keeps both.
    for (const auto& t : types) {
        auto it = std::find(b.Types.begin(), b.Types.end(), t);
        if (it == b.Types.end()) return;
        b.Types.erase(it);
    }
    auto& rt = CurrentRuntime();
    rt.Service<Engine::SaveStore>().Save(kBADGES, b);
    Engine::MessageBus::Of(rt).SendNextUpdate(Events::ON_PLAYERDATA_UPDATED);
}

}  // namespace Kesto
