/*
 * Keeps typed settings in an ordered map and converts them to and from JSON. Reading runs the text
 * through an event-driven parser that collects entries in a fresh map, which then replaces the
 * store's own, even when the text was damaged. Setters and deletions mark the store dirty only
 * when something changes, damage found while reading marks it too, and Save writes only a dirty
 * store. The shared instance is created and loaded by the first Get() and lives until
 * ResetShared().
 */
#include "engine/services/Preferences.h"

#include <memory>

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Paths.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

using json = nlohmann::json;
using Entries = std::map<std::string, Preferences::Value, std::less<>>;

// File form: {"<key>": {"int": 3}, "<key>": {"float": 0.5}}. Floats are written through double,
// which holds every float exactly, so they come back bit for bit; JSON has no NaN or infinity,
// so those are spelled as strings.
constexpr std::string_view kIntKind = "int";
// These two names are both what ToText writes and what the reader compares against, so changing
// one makes existing files' entries unreadable.
constexpr std::string_view kFloatKind = "float";

// Keys come from the file and go into a one-line log message: keep them short and printable.
std::string Shown(std::string_view key) {
    constexpr std::size_t kMax = 40;
    std::string out;
    for (char c : key.substr(0, kMax)) out.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c);
    if (key.size() > kMax) out += "...";
    return out;
}

// Accepts exactly the spellings ToText writes, case included; other strings give nullopt and the
// entry is skipped.
std::optional<float> NonFinite(std::string_view spelling) {
    if (spelling == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (spelling == "inf") return std::numeric_limits<float>::infinity();
    if (spelling == "-inf") return -std::numeric_limits<float>::infinity();
    return std::nullopt;
}

// Streams the file through the parser and keeps each entry as soon as it is complete, so a
// truncated or partly garbled file still gives back everything before the damage. Nothing is
// built for values we do not want, whatever their size or depth.
class EntryReader final : public nlohmann::json_sax<json> {
public:
    // The map is held by reference, so it must outlive the reader.
    explicit EntryReader(Entries& out) : m_out(out) {}

    int skipped = 0;
    std::string firstSkip;   // why the first skipped entry was skipped
    std::string fatal;       // why reading stopped early, if it did

    bool null() override { return Scalar("null"); }
    bool boolean(bool) override { return Scalar("a boolean"); }
    // The parser reports negative integers here and the others through number_unsigned. Both test
    // the range before Integer narrows the value: 2147483648 arrives unsigned, does not fit, and
    // the "int" entry is skipped instead of wrapping.
    bool number_integer(number_integer_t v) override {
        return Integer(static_cast<long double>(v), v >= INT32_MIN && v <= INT32_MAX);
    }
    bool number_unsigned(number_unsigned_t v) override {
        return Integer(static_cast<long double>(v), v <= INT32_MAX);
    }
    bool number_float(number_float_t v, const string_t&) override {
        if (!Accepting()) return Scalar("a number");
        if (m_kind != kFloatKind) return Bad(m_kind == kIntKind ? "\"int\" value is not an integer" : UnknownKind());
        // Checked before narrowing, so 1e39 skips the entry rather than turning into infinity. The
        // negated form would refuse a NaN as well.
        if (!(std::fabs(v) <= FLT_MAX)) return Bad("\"float\" value is out of range");
        return Take(static_cast<float>(v));
    }
    bool string(string_t& s) override {
        if (!Accepting()) return Scalar("a string");
        if (m_kind != kFloatKind) return Bad(m_kind == kIntKind ? "\"int\" value is not a number" : UnknownKind());
        if (auto f = NonFinite(s)) return Take(*f);
        return Bad("\"float\" value is a string other than nan, inf or -inf");
    }
    bool binary(binary_t&) override { return Scalar("binary data"); }

    bool start_object(std::size_t) override { return Open(true); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // A key at depth 1 starts a new entry and clears all per-entry state; at depth 2 it names the
    // kind. Deeper keys belong to unwanted values and are ignored.
    bool key(string_t& k) override {
        if (m_depth == 1) {
            m_key = k;
            m_entryBad = false;
            m_kind.clear();
            m_hasKind = false;
            m_value.reset();
        } else if (m_depth == 2 && !m_entryBad) {
            // Spoils the entry even if its first member was good: {"int": 3, "float": 1} stores
            // nothing.
            if (m_hasKind) return Bad("more than one member");
            m_kind = k;
            m_hasKind = true;
        }
        return true;
    }

    // Returning false ends the parse. Entries already stored in m_out stay there, which is how a
    // truncated file keeps its beginning.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        fatal = e.what();
        return false;
    }

private:
    // Depth 1 is inside the top-level object, 2 inside an entry, deeper is inside something unwanted.
    bool Accepting() const { return m_depth == 2 && !m_entryBad; }

    std::string UnknownKind() const { return "unknown kind \"" + Shown(m_kind) + "\""; }

    // Takes the scalars that cannot be an entry's value, and judges them by depth: at the top
    // level reading stops, directly under a key or inside an entry the entry is skipped, and
    // deeper down nothing happens because the enclosing value was already rejected.
    bool Scalar(const char* what) {
        if (m_depth == 0) return Stop("the top level is not an object");
        if (m_depth == 1) return Bad("value is not an object");
        if (m_depth == 2 && !m_entryBad) return Bad(std::string("value is ") + what);
        return true;
    }

    // The caller passes the range result along because it matters only for "int". A "float" entry
    // may be written without a fraction, so {"float": 1} loads as 1.0f.
    bool Integer(long double v, bool fitsInt) {
        if (!Accepting()) return Scalar("a number");
        if (m_kind == kIntKind) {
            return fitsInt ? Take(Preferences::Value(static_cast<int>(v))) : Bad("\"int\" value does not fit in 32 bits");
        }
        if (m_kind == kFloatKind) return Take(static_cast<float>(v));  // every 64-bit integer is within float range
        return Bad(UnknownKind());
    }

    bool Take(Preferences::Value v) {
        if (m_value) return Bad("more than one value");
        m_value = v;
        return true;
    }

    // An unwanted container is still entered and counted, so that its matching Close brings the
    // depth back. For {"a": [1], "b": {"int": 2}} the array marks "a" bad and raises the depth to
    // 2, the 1 is ignored, the bracket returns to depth 1, and "b" is read normally.
    bool Open(bool isObject) {
        if (m_depth == 0 && !isObject) return Stop("the top level is not an object");
        if (m_depth == 1 && !isObject) Bad("value is not an object");
        if (m_depth == 2 && !m_entryBad) Bad("value is not a number");
        ++m_depth;
        return true;
    }

    // Coming back to depth 1 means an entry has ended. It is stored only now, when all its members
    // have been seen, so a late fault or a cut in the middle leaves nothing half-read. An empty
    // object counts as "no value". With duplicate keys the last good entry wins; a bad later one
    // leaves the earlier value in place.
    bool Close() {
        --m_depth;
        if (m_depth == 1) {
            if (!m_entryBad && !m_value) Bad("no value");
            if (!m_entryBad) m_out.insert_or_assign(m_key, *m_value);
        }
        return true;
    }

    // Returns true so that parsing goes on with the next entry. The m_entryBad test makes each
    // entry count once, however many faults it has, and only the first reason in the whole file is
    // kept for the log.
    bool Bad(const std::string& why) {
        if (!m_entryBad) {
            m_entryBad = true;
            ++skipped;
            if (firstSkip.empty()) firstSkip = "key \"" + Shown(m_key) + "\": " + why;
        }
        return true;
    }

    // Unlike Bad, gives up on the whole input: the parser stops as soon as a handler returns
    // false.
    bool Stop(const char* why) {
        fatal = why;
        return false;
    }

    Entries& m_out;
    std::size_t m_depth = 0;
    std::string m_key;
    std::string m_kind;
    bool m_hasKind = false;
    bool m_entryBad = false;
    std::optional<Preferences::Value> m_value;
};

// Fills `out` with what can be read; returns what was wrong, if anything.
std::optional<std::string> Parse(std::string_view text, Entries& out) {
    EntryReader reader(out);
    // The boolean result is not needed, since each way of stopping early leaves its reason in
    // reader.fatal. An empty text is also a parse error, not an empty store.
    json::sax_parse(text.begin(), text.end(), &reader);
    std::string problem = reader.fatal;
    if (reader.skipped > 0) {
        if (!problem.empty()) problem += "; ";
        problem += fmt::format("skipped {} unreadable {} (first: {})", reader.skipped,
                               reader.skipped == 1 ? "entry" : "entries", reader.firstSkip);
    }
    if (problem.empty()) return std::nullopt;
    return problem;
}

std::string Kept(std::size_t n) { return fmt::format("kept {} {}", n, n == 1 ? "entry" : "entries"); }

}  // namespace

Preferences::Preferences(fs::path file) : m_file(std::move(file)) {}

namespace {
// A pointer inside a function-local static lets ResetShared destroy the store and Get build
// another, with no dependence on static initialisation order.
std::unique_ptr<Preferences>& SharedStore() {
    static std::unique_ptr<Preferences> store;
    return store;
}
}  // namespace

Preferences& Preferences::Get() {
    auto& store = SharedStore();
    if (!store) {
        store = std::make_unique<Preferences>(io::Paths::ConfigFile(kFileName));
        store->Load();
    }
    return *store;
}

// References obtained from Get() dangle after this, and changes not yet saved are dropped.
void Preferences::ResetShared() { SharedStore().reset(); }

bool Preferences::HasKey(std::string_view key) const { return m_entries.find(key) != m_entries.end(); }

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    // get_if gives null when the entry holds a float; no conversion is attempted.
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

namespace {
// Marks the store dirty only for a real change, so saving unchanged settings costs no write.
bool Store(Entries& entries, std::string_view key, Preferences::Value value) {
    const auto it = entries.find(key);
    if (it == entries.end()) {
        entries.emplace(std::string(key), value);
        return true;
    }
    // A different index means the kind changed, which always counts as a change: int 1 replaced by
    // float 1.0 must be written.
    if (it->second.index() == value.index()) {
        if (const float* f = std::get_if<float>(&value)) {
            const float old = std::get<float>(it->second);
            // Plain equality would fail both ways: 0.0 equals -0.0, so a sign change would be
            // lost, and NaN never equals itself, so storing it again would dirty the store each
            // time.
            const bool same = std::signbit(old) == std::signbit(*f) && (old == *f || (std::isnan(old) && std::isnan(*f)));
            if (same) return false;
        } else if (it->second == value) {
            return false;
        }
    }
    it->second = value;
    return true;
}
}  // namespace

void Preferences::SetInt(std::string_view key, int value) { m_dirty |= Store(m_entries, key, value); }
void Preferences::SetFloat(std::string_view key, float value) { m_dirty |= Store(m_entries, key, value); }

void Preferences::DeleteKey(std::string_view key) {
    const auto it = m_entries.find(key);
    if (it == m_entries.end()) return;
    m_entries.erase(it);
    m_dirty = true;
}

void Preferences::DeleteAll() {
    if (m_entries.empty()) return;
    m_entries.clear();
    m_dirty = true;
}

std::string Preferences::ToText() const {
    json root = json::object();
    for (const auto& [key, value] : m_entries) {
        if (const int* i = std::get_if<int>(&value)) {
            // The double braces build an object with one member, so "volume" set to 3 becomes
            // "volume": {"int": 3}.
            root[key] = {{kIntKind, *i}};
            continue;
        }
        const float f = std::get<float>(value);
        if (std::isfinite(f)) {
            root[key] = {{kFloatKind, static_cast<double>(f)}};
        } else {
            root[key] = {{kFloatKind, std::isnan(f) ? "nan" : (f > 0 ? "inf" : "-inf")}};
        }
    }
    // Keys are set by code and should be UTF-8; a stray bad byte must not make saving impossible.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Preferences::LoadFromText(std::string_view text, std::string_view source) {
    Entries entries;
    const std::optional<std::string> problem = Parse(text, entries);
    m_entries = std::move(entries);
    // Damage leaves the store dirty even though no setter ran, so that Save rewrites it in a clean
    // form.
    m_dirty = problem.has_value();
    if (problem) Log::ErrorF("preferences {}: {}; {}", source, *problem, Kept(m_entries.size()));
    return !problem;
}

bool Preferences::Load() {
    io::RemoveStaleTempFiles(m_file);
    std::error_code ec;
    if (!fs::exists(m_file, ec)) {
        // A missing file is a normal first start: the store is empty and clean, so Save creates no
        // file until something is set.
        m_entries.clear();
        m_dirty = false;
        return true;
    }

    Entries entries;
    std::optional<std::string> problem;
    std::string readError;
    if (const std::optional<std::string> text = io::ReadFile(m_file, &readError)) {
        problem = Parse(*text, entries);
    } else {
        // A file that cannot be read is handled like a damaged one, only with no entries
        // recovered.
        problem = "cannot read it: " + readError;
    }
    // Replaced before the log line below, which reports the new entry count.
    m_entries = std::move(entries);
    m_dirty = problem.has_value();
    if (!problem) return true;

    // Keep the damaged file for inspection; the next Save writes a clean one in its place.
    const std::optional<fs::path> aside = io::MoveAside(m_file);
    Log::ErrorF("preferences {}: {}; {}; {}", m_file.string(), *problem, Kept(m_entries.size()),
                aside ? "moved the file to " + aside->string() : std::string("could not move it aside"));
    return false;
}

bool Preferences::Save() {
    if (!m_dirty) return true;
    // A bare file name has no parent path, so there is no folder to ensure.
    if (m_file.has_parent_path() && !io::Paths::EnsureDir(m_file.parent_path())) return false;
    if (!io::WriteFileAtomic(m_file, ToText())) return false;
    // Cleared only after the write succeeded; a failed Save can simply be called again.
    m_dirty = false;
    return true;
}

}  // namespace engine
