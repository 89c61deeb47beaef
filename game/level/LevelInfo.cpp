/*
 * Turns level and pattern JSON into shared records and keeps each one under its name. Level and
 * Pattern work alike: search the kept list, on a miss check the name, read the file, pass its text
 * to ParseLevel or ParsePattern, and keep the result even when it is null. ParseLevel asks Pattern
 * for the pattern of each entry, so levels of one library share pattern objects. A bad field is
 * reported and loading goes on; null comes back when the name is refused, the text does not parse
 * or its root cannot be used.
 */
#include "game/level/LevelInfo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "game/level/ElementKind.h"

namespace Quillo {

// Sums pattern length times multiplier: a pattern of 20 stretched by 1.5 and one of 10 at 1 give
// 40. Entries without a pattern add nothing. The total is stored, so call this again after
// changing the entries.
void LevelInfo::RecalculateLength() {
    totalLength = 0;
    for (const auto& p : patterns) {
        if (p.levelPattern) totalLength += p.levelPattern->length * p.lengthMultiplier;
    }
}

namespace {

bool SafeName(const std::string& name) {
    // Names come from data files and become file names: keep them to one plain path component.
    if (name.empty() || name.size() > 128) return false;
    for (char c : name) {
        // The cast matters: std::isalnum is undefined for negative values, which a plain char can
        // hold for non-ASCII bytes. Dots and slashes are refused, so neither ".." nor "a/b" can
        // lead out of the data folder.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    }
    return true;
}

// The optional hint lines: a bad line is reported with its key and left out, the others are kept.
void ReadHints(engine::io::JsonReader& r, std::vector<LevelInfo::HintLine>& hints) {
    const auto* list = r.Find("hints");
    if (!list) return;
    if (!list->is_array()) {
        r.Error("hints", "expected a list of {\"text\", \"element\"} lines");
        return;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        engine::io::JsonReader hr((*list)[i], r.file(), fmt::format("hints[{}]", i));
        if (!hr.valid()) continue;
        LevelInfo::HintLine line;
        const bool hasText = hr.Read("text", line.text);
        hr.Read("element", line.element);
        // Runs before the line is accepted or dropped, so a misspelt key is named even for a line
        // that is left out.
        hr.ReportUnknownKeys();
        if (!hasText) {
            if (!hr.Has("text")) hr.Error("text", "missing; the line is left out");  // a wrong type is reported by Read
            continue;
        }
        if (line.text.empty()) {
            hr.Error("text", "empty; the line is left out");
            continue;
        }
        if (line.text.size() > LevelInfo::kMaxHintLength) {
            hr.Error("text", fmt::format("longer than {} characters; the line is left out", LevelInfo::kMaxHintLength));
            continue;
        }
        // An empty element skips the name check because it stands for the start of the run.
        if (!line.element.empty() && !IsElementName(line.element)) {
            hr.Error("element", fmt::format("\"{}\" names no element class or kind; the line is left out", line.element));
            continue;
        }
        // Tested after the other checks, so dropped lines take no place: the seventeenth good line
        // raises a single error and ends the reading. The error goes to the outer reader because
        // it concerns the list, not one line.
        if (hints.size() == LevelInfo::kMaxHintLines) {
            r.Error("hints", fmt::format("more than {} lines; the rest are left out", LevelInfo::kMaxHintLines));
            return;
        }
        hints.push_back(std::move(line));
    }
}

}  // namespace

// A null result is kept like any other, so a pattern that failed once is neither read nor reported
// by this function again; Provide can still replace it.
std::shared_ptr<const LevelPattern> LevelLibrary::Pattern(const std::string& name) {
    for (auto& [n, p] : m_patterns) {
        if (n == name) return p;
    }
    std::shared_ptr<const LevelPattern> pattern;
    if (!SafeName(name)) {
        engine::Log::Error(fmt::format("LevelLibrary - pattern name \"{}\" is not a plain file name", name));
    } else {
        const std::string file = m_dataDir + "/patterns/" + name + ".json";
        engine::io::JsonReader::Json root;
        // The file's JSON is turned back into text so that files and text handed in directly go
        // through the same ParsePattern.
        if (engine::io::JsonReader::ParseFile(file, root)) pattern = ParsePattern(root.dump(), file, name);
    }
    m_patterns.emplace_back(name, pattern);
    return pattern;
}

// Replaces what is kept under the name, including a null left by a failed load. Levels parsed
// earlier hold their own pointer to the old pattern, so provide patterns before parsing the levels
// that use them. The name does not become a path here and is not checked.
void LevelLibrary::Provide(const std::string& name, std::shared_ptr<const LevelPattern> pattern) {
    for (auto& [n, p] : m_patterns) {
        if (n == name) {
            p = std::move(pattern);
            return;
        }
    }
    m_patterns.emplace_back(name, std::move(pattern));
}

// Does not keep the result; that is up to the caller. The name comes from the argument, not from
// the text.
std::shared_ptr<LevelPattern> LevelLibrary::ParsePattern(const std::string& text, const std::string& fileName,
                                                         const std::string& name) {
    engine::io::JsonReader::Json root;
    if (!engine::io::JsonReader::Parse(text, fileName, root)) return nullptr;
    engine::io::JsonReader r(root, fileName);
    auto pattern = std::make_shared<LevelPattern>();
    pattern->name = name;
    pattern->file = fileName;
    if (!pattern->Read(r)) return nullptr;
    return pattern;
}

// Keeps failures as Pattern does. A level already kept is returned as it was built, even if
// Provide has since changed one of its patterns.
std::shared_ptr<const LevelInfo> LevelLibrary::Level(const std::string& name) {
    for (auto& [n, l] : m_levels) {
        if (n == name) return l;
    }
    std::shared_ptr<const LevelInfo> level;
    if (!SafeName(name)) {
        engine::Log::Error(fmt::format("LevelLibrary - level name \"{}\" is not a plain file name", name));
    } else {
        const std::string file = m_dataDir + "/levels/" + name + ".json";
        engine::io::JsonReader::Json root;
        if (engine::io::JsonReader::ParseFile(file, root)) level = ParseLevel(root.dump(), file, name);
    }
    m_levels.emplace_back(name, level);
    return level;
}

// The level itself is not added to the library, but the patterns it names are loaded through
// Pattern and stay there.
std::shared_ptr<LevelInfo> LevelLibrary::ParseLevel(const std::string& text, const std::string& fileName,
                                                    const std::string& name) {
    engine::io::JsonReader::Json root;
    if (!engine::io::JsonReader::Parse(text, fileName, root)) return nullptr;
    engine::io::JsonReader r(root, fileName);
    if (!r.valid()) return nullptr;
    auto level = std::make_shared<LevelInfo>();
    level->name = name;
    level->file = fileName;
    using Shape = LevelInfo::RoadShape;
    if (const auto* list = r.Find("patterns")) {
        if (!list->is_array()) {
            r.Error("patterns", "expected a list");
        } else {
            for (std::size_t i = 0; i < list->size(); ++i) {
                const std::string path = fmt::format("patterns[{}]", i);
                engine::io::JsonReader er((*list)[i], fileName, path);
                LevelInfo::LevelPatternInfo entry;
                if (!er.valid()) {
                    // The empty entry holds its place, so positions in the list still match the
                    // indexes used in messages.
                    level->patterns.push_back(std::move(entry));  // an entry without a pattern is skipped later
                    continue;
                }
                std::string patternName;
                if (er.Read("pattern", patternName)) {
                    entry.levelPattern = Pattern(patternName);
                    if (!entry.levelPattern) er.Error("pattern", "pattern \"" + patternName + "\" could not be loaded");
                }
                er.Read("reverse", entry.reverse);
                // The value is read into a copy, so a refused one such as 0 or -2 leaves the
                // entry's multiplier at 1.
                if (float m = entry.lengthMultiplier; er.Read("lengthMultiplier", m)) {
                    // Zero collapses the pattern's road, a negative one folds it back.
                    if (m > 0.0f) entry.lengthMultiplier = m;
                    else er.Error("lengthMultiplier", fmt::format("{} is not a positive multiplier; 1 is used", m));
                }
                // Must be read before roadShapeRampAngle, whose limit depends on the shape.
                er.ReadEnum("roadShape", entry.roadShape,
                            {{"Straight", Shape::Straight}, {"Ramp", Shape::Ramp}, {"Turn", Shape::Turn},
                             {"TurnRamp", Shape::TurnRamp}, {"Hole", Shape::Hole}});
                er.ReadInRange("roadShapeTurnAngle", entry.roadShapeTurnAngle, -180, 180);
                // A ramp's angle in degrees; a hole's height difference in world units.
                if (er.Read("roadShapeRampAngle", entry.roadShapeRampAngle)) {
                    // A value of 60 is within range for a Ramp but outside it for a Hole.
                    const int limit = entry.roadShape == Shape::Hole ? 50 : 80;
                    er.KeepInRange("roadShapeRampAngle", entry.roadShapeRampAngle, -limit, limit);
                }
                er.ReadInRange("roadTorsionAngle", entry.roadTorsionAngle, -90.0f, 90.0f);
                if (auto ov = er.Child("elementInfoOverrides")) {
                    auto& d = entry.elementInfoOverrides;
                    const auto* keys = ov->Find("keys");
                    const auto* values = ov->Find("values");
                    // The null tests come first, so a missing list ends the expression before it
                    // is dereferenced. Keys and values are matched by position, hence the equal
                    // sizes.
                    const bool ok = keys && values && keys->is_array() && values->is_array() && keys->size() == values->size();
                    if (!ok) {
                        ov->Error("keys", "expected two lists of strings of the same length, keys and values");
                    } else {
                        for (std::size_t k = 0; k < keys->size(); ++k) {
                            // A bad key or value drops the whole pair, which keeps both lists the
                            // same length: keys "a", 3, "c" with values "x", "y", "z" leave "a"
                            // with "x" and "c" with "z".
                            if (!(*keys)[k].is_string() || !(*values)[k].is_string()) {
                                ov->Error(fmt::format("keys[{}]", k), "keys and values must be strings");
                                continue;
                            }
                            d.keys.push_back((*keys)[k].get<std::string>());
                            d.values.push_back((*values)[k].get<std::string>());
                        }
                        // The lists are filled directly, so the dictionary is rebuilt once, after
                        // the last pair.
                        d.Rebuild();
                    }
                    ov->ReportUnknownKeys();
                }
                er.ReportUnknownKeys();
                level->patterns.push_back(std::move(entry));
            }
        }
    }
    r.Read("lesson", level->lesson);
    ReadHints(r, level->hints);
    r.ReportUnknownKeys();
    // Needs the finished entry list, with patterns and multipliers already settled.
    level->RecalculateLength();
    return level;
}

}  // namespace Quillo
