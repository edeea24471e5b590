#pragma once
// Translation lookup: English text (the key) to the active table's text; a key
// the table lacks is shown as the key itself.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace view {

class Translator {
public:
    Translator() = default;
    explicit Translator(const std::map<std::string, std::string, std::less<>>& table)
        : table_(table.begin(), table.end()) {}

    // A JSON object from key to text. Throws share::MessageError naming the
    // problem when the text is no such object; entries that are not texts are
    // skipped.
    static Translator fromJson(std::string_view json);

    std::string tr(std::string_view key) const {
        auto it = table_.find(key);
        return it == table_.end() ? std::string(key) : it->second;
    }
    bool has(std::string_view key) const { return table_.find(key) != table_.end(); }
    std::size_t size() const { return table_.size(); }

private:
    // Hashed, and looked up by a string_view without making a string of it: a
    // pass looks up some thousand labels.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> table_;
};

}  // namespace view
