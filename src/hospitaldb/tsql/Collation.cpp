// The TSQL collation: SQL Server's default order of texts, its sort keys and
// LIKE, all from one table of weights so that they agree.
#include "hospitaldb/tsql/Collation.h"
#include "hospitaldb/tsql/TextChars.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace hospitaldb::tsql {

using namespace chars;

namespace {

// One code point of UTF-8; a stray byte stands for itself so that any input
// gets a consistent order.
char32_t nextCodePoint(std::string_view s, size_t& i)
{
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (c < 0x80 || extra == 0 || i + extra >= s.size()) {
        ++i;
        return c;
    }
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += extra + 1;
    return cp;
}

char32_t foldCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals
        return c + 32;
    switch (c) { // the other capitals of the server's code page (1252)
    case 0x152: // Œ
    case 0x160: // Š
    case 0x17D: // Ž
        return c + 1;
    case 0x178: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

// A character's place in the dictionary order, after case folding: its base
// letter first (the primary weight) and its accent (the secondary weight, 0
// for none) only to break a tie between texts whose base letters are all the
// same: PENA, PEÑA, PENB. Every folded character has a weight of its own, so
// texts are equal exactly when their folded characters are (accent-sensitive).
struct Weight {
    char32_t primary;
    unsigned char secondary;
};

enum Accent : unsigned char { Acute = 1, Grave, Circumflex, Caron, Ring, Diaeresis, Tilde, Cedilla, Stroke, Joined };

Weight weightOf(char32_t folded)
{
    struct Letter {
        char base; // 0: the character is a letter of its own
        unsigned char accent;
    };
    // ß to ÿ, the folded letters of Latin-1.
    static const Letter latin1[] = {
        {'s', Joined},     {'a', Grave},  {'a', Acute}, {'a', Circumflex}, {'a', Tilde},      {'a', Diaeresis},
        {'a', Ring},       {'a', Joined}, {'c', Cedilla}, {'e', Grave},    {'e', Acute},      {'e', Circumflex},
        {'e', Diaeresis},  {'i', Grave},  {'i', Acute}, {'i', Circumflex}, {'i', Diaeresis},  {'d', Stroke},
        {'n', Tilde},      {'o', Grave},  {'o', Acute}, {'o', Circumflex}, {'o', Tilde},      {'o', Diaeresis},
        {0, 0},            {'o', Stroke}, {'u', Grave}, {'u', Acute},      {'u', Circumflex}, {'u', Diaeresis},
        {'y', Acute},      {0, 0},        {'y', Diaeresis}};
    static_assert(std::size(latin1) == 0x100 - 0xDF);
    if (folded < 0xDF)
        return {folded, 0};
    if (folded <= 0xFF) {
        const Letter l = latin1[folded - 0xDF];
        return l.base ? Weight{char32_t(l.base), l.accent} : Weight{folded, 0};
    }
    switch (folded) {
    case 0x153: return {'o', Joined}; // œ
    case 0x161: return {'s', Caron};  // š
    case 0x17E: return {'z', Caron};  // ž
    default: return {folded, 0};
    }
}

int compareWeights(Weight a, Weight b)
{
    if (a.primary != b.primary)
        return a.primary < b.primary ? -1 : 1;
    if (a.secondary != b.secondary)
        return a.secondary < b.secondary ? -1 : 1;
    return 0;
}

} // namespace

int compareText(std::string_view a, std::string_view b)
{
    while (!a.empty() && a.back() == ' ')
        a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ')
        b.remove_suffix(1);
    size_t i = 0;
    const size_t n = std::min(a.size(), b.size());
    for (; i < n; ++i) { // ASCII fast path: no accents, so the first difference decides
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if ((ca | cb) & 0x80)
            break;
        ca = static_cast<unsigned char>(lowerAscii(static_cast<char>(ca)));
        cb = static_cast<unsigned char>(lowerAscii(static_cast<char>(cb)));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (i == n)
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    // The base letters decide, the shorter text first; when they are the
    // same all along, the first accent that differs.
    int byAccent = 0;
    size_t ia = i, ib = i;
    while (ia < a.size() && ib < b.size()) {
        const Weight wa = weightOf(foldCase(nextCodePoint(a, ia))), wb = weightOf(foldCase(nextCodePoint(b, ib)));
        if (wa.primary != wb.primary)
            return wa.primary < wb.primary ? -1 : 1;
        if (byAccent == 0 && wa.secondary != wb.secondary)
            byAccent = wa.secondary < wb.secondary ? -1 : 1;
    }
    if (ia < a.size())
        return 1;
    if (ib < b.size())
        return -1;
    return byAccent;
}

void appendSortKey(std::string& key, std::optional<std::string_view> part)
{
    // A NULL part is 01. A text is 02, the primary weights of its characters
    // (code points, in UTF-8) and a closing 00, then 00 when no character has
    // an accent, else 01 and one byte per character, its secondary weight.
    // UTF-8 keeps the code points' order; 00 and 01 among the primaries are
    // written 01 01 and 01 02, so that the closing 00 is below every one and
    // a shorter text sorts first. The accents are compared only between
    // texts of the same primaries, and so of the same length: a text without
    // accents (00) before one with (01), else accent by accent, as
    // compareText has it.
    if (!part) {
        key += '\x01';
        return;
    }
    std::string_view s = *part;
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    // No primary takes more bytes than its character was read from, but a
    // stray byte and an escaped 00 or 01 take two.
    const size_t start = key.size();
    key.resize(start + 2 * s.size() + 3);
    char* out = key.data() + start;
    *out++ = '\x02';
    // The names and numbers of a hospital: ASCII, no accents.
    size_t i = 0;
    for (; i < s.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x02 || b >= 0x80)
            break;
        *out++ = lowerAscii(char(b));
    }
    if (i == s.size()) {
        *out++ = '\x00';
        *out++ = '\x00';
        key.resize(size_t(out - key.data()));
        return;
    }
    size_t characters = i;
    bool accented = false;
    std::string accents; // kept from the first accent on
    for (; i < s.size(); ++characters) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        if (b >= 0x02 && b < 0x80) {
            *out++ = lowerAscii(char(b));
            ++i;
            if (accented)
                accents += '\0';
            continue;
        }
        const Weight w = weightOf(foldCase(nextCodePoint(s, i)));
        if (w.secondary != 0 && !accented) {
            accented = true;
            accents.assign(characters, '\0');
        }
        if (accented)
            accents += char(w.secondary);
        const char32_t c = w.primary;
        if (c < 0x02) {
            *out++ = '\x01';
            *out++ = char(c + 1);
        } else if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xF0 | (c >> 18));
            *out++ = char(0x80 | ((c >> 12) & 0x3F));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    *out++ = '\x00';
    *out++ = accented ? '\x01' : '\x00';
    key.resize(size_t(out - key.data()));
    key += accents;
}

namespace detail {

bool likeMatch(std::string_view value, std::string_view pattern)
{
    std::vector<char32_t> v, p;
    v.reserve(value.size());
    p.reserve(pattern.size());
    for (size_t i = 0; i < value.size();)
        v.push_back(foldCase(nextCodePoint(value, i)));
    for (size_t i = 0; i < pattern.size();)
        p.push_back(foldCase(nextCodePoint(pattern, i)));

    // Matches one pattern element at p[pi] against c; sets `len` to the
    // element's length in the pattern.
    auto matchOne = [&](size_t pi, char32_t c, size_t& len) -> bool {
        if (p[pi] == '_') {
            len = 1;
            return true;
        }
        if (p[pi] == '[') {
            size_t close = pi + 1;
            if (close < p.size() && p[close] == '^')
                ++close;
            if (close < p.size() && p[close] == ']')
                ++close; // "[]" and "[^]": the bracket is a member
            while (close < p.size() && p[close] != ']')
                ++close;
            if (close < p.size()) {
                size_t k = pi + 1;
                bool negate = false;
                if (p[k] == '^') {
                    negate = true;
                    ++k;
                }
                bool in = false;
                for (; k < close; ++k) {
                    if (k + 2 < close && p[k + 1] == '-') {
                        // A range is the collation's: [a-z] holds ñ and á.
                        const Weight w = weightOf(c);
                        if (compareWeights(w, weightOf(p[k])) >= 0 && compareWeights(w, weightOf(p[k + 2])) <= 0)
                            in = true;
                        k += 2;
                    } else if (p[k] == c) {
                        in = true;
                    }
                }
                len = close - pi + 1;
                return in != negate;
            }
        }
        len = 1;
        return p[pi] == c;
    };

    // The value matches when the pattern matches it with none, some or all
    // of its trailing blanks: the pattern's own blanks count, the value's
    // are not asked for ('xy ' LIKE 'xy', 'xy ' LIKE 'xy ', not 'xy' LIKE 'xy ').
    size_t blanksFrom = v.size();
    while (blanksFrom > 0 && v[blanksFrom - 1] == ' ')
        --blanksFrom;
    size_t vi = 0, pi = 0;
    size_t starP = std::string_view::npos, starV = 0;
    while (vi < v.size()) {
        if (pi == p.size() && vi >= blanksFrom)
            return true;
        size_t len = 1;
        if (pi < p.size() && p[pi] == '%') {
            starP = ++pi;
            starV = vi;
            continue;
        }
        if (pi < p.size() && matchOne(pi, v[vi], len)) {
            pi += len;
            ++vi;
            continue;
        }
        if (starP != std::string_view::npos) {
            pi = starP;
            vi = ++starV;
            continue;
        }
        return false;
    }
    while (pi < p.size() && p[pi] == '%')
        ++pi;
    return pi == p.size();
}

} // namespace detail

} // namespace hospitaldb::tsql
