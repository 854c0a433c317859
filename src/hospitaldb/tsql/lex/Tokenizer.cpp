#include "hospitaldb/tsql/lex/Tokenizer.h"
#include "hospitaldb/tsql/Decimal.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace hospitaldb::tsql::detail {

namespace {

char lower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '#'
           || static_cast<unsigned char>(c) >= 0x80;
}
bool isNameChar(char c) { return isNameStart(c) || isDigit(c) || c == '@' || c == '$'; }

// A float literal ("1e400") whose value is past the largest double.
bool floatLiteralOverflows(std::string_view literal)
{
    double v = 0;
    if (std::from_chars(literal.data(), literal.data() + literal.size(), v).ec != std::errc::result_out_of_range)
        return false;
    const std::optional<Decimal> d = decimalFromLiteral(literal);
    return d && !d->digits.empty() && (long long)d->digits.size() + d->exponent > 0;
}

} // namespace

void syntaxError(std::string_view near)
{
    throw Error("Incorrect syntax near '" + std::string(near) + "'.");
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

std::vector<Token> tokenize(std::string_view src, std::deque<std::string>& decoded)
{
    // SQLite ends a statement at a NUL even inside a literal: the value would
    // be cut short without a word.
    if (src.find('\0') != std::string_view::npos)
        throw Error("The text contains a hidden character (a null character, often brought in by pasting from another "
                    "program) that cannot be saved. Please type the text again.");
    std::vector<Token> out;
    out.reserve(src.size() / 4 + 4);
    size_t i = 0;
    const size_t n = src.size();
    // A quoted value ends at the first lone closing character; a doubled one
    // stands for itself.
    auto quoted = [&](char close, size_t start, Token::Kind kind) {
        size_t j = start;
        bool doubled = false;
        for (;;) {
            if (j >= n) {
                std::string_view value = src.substr(start);
                throw Error("Unclosed quotation mark after the character string '" + std::string(value) + "'.");
            }
            if (src[j] == close) {
                if (j + 1 < n && src[j + 1] == close) {
                    doubled = true;
                    j += 2;
                    continue;
                }
                break;
            }
            ++j;
        }
        std::string_view raw = src.substr(start, j - start);
        Token t{kind, raw, start - 1};
        if (doubled) {
            std::string& s = decoded.emplace_back();
            s.reserve(raw.size());
            for (size_t k = 0; k < raw.size(); ++k) {
                s += raw[k];
                if (raw[k] == close)
                    ++k;
            }
            t.text = s;
        }
        out.push_back(t);
        return j + 1;
    };
    while (i < n) {
        const char c = src[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == '-' && i + 1 < n && src[i + 1] == '-') { // comment to the end of the line
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            // Block comments nest: /* a /* b */ c */ is one comment.
            int depth = 1;
            i += 2;
            while (depth > 0) {
                if (i + 1 >= n)
                    throw Error("Missing end comment mark '*/'.");
                if (src[i] == '/' && src[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else if (src[i] == '*' && src[i + 1] == '/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
            continue;
        }
        // Brackets before quotes: [Doctor's ID] is a name.
        if (c == '[') {
            i = quoted(']', i + 1, Token::Kind::Quoted);
            continue;
        }
        if (c == '"') {
            i = quoted('"', i + 1, Token::Kind::Quoted);
            continue;
        }
        if (c == '\'') {
            i = quoted('\'', i + 1, Token::Kind::String);
            continue;
        }
        if ((c == 'N' || c == 'n') && i + 1 < n && src[i + 1] == '\'') { // N'...' is a string as well
            i = quoted('\'', i + 2, Token::Kind::String);
            continue;
        }
        if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(src[i + 1]))) {
            size_t j = i;
            while (j < n && isDigit(src[j]))
                ++j;
            if (j < n && src[j] == '.') {
                ++j;
                while (j < n && isDigit(src[j]))
                    ++j;
            }
            // An exponent makes it a float literal: 1e20, 2.5E-3.
            bool isFloat = false;
            if (j < n && (src[j] == 'e' || src[j] == 'E')) {
                size_t k = j + 1;
                if (k < n && (src[k] == '+' || src[k] == '-'))
                    ++k;
                if (k < n && isDigit(src[k])) {
                    while (k < n && isDigit(src[k]))
                        ++k;
                    j = k;
                    isFloat = true;
                }
            }
            // A float literal past a double's range is no value at all: SQL
            // Server refuses the text as it reads it, wherever the literal
            // stands. One below the least double reads as 0, as there.
            if (isFloat && floatLiteralOverflows(src.substr(i, j - i)))
                throw Error("The floating point value '" + std::string(src.substr(i, j - i))
                            + "' is out of the range of computer representation (8 bytes).");
            out.push_back({Token::Kind::Number, src.substr(i, j - i), i});
            i = j;
            continue;
        }
        if (isNameStart(c) || c == '@') {
            size_t j = i + 1;
            while (j < n && isNameChar(src[j]))
                ++j;
            out.push_back({c == '@' ? Token::Kind::Variable : Token::Kind::Name, src.substr(i, j - i), i});
            i = j;
            continue;
        }
        // Operators: two-character ones first.
        if (i + 1 < n) {
            std::string_view two = src.substr(i, 2);
            if (two == "<>" || two == "<=" || two == ">=" || two == "!=" || two == "!<" || two == "!>") {
                out.push_back({Token::Kind::Op, two, i});
                i += 2;
                continue;
            }
        }
        // ':' ends a GOTO label, which the procedures' compiler names in its refusal.
        static constexpr std::string_view ops = "(),.;=<>+-*/%&|^~:";
        if (ops.find(c) != std::string_view::npos) {
            out.push_back({Token::Kind::Op, src.substr(i, 1), i});
            ++i;
            continue;
        }
        syntaxError(src.substr(i, 1));
    }
    out.push_back({Token::Kind::End, {}, n});
    return out;
}

} // namespace hospitaldb::tsql::detail
