/*
 * Hands each log line first to the registered captures and then, if level and switch allow, to a
 * stderr logger. The level shortcuts and the rate-limited path all end in Write, so a line held
 * back by the limiter reaches no capture either. Settings, captures and repeat counts share one
 * state without a lock, and the logger is spdlog's single-threaded kind, so calls must not overlap
 * between threads.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <string>

#include "engine/core/Time.h"
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    std::shared_ptr<spdlog::logger> logger;
    struct Repeat {
        double lastWritten = 0;
        int leftOut = 0;
    };
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Repeat, std::less<>> repeats;
};

LogState& State() {
    static LogState state;
    // spdlog refuses a second logger of the same name, so it is created once and kept.
    if (!state.logger) {
        state.logger = spdlog::stderr_logger_st("quillo");
        state.logger->set_pattern("%v");
    }
    return state;
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    // Captures come before the console filters and get the text without its "warning: " or "error:
    // " prefix.
    for (LogCapture* c : s.captures) c->m_lines.push_back({level, std::string(text)});
    if (!s.consoleEnabled || level < s.consoleLevel) return;
    switch (level) {
        case LogLevel::Info: s.logger->info("{}", text); break;
        case LogLevel::Warning: s.logger->warn("warning: {}", text); break;
        case LogLevel::Error: s.logger->error("error: {}", text); break;
    }
}

// With a first line at 10 s, calls at 20 s and 40 s are only counted; one at 75 s is written with
// "(and 2 more times in the last minute)". The texts left out are lost, and their count waits for
// a later call with that key.
void Log::ErrorOncePerMinute(std::string_view key, std::string_view text) {
    constexpr double kQuiet = 60.0;
    const double now = Time::realtimeSinceStartup();
    auto& repeats = State().repeats;
    auto it = repeats.find(key);
    if (it == repeats.end()) {
        repeats.emplace(std::string(key), LogState::Repeat{now, 0});
        Error(text);
        return;
    }
    LogState::Repeat& r = it->second;
    // A clock that went back (a new game in the same process) starts a new minute.
    if (now >= r.lastWritten && now - r.lastWritten < kQuiet) {
        ++r.leftOut;
        return;
    }
    if (r.leftOut > 0) {
        Error(fmt::format("{} (and {} more time{} in the last minute)", text, r.leftOut, r.leftOut == 1 ? "" : "s"));
    } else {
        Error(text);
    }
    // The quiet minute runs from the last written line, so counted calls don't extend it.
    r = {now, 0};
}

void Log::ResetRepeats() { State().repeats.clear(); }

void Log::SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }

LogCapture::LogCapture() { State().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = State().captures;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences; an empty fragment matches every line.
int LogCapture::Count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [&](const LogLine& l) {
        return l.text.find(fragment) != std::string::npos;
    }));
}

int LogCapture::ErrorCount() const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(),
                                          [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

}  // namespace engine
