/*
 * Turns a TrueType file into em-based glyph metrics and a one-channel atlas. For the default faces
 * a worker asks fontconfig for a file, loads it, packs a fixed set of code points, registers the
 * atlas and fills the glyph table; the finished Font is then handed out through a shared future.
 * If the regular face can't be loaded, a font with metrics only takes its place, and the bold face
 * falls back to the regular one. Once loaded, a Font changes only its kerning cache, and it keeps
 * the file's bytes for pairs not yet looked up.
 */
#include "engine/ui/Font.h"

#include <fstream>
#include <future>
#include <iterator>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
// Defined as 0 or 1 on both branches, so test it with #if: #ifdef would hold everywhere.
#define QUILLO_FONT_MMAP 1
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#define QUILLO_FONT_MMAP 0
#endif

#include <fontconfig/fontconfig.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UITextureRegistry.h"

namespace engine::ui {

namespace {

// A font file's bytes, mapped from the file where the system allows (read in otherwise). After the
// atlas is baked only kerning reads the file: Forget lets go of the pages the baking touched, and
// the few tables kerning needs come back on their own.
class FontFile {
public:
    FontFile() = default;
    // A copy would unmap the same pages a second time in its destructor.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    ~FontFile() {
#if QUILLO_FONT_MMAP
        if (m_mapped) munmap(m_mapped, m_size);
#endif
    }

    // Tries to map the file first; if that fails at any step, the bytes are read into m_bytes
    // instead, and data() picks whichever was filled.
    bool Open(const std::string& path) {
#if QUILLO_FONT_MMAP
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m_mapped = p;
                m_size = static_cast<std::size_t>(st.st_size);
            }
        }
        // A mapping outlives its descriptor, so the file can be closed at once.
        close(fd);
        if (m_mapped) return true;
#endif
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return true;
    }
    const unsigned char* data() const { return m_mapped ? static_cast<const unsigned char*>(m_mapped) : m_bytes.data(); }
    void Forget() {
#if QUILLO_FONT_MMAP
        if (m_mapped) madvise(m_mapped, m_size, MADV_DONTNEED);
#endif
    }

private:
    void* m_mapped = nullptr;
    std::size_t m_size = 0;
    std::vector<unsigned char> m_bytes;
};

}  // namespace

// info holds raw pointers into the bytes of file, so the two are kept together on the heap, where
// moving the Font's pointer leaves them in place.
struct Font::Impl {
    FontFile file;
    stbtt_fontinfo info{};
    float emScale = 0;  // font units to em
};

// Defined here because the header only declares Impl, and destroying the unique_ptr needs the
// complete type.
Font::~Font() = default;

namespace {

// What the game's texts need: ASCII, Latin-1 and a few typographic marks.
std::vector<int> BakedCodepoints() {
    // The list skips 127 to 159, which are control characters. Its order matters to LoadFromFile,
    // where entry i of the packed data belongs to entry i here.
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    for (int c : {0x152, 0x153, 0x178, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190,
                  0x2191, 0x2192, 0x2193, 0x2605, 0x2713})
        cps.push_back(c);
    return cps;
}

}  // namespace

std::string Font::FindFontFile(std::string_view pattern) {
    // A private configuration, destroyed here, leaves nothing behind in fontconfig's globals.
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) return {};
    std::string result;
    // FcNameParse needs a terminated string, which a string_view does not promise.
    const std::string pat(pattern);
    if (FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pat.c_str()))) {
        // Both substitutions have to run before FcFontMatch, which expects a pattern with the
        // configuration's rules and the defaults filled in.
        FcConfigSubstitute(cfg, p, FcMatchPattern);
        FcDefaultSubstitute(p);
        FcResult r = FcResultNoMatch;
        if (FcPattern* m = FcFontMatch(cfg, p, &r)) {
            FcChar8* file = nullptr;
            // The string belongs to the matched pattern, so it is copied before that is destroyed.
            if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(m);
        }
        FcPatternDestroy(p);
    }
    FcConfigDestroy(cfg);
    return result;
}

// Printable ASCII gets fixed advances and no visible quads: at font size 20 a letter takes 12
// units and a space 6.4. m_loaded stays false, and without an Impl Kerning returns 0.
std::unique_ptr<Font> Font::CreateFallback() {
    std::unique_ptr<Font> f(new Font());
    f->m_name = "fallback";
    f->m_ascent = 0.93f;
    f->m_descent = -0.24f;
    for (int c = 32; c < 127; ++c) {
        GlyphInfo g;
        g.advance = c == ' ' ? 0.32f : 0.6f;
        f->m_glyphs[static_cast<char32_t>(c)] = g;
    }
    f->m_missing = f->m_glyphs['?'];
    return f;
}

std::unique_ptr<Font> Font::LoadFromFile(const std::string& path) {
    auto impl = std::make_unique<Impl>();
    if (!impl->file.Open(path)) {
        Log::ErrorF("Font - cannot open [{}]", path);
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(impl->file.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->file.data(), offset)) {
        Log::ErrorF("Font - [{}] is not a TrueType font", path);
        return nullptr;
    }
    // The factor is 1 / units per em: in a font with 2048 units, an advance of 1024 becomes 0.5
    // em.
    impl->emScale = stbtt_ScaleForMappingEmToPixels(&impl->info, 1.0f);

    std::unique_ptr<Font> f(new Font());
    f->m_name = path;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &asc, &desc, &gap);
    f->m_ascent = static_cast<float>(asc) * impl->emScale;
    f->m_descent = static_cast<float>(desc) * impl->emScale;
    f->m_lineGap = static_cast<float>(gap) * impl->emScale;

    std::vector<int> cps = BakedCodepoints();
    std::vector<stbtt_packedchar> packed(cps.size());
    stbtt_pack_range range{};
    // STBTT_POINT_SIZE makes the size mean the em rather than ascent to descent. One em is
    // therefore kBakeSize pixels, which the conversion by inv below relies on.
    range.font_size = STBTT_POINT_SIZE(static_cast<float>(kBakeSize));
    range.array_of_unicode_codepoints = cps.data();
    range.num_chars = static_cast<int>(cps.size());
    range.chardata_for_range = packed.data();

    const int width = 1024;
    std::vector<unsigned char> pixels;
    int height = 512;
    bool ok = false;
    // Starts again with an atlas twice as tall until the glyphs fit: 512, 1024, 2048, then 4096
    // rows.
    for (; height <= 4096 && !ok; height *= 2) {
        pixels.assign(static_cast<std::size_t>(width * height), 0);
        stbtt_pack_context pc{};
        // Stride 0 means tightly packed rows; the 2 pixels of padding keep filtering from picking
        // up a neighbouring glyph.
        if (!stbtt_PackBegin(&pc, pixels.data(), width, height, 0, 2, nullptr)) break;
        stbtt_PackSetSkipMissingCodepoints(&pc, 1);
        ok = stbtt_PackFontRanges(&pc, impl->file.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pc);
        // Leaves before the loop doubles height again, since the flip and the uvs below need the
        // height that was packed.
        if (ok) break;
    }
    if (!ok) {
        Log::ErrorF("Font - could not bake [{}]", path);
        return nullptr;
    }
    // stb writes the top row first; our textures store the bottom row first.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(y * width), width,
                    flipped.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * width));
    }
    f->m_atlas = UITextureRegistry::Register("font:" + path, UITextureFormat::R8, width, height, std::move(flipped));

    const float inv = 1.0f / static_cast<float>(kBakeSize);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const int glyphIndex = stbtt_FindGlyphIndex(&impl->info, cps[i]);
        if (glyphIndex == 0 && cps[i] != ' ') continue;  // the font lacks it
        const stbtt_packedchar& pc = packed[i];
        GlyphInfo g;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl->info, glyphIndex, &adv, &lsb);
        // Advances come from the font's own tables, not from the packed pixels, so they are not
        // rounded to the bake size.
        g.advance = static_cast<float>(adv) * impl->emScale;
        // A space packs to an empty box: it keeps its advance but gets no quad.
        g.visible = pc.x1 > pc.x0 && pc.y1 > pc.y0;
        if (g.visible) {
            // stb measures y downwards from the baseline, so the signs flip and top and bottom
            // trade places. With yoff -48 and yoff2 0 the quad runs from 0 to 0.75 em.
            g.quadMin = glm::vec2(pc.xoff * inv, -pc.yoff2 * inv);
            g.quadMax = glm::vec2(pc.xoff2 * inv, -pc.yoff * inv);
            // v is mirrored to match the flipped rows: in a 512-row atlas, a glyph in rows 0 to 64
            // gets v from 0.875 to 1.
            g.uv = Rect::MinMax({static_cast<float>(pc.x0) / fw, 1.0f - static_cast<float>(pc.y1) / fh},
                                {static_cast<float>(pc.x1) / fw, 1.0f - static_cast<float>(pc.y0) / fh});
        }
        f->m_glyphs[static_cast<char32_t>(cps[i])] = g;
    }
    // operator[] adds an empty glyph with no advance if the font has no '?', so m_missing is set
    // either way.
    f->m_missing = f->m_glyphs['?'];
    f->m_loaded = true;
    impl->file.Forget();
    f->m_impl = std::move(impl);
    return f;
}

namespace {
// Does not return null: a missing file and a failed load both end in the fallback font.
std::unique_ptr<Font> LoadOrFallback(std::string_view pattern) {
    const std::string file = Font::FindFontFile(pattern);
    std::unique_ptr<Font> f = file.empty() ? nullptr : Font::LoadFromFile(file);
    if (!f) {
        Log::ErrorF("Font - no usable font for [{}]; texts are measured with fixed metrics and not drawn", pattern);
        f = Font::CreateFallback();
    }
    return f;
}
}  // namespace

namespace {
// Each face is made once, by whoever asks first (a preloading worker or the main thread).
std::shared_future<Font*>& RegularFace() {
    // The static is initialised once even when threads race here, and latecomers share the same
    // future. The Font is a static inside the worker, so the pointer stays valid after the worker
    // ends.
    static std::shared_future<Font*> face = std::async(std::launch::async, [] {
                                                static std::unique_ptr<Font> font = LoadOrFallback("DejaVu Sans");
                                                return font.get();
                                            }).share();
    return face;
}
std::shared_future<Font*>& BoldFace() {
    static std::shared_future<Font*> face = std::async(std::launch::async, [] {
                                                static std::unique_ptr<Font> font = [] {
                                                    const std::string file = Font::FindFontFile("DejaVu Sans:bold");
                                                    std::unique_ptr<Font> f;
                                                    // fontconfig answers with the regular face when no
                                                    // bold one exists: use Default() then.
                                                    if (!file.empty() && file != Font::Default()->name()) f = Font::LoadFromFile(file);
                                                    return f;
                                                }();
                                                return font ? font.get() : Font::Default();
                                            }).share();
    return face;
}
}  // namespace

Font* Font::Default() { return RegularFace().get(); }

Font* Font::DefaultBold() { return BoldFace().get(); }

void Font::PreloadDefaults() {
    // Calling these starts the workers; leaving out get() is what keeps this from waiting.
    RegularFace();
    BoldFace();
    // A future from std::async blocks in its destructor, so a local one would make this call wait
    // for the sprites.
    static std::future<void> sprites = std::async(std::launch::async, [] { SpriteLibrary::Instance(); });
}

const GlyphInfo& Font::Glyph(char32_t cp) const {
    auto it = m_glyphs.find(cp);
    return it == m_glyphs.end() ? m_missing : it->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (!m_impl) return 0.0f;
    // The left code point fills the upper 32 bits, so "AV" and "VA" get separate entries.
    const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
    auto it = m_kernCache.find(key);
    if (it != m_kernCache.end()) return it->second;
    const float k = static_cast<float>(stbtt_GetCodepointKernAdvance(&m_impl->info, static_cast<int>(left), static_cast<int>(right))) *
                    m_impl->emScale;
    // Pairs without kerning are cached too, as 0. This writes to the font from a const method, so
    // threads must not call it on one font at the same time.
    m_kernCache.emplace(key, k);
    return k;
}

}  // namespace engine::ui
