/*
 * Converts parsed JSON values into typed C++ fields and logs the values that do not fit. The free
 * converters only decide whether a number fits its type, while the reader's methods look a key up
 * through Find, check or convert the value and report a refusal through Error. Find also records
 * which keys were asked for, and ReportUnknownKeys compares that record with the object, so it has
 * to run after the reads. Child readers point into the same parsed document and share one error
 * counter, but each keeps its own record of keys.
 */
#include "engine/io/JsonRead.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

namespace engine::io {
std::string DescribeJson(const JsonReader::Json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::null: return "null";
        default: break;
    }
    // The replace handler matters: with the default one, dump() throws on a string holding invalid
    // UTF-8, and describing a bad value must not fail itself.
    std::string text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    constexpr std::size_t kMax = 40;
    // A dump of 60 bytes ends up as its first 40 plus the dots, so a long string loses its closing
    // quote.
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

bool JsonToInt(const JsonReader::Json& j, int& out) {
    // The unsigned case has to come first, because is_number_integer() is true for unsigned values
    // too. Read as int64, 18446744073709551615 would turn into -1 and pass the range check below.
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Floating-point numbers end here even when whole: 2.0 is refused, 2 is accepted.
    return false;
}

namespace {
// A template because ordered_json and json are distinct types that need the same rule.
template <typename J>
bool ToFloat(const J& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.template get<double>();
    // The range is checked while the value is still a double, since converting one beyond the
    // float range is undefined. 1e30 passes and 1e39 is refused.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace

bool JsonToFloat(const JsonReader::Json& j, float& out) { return ToFloat(j, out); }
bool JsonToFloat(const nlohmann::json& j, float& out) { return ToFloat(j, out); }

bool JsonToUint64(const JsonReader::Json& j, std::uint64_t& out) {
    if (j.is_number_unsigned()) {
        out = j.get<std::uint64_t>();
        return true;
    }
    // The parser stores non-negative integers as unsigned, so a non-negative signed value comes
    // from a document built in code.
    if (j.is_number_integer() && j.get<std::int64_t>() >= 0) {
        out = static_cast<std::uint64_t>(j.get<std::int64_t>());
        return true;
    }
    return false;
}

bool JsonToUint32(const JsonReader::Json& j, std::uint32_t& out) {
    // Goes through a local so that `out` stays untouched when the value fits 64 bits but not 32,
    // such as 4294967296.
    std::uint64_t v = 0;
    if (!JsonToUint64(j, v) || v > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(v);
    return true;
}


bool JsonReader::Parse(std::string_view text, std::string_view file, Json& out) {
    try {
        // The last two arguments turn on exceptions, which the handler below relies on, and
        // skipping of comments. The assignment happens only once parsing has succeeded.
        out = Json::parse(text.begin(), text.end(), nullptr, true, true);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; the position and reason stay.
        std::string_view what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string_view::npos) {
            what.remove_prefix(close + 2);
        }
        // The message quotes the offending input, which may be any bytes: keep the line printable.
        std::string reason;
        for (char ch : what) {
            // Plain char may be signed, in which case a byte such as 0xff would be negative and
            // never reach the 0x80 test. It is written as \xff.
            const auto byte = static_cast<unsigned char>(ch);
            if (byte >= 0x80) {
                reason += fmt::format("\\x{:02x}", byte);
            } else {
                reason += ch;
            }
        }
        Log::ErrorF("{}: not valid JSON: {}", file, reason);
        return false;
    }
}

bool JsonReader::ParseFile(const std::string& path, Json& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::ErrorF("{}: cannot be read", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Log::ErrorF("{}: cannot be read", path);
        return false;
    }
    // An empty file arrives here as empty text and is reported as a syntax error, not as
    // unreadable.
    return Parse(text.str(), path, out);
}

JsonReader::JsonReader(const Json& object, std::string file, std::string path)
    : JsonReader(&object, std::move(file), std::move(path), std::make_shared<int>(0)) {}

JsonReader::JsonReader(const Json* object, std::string file, std::string path, std::shared_ptr<int> errors)
    : m_object(object), m_file(std::move(file)), m_path(std::move(path)), m_errors(std::move(errors)) {
    // Only the pointer is kept, not a copy of the object. For any other value it becomes null,
    // which valid() reports and which makes Find treat every key as missing, so one wrong value
    // gives one error and not one per field.
    if (m_object->is_object()) return;
    const std::string got = DescribeJson(*m_object);
    m_object = nullptr;
    ++*m_errors;
    if (m_path.empty()) {
        Log::ErrorF("{}: expected an object at the top level, got {}", m_file, got);
    } else {
        Log::ErrorF("{}: {}: expected an object, got {}", m_file, m_path, got);
    }
}

std::string JsonReader::KeyPath(std::string_view key) const {
    return m_path.empty() ? std::string(key) : fmt::format("{}.{}", m_path, key);
}

void JsonReader::Error(std::string_view key, std::string_view what) {
    ++*m_errors;
    Log::ErrorF("{}: {}: {}", m_file, KeyPath(key), what);
}

bool JsonReader::Has(std::string_view key) const {
    // Does not mark the key as asked for, so a key tested only with Has is still reported as
    // unknown.
    return m_object && m_object->find(key) != m_object->end();
}

const JsonReader::Json* JsonReader::Find(std::string_view key) {
    if (!m_object) return nullptr;
    // Recorded before the lookup and once per key, whether or not the key is present or its value
    // turns out to be usable.
    if (std::find(m_askedKeys.begin(), m_askedKeys.end(), key) == m_askedKeys.end()) m_askedKeys.emplace_back(key);
    auto it = m_object->find(key);
    return it == m_object->end() ? nullptr : &*it;
}

bool JsonReader::Read(std::string_view key, bool& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (!j->is_boolean()) {
        Error(key, fmt::format("expected true or false, got {}", DescribeJson(*j)));
        return false;
    }
    field = j->get<bool>();
    return true;
}

bool JsonReader::Read(std::string_view key, int& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (!JsonToInt(*j, field)) {
        // is_number_integer() tells the two failures apart: 3000000000 is out of range, while 2.5
        // or a string is the wrong type.
        Error(key, j->is_number_integer() ? fmt::format("{} is out of the integer range", DescribeJson(*j))
                                          : fmt::format("expected an integer, got {}", DescribeJson(*j)));
        return false;
    }
    return true;
}

bool JsonReader::Read(std::string_view key, float& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (!j->is_number()) {
        Error(key, fmt::format("expected a number, got {}", DescribeJson(*j)));
        return false;
    }
    if (!JsonToFloat(*j, field)) {
        Error(key, fmt::format("{} is out of the float range", DescribeJson(*j)));
        return false;
    }
    return true;
}

bool JsonReader::Read(std::string_view key, std::uint64_t& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (JsonToUint64(*j, field)) return true;
    // Any integer refused by JsonToUint64 is negative, so the sign is the only reason left to
    // give.
    if (j->is_number_integer()) {
        Error(key, fmt::format("must not be negative, got {}", DescribeJson(*j)));
    } else {
        Error(key, fmt::format("expected a non-negative integer, got {}", DescribeJson(*j)));
    }
    return false;
}

bool JsonReader::Read(std::string_view key, std::string& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (!j->is_string()) {
        Error(key, fmt::format("expected a string, got {}", DescribeJson(*j)));
        return false;
    }
    field = j->get<std::string>();
    return true;
}

bool JsonReader::Read(std::string_view key, std::vector<int>& field) {
    const Json* j = Find(key);
    if (!j) return false;
    if (!j->is_array()) {
        Error(key, fmt::format("expected an array of integers, got {}", DescribeJson(*j)));
        return false;
    }
    // Values are collected in a local and moved over at the end, so a bad element leaves the whole
    // field as it was. The first bad one stops the read and is named by position, as in "key[2]".
    // An empty array is valid and empties the field.
    std::vector<int> values(j->size());
    for (std::size_t i = 0; i < j->size(); ++i) {
        if (!JsonToInt((*j)[i], values[i])) {
            Error(fmt::format("{}[{}]", key, i), fmt::format("expected an integer, got {}", DescribeJson((*j)[i])));
            return false;
        }
    }
    field = std::move(values);
    return true;
}

bool JsonReader::Read(std::string_view key, AnimationCurve& field) {
    const Json* j = Find(key);
    if (!j) return false;
    std::string error;
    // FromJson supplies the reason; Error adds the file and key path to it.
    if (!AnimationCurve::FromJson(*j, field, error)) {
        Error(key, error);
        return false;
    }
    return true;
}

bool JsonReader::Read(std::string_view key, Gradient& field) {
    const Json* j = Find(key);
    if (!j) return false;
    std::string error;
    if (!Gradient::FromJson(*j, field, error)) {
        Error(key, error);
        return false;
    }
    return true;
}

namespace {
template <typename T>
bool Within(JsonReader& r, std::string_view key, T& field, T min, T max) {
    if (field >= min && field <= max) return true;
    // With the range [0, 10], 12 becomes 10 and -3 becomes 0. A NaN fails both comparisons and
    // ends up at max. The message is built before the field is overwritten, so it shows the
    // original value.
    const T nearest = field < min ? min : max;
    r.Error(key, fmt::format("{} is out of range [{}, {}]; {} is used", field, min, max, nearest));
    field = nearest;
    return false;
}
}  // namespace

bool JsonReader::KeepInRange(std::string_view key, float& field, float min, float max) {
    return Within(*this, key, field, min, max);
}

bool JsonReader::KeepInRange(std::string_view key, int& field, int min, int max) {
    return Within(*this, key, field, min, max);
}

bool JsonReader::ReadInRange(std::string_view key, float& field, float min, float max) {
    if (!Read(key, field)) return false;
    // The result is dropped on purpose: true here means that a value was read, even if it was then
    // moved to a bound. The error count still shows the correction.
    KeepInRange(key, field, min, max);
    return true;
}

bool JsonReader::ReadInRange(std::string_view key, int& field, int min, int max) {
    if (!Read(key, field)) return false;
    KeepInRange(key, field, min, max);
    return true;
}

bool JsonReader::ReadName(std::string_view key, const std::vector<std::string_view>& names, int& index) {
    const Json* j = Find(key);
    if (!j) return false;
    if (j->is_string()) {
        const auto& s = j->get_ref<const std::string&>();
        // The match is exact, including case, and the position found is what ReadEnum uses to pick
        // the value from its own list.
        auto it = std::find(names.begin(), names.end(), s);
        if (it != names.end()) {
            index = static_cast<int>(it - names.begin());
            return true;
        }
    }
    // Reached both by a value that is not a string and by an unlisted name, so either error shows
    // the accepted names.
    std::string choices;
    for (std::string_view n : names) choices += fmt::format("{}\"{}\"", choices.empty() ? "" : ", ", n);
    Error(key, fmt::format("expected one of {}, got {}", choices, DescribeJson(*j)));
    return false;
}

std::optional<JsonReader> JsonReader::Child(std::string_view key) {
    const Json* j = Find(key);
    if (!j) return std::nullopt;
    // The child's constructor reports a value that is not an object, null included, under the full
    // key path. The child points into the parent's document, so the root JSON must outlive it as
    // well.
    JsonReader child(j, m_file, KeyPath(key), m_errors);
    if (!child.valid()) return std::nullopt;
    return child;
}

void JsonReader::ReportUnknownKeys(std::initializer_list<std::string_view> alsoKnown) {
    if (!m_object) return;
    // Checks this object's own keys only. Each child has a separate record and needs its own call.
    for (auto it = m_object->begin(); it != m_object->end(); ++it) {
        const std::string& key = it.key();
        const bool asked = std::find(m_askedKeys.begin(), m_askedKeys.end(), key) != m_askedKeys.end();
        const bool listed = std::find(alsoKnown.begin(), alsoKnown.end(), key) != alsoKnown.end();
        if (!asked && !listed) Error(key, "unknown key");
    }
}

}  // namespace engine::io
