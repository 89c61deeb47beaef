#pragma once
// The key-value preferences store: small typed settings (sound on, volumes...) kept in
// "preferences.json" in the config folder. Integers and floats are distinct kinds, as in the
// stores players' settings came from: reading a key as the other kind gives the default.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Preferences {
public:
    static constexpr std::string_view kFileName = "preferences.json";

    // A store backed by `file`; nothing is read until Load().
    explicit Preferences(std::filesystem::path file);

    // The process-wide store, on the config folder's file (or the data-dir override's), loaded on
    // first use. Set any override before the first call.
    static Preferences& Get();
    // Forgets the process-wide store; the next Get() opens it again from the current folder.
    static void ResetShared();

    bool HasKey(std::string_view key) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Replaces the entries with the file's. A missing file gives an empty store. A damaged one
    // yields every entry that could still be read, one error line naming the file and the problem,
    // and is moved aside; the store is then dirty so the next Save writes a clean file.
    // Returns false when the file was damaged.
    bool Load();
    // Writes the file atomically when something changed since the last Load/Save.
    // False (logged) when the write failed; the store stays dirty.
    bool Save();

    // The same parsing without touching the disk; `source` names the input in the log line.
    bool LoadFromText(std::string_view text, std::string_view source);
    // The file's content for the current entries.
    std::string ToText() const;

    const std::filesystem::path& filePath() const { return m_file; }
    bool dirty() const { return m_dirty; }
    std::size_t size() const { return m_entries.size(); }

    using Value = std::variant<int, float>;
    const std::map<std::string, Value, std::less<>>& entries() const { return m_entries; }

private:
    std::filesystem::path m_file;
    std::map<std::string, Value, std::less<>> m_entries;
    bool m_dirty = false;
};

}  // namespace engine
