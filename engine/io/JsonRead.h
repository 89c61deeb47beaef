#pragma once
// Reading authored JSON data assets field by field. Every problem becomes one error line
//   "<file>: <key path>: <what is wrong>"
// and the field keeps the value it had (its default), so a bad entry never stops a load.
//
// Typical loader:
//   nlohmann::ordered_json root;
//   if (!JsonReader::Parse(text, file, root)) return false;
//   JsonReader r(root, file);
//   if (auto s = r.Child("game")) { s->Read("roadWidth", game.roadWidth); s->ReportUnknownKeys(); }
//   r.ReportUnknownKeys();
//
// Number rules (the free functions below, used by every reader of outside JSON): an int field takes an
// integer within int range; a float field takes any number a float can hold (an integer too, never
// infinity); an unsigned field takes a non-negative integer within its range. Anything else is a type
// error.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class AnimationCurve;
class Gradient;
}  // namespace engine

namespace engine::io {

bool JsonToInt(const nlohmann::ordered_json& j, int& out);
bool JsonToFloat(const nlohmann::ordered_json& j, float& out);
bool JsonToFloat(const nlohmann::json& j, float& out);
bool JsonToUint32(const nlohmann::ordered_json& j, std::uint32_t& out);
bool JsonToUint64(const nlohmann::ordered_json& j, std::uint64_t& out);
// What a value was, short enough for one log line ("1e+30", "\"two\"", "an object").
std::string DescribeJson(const nlohmann::ordered_json& j);

class JsonReader {
public:
    using Json = nlohmann::ordered_json;

    // Parses `text` (comments allowed). A syntax error is one error line "<file>: not valid JSON: ..."
    // and leaves `out` untouched.
    static bool Parse(std::string_view text, std::string_view file, Json& out);
    // Reads and parses a file; an unreadable file is one error line.
    static bool ParseFile(const std::string& path, Json& out);

    // Reads `object`, which must outlive the reader. `path` is this object's key path in messages
    // (empty for the file's root). A value that is not an object is reported once, here, and reads
    // nothing afterwards.
    JsonReader(const Json& object, std::string file, std::string path = {});

    bool valid() const { return m_object != nullptr; }
    const std::string& file() const { return m_file; }
    const std::string& path() const { return m_path; }
    // Errors reported by this reader and by every child made from it.
    int errorCount() const { return *m_errors; }

    bool Has(std::string_view key) const;

    // Each returns true when the key was present and its value stored in `field`. A missing key is
    // not an error (the default stays); a wrong value is reported and the field is left unchanged.
    bool Read(std::string_view key, bool& field);
    bool Read(std::string_view key, int& field);
    bool Read(std::string_view key, float& field);
    bool Read(std::string_view key, std::uint64_t& field);
    bool Read(std::string_view key, std::string& field);
    bool Read(std::string_view key, std::vector<int>& field);
    bool Read(std::string_view key, AnimationCurve& field);
    bool Read(std::string_view key, Gradient& field);
    // As Read, then keeps the value within [min, max]: a value outside is reported with the file and
    // key and the nearest bound is used.
    bool ReadInRange(std::string_view key, float& field, float min, float max);
    bool ReadInRange(std::string_view key, int& field, int min, int max);
    // The same check on a value already read (whose range depends on another key): reported and
    // set to the nearest bound when outside. Returns whether it was inside.
    bool KeepInRange(std::string_view key, float& field, float min, float max);
    bool KeepInRange(std::string_view key, int& field, int min, int max);

    // An enumeration written as one of its names, e.g. "Bottom".
    template <typename E>
    bool ReadEnum(std::string_view key, E& field, std::initializer_list<std::pair<std::string_view, E>> names) {
        std::vector<std::string_view> list;
        for (const auto& n : names) list.push_back(n.first);
        int index = -1;
        if (!ReadName(key, list, index)) return false;
        field = (names.begin() + index)->second;
        return true;
    }

    // A reader for the nested object at `key`; nullopt when the key is missing or (reported) not an
    // object. The child shares this reader's error count.
    std::optional<JsonReader> Child(std::string_view key);

    // The raw value at `key` (marked as known), or nullptr when missing.
    const Json* Find(std::string_view key);

    // Reports every key of the object that no Read/Child/Find asked for and that is not in `alsoKnown`.
    void ReportUnknownKeys(std::initializer_list<std::string_view> alsoKnown = {});

    // Logs "<file>: <path.key>: <what>" and counts it.
    void Error(std::string_view key, std::string_view what);

private:
    JsonReader(const Json* object, std::string file, std::string path, std::shared_ptr<int> errors);
    std::string KeyPath(std::string_view key) const;
    bool ReadName(std::string_view key, const std::vector<std::string_view>& names, int& index);

    const Json* m_object = nullptr;
    std::string m_file;
    std::string m_path;
    std::vector<std::string> m_askedKeys;
    std::shared_ptr<int> m_errors;
};

}  // namespace engine::io
