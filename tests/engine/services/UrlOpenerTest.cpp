// Only web addresses reach the browser: anything else, however it is spelled, is refused.
#include <gtest/gtest.h>

#include <string>

#include "engine/services/PlatformServices.h"

namespace {

TEST(UrlOpener, OnlyHttpAndHttpsAddressesWithAHostAreOpened) {
    struct Case {
        std::string url;
        bool opened;
    };
    // The explicit length 25 keeps the NUL and the x after it. Built from the bare literal, the
    // string would stop at the valid 23-character address and be opened.
    const Case cases[] = {
        {"https://quillo.invalid/privacy", true},
        {"HTTP://quillo.invalid", true},
        {"http://quillo.invalid/a?b=c#d", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://quillo.invalid", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {" https://quillo.invalid", false},
        {"https://quillo.invalid/a b", false},
        {"https://quillo.invalid/\n--flag", false},
        {std::string("https://quillo.invalid/\0x", 25), false},
        {"/usr/bin/xterm", false},
        {"", false},
        {"https://quillo.invalid/" + std::string(3000, 'a'), false},
    };
    auto& opener = engine::UrlOpener::Get();
    opener.Reset();
    std::vector<std::string> handed;
    // Records the address instead of starting a browser, and returns true so that the result of
    // Open depends on the address check alone.
    opener.SetBackend([&handed](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    for (const Case& c : cases) {
        // The list grows across the whole table, so the difference isolates what this case handed
        // over.
        const std::size_t before = handed.size();
        EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
        EXPECT_EQ(handed.size() - before, c.opened ? 1u : 0u) << c.url;
    }
    // A browser that cannot start is a failure, not an opened page.
    opener.SetBackend([](const std::string&) { return false; });
    EXPECT_FALSE(opener.Open("https://quillo.invalid"));
    // The opener is shared, so the test's backend must not stay behind for later users.
    opener.SetBackend(nullptr);
    opener.Reset();
}

}  // namespace
