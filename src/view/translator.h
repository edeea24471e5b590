#pragma once
// Translation lookup: English text (the key) to the active table's text; a key
// the table lacks is shown as the key itself.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace view {

class Translator {
public:
    Translator() = default;
    explicit Translator(std::map<std::string, std::string, std::less<>> table)
        : table_(std::move(table)) {}

    // A JSON object from key to text. Throws std::runtime_error naming the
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
    std::map<std::string, std::string, std::less<>> table_;
};

}  // namespace view
