/*
 * Turns C++ text into a flat list of tokens and judges every `co_await` in it by its neighbours,
 * without a real parser. `tokenize` first drops comments, directives and the contents of literals,
 * so brackets or keywords inside them cannot mislead the later steps. `findUnsafeCoAwaits` then
 * looks backwards from a `co_await` for an open bracket and forwards past its operand; the tokens
 * just before and just after decide whether the shape is allowed. The helpers share no state: they
 * pass indexes into the same token list, where an index equal to its size means the text ran out.
 */
#include "co_await_shape.h"

#include <cctype>
#include <cstddef>

namespace vocalert::source_rules {

namespace {

// One piece of source text with the 1-based line that a finding reports. A string or character
// literal is stored as its two quotes alone, so its contents can never match a keyword or bracket.
struct Token {
    std::string text;
    int line = 0;
};

// The cast matters: `std::isalpha` is undefined for negative values, which a plain `char` can hold
// for bytes of UTF-8 text.
bool isIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool isIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Splits C++ text into identifiers, numbers and punctuators; comments, string and
// character literals and preprocessor lines are dropped (a literal becomes one token).
std::vector<Token> tokenize(std::string_view s) {
    static const char* const twoChar[] = {
        "::", "->", "==", "!=", "<=", ">=", "&&", "||", "++", "--",
        "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", "<<", ">>"};
    std::vector<Token> tokens;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
            continue;
        }
        // A `#` starts a directive only as the first non-blank character of a line. The closing
        // newline is left for the branch above, which counts it and sets `lineStart` again; an
        // escaped newline is counted here because the directive goes on past it.
        if (c == '#' && lineStart) { // a preprocessor line, with its continuations
            while (i < s.size() && s[i] != '\n') {
                if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (s.substr(i, 2) == "//") {
            while (i < s.size() && s[i] != '\n') {
                ++i;
            }
            continue;
        }
        // Newlines inside the comment are counted, or every later finding would name too low a
        // line. An unclosed comment leaves `i` past the end, which simply ends the outer loop.
        if (s.substr(i, 2) == "/*") {
            i += 2;
            while (i < s.size() && s.substr(i, 2) != "*/") {
                line += s[i] == '\n' ? 1 : 0;
                ++i;
            }
            i += 2;
            continue;
        }
        // Must come before the identifier branch, which would take the `R` as a name. The closing
        // mark is built from the delimiter: for `R"x(a)b)x"` it is `)x"`, so the `)` after `a`
        // does not end the literal. With no closing mark the rest of the text is consumed.
        if (c == 'R' && s.substr(i, 2) == "R\"") { // raw string R"delim( ... )delim"
            const std::size_t open = s.find('(', i);
            const std::string close = ")" + std::string(s.substr(i + 2, open - i - 2)) + "\"";
            const std::size_t end = s.find(close, open);
            for (std::size_t k = i; k < end && k < s.size(); ++k) {
                line += s[k] == '\n' ? 1 : 0;
            }
            tokens.push_back({"\"\"", line});
            i = end == std::string_view::npos ? s.size() : end + close.size();
            continue;
        }
        if (c == '"' || c == '\'') {
            const int at = line;
            ++i;
            while (i < s.size() && s[i] != c) {
                // A backslash takes the next character with it, so an escaped quote does not end
                // the literal.
                i += s[i] == '\\' ? 2 : 1;
            }
            ++i;
            tokens.push_back({std::string(1, c) + c, at});
            continue;
        }
        if (isIdentifierStart(c)) {
            const std::size_t start = i;
            while (i < s.size() && isIdentifierChar(s[i])) {
                ++i;
            }
            // A prefixed literal (u8"..", L'x') stays one token.
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                continue;
            }
            tokens.push_back({std::string(s.substr(start, i - start)), line});
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            const std::size_t start = i;
            // Accepting `'` keeps `1'000` in one piece; otherwise the separator would open a
            // character literal and swallow the code after it. Letters cover `0x1F` and suffixes.
            while (i < s.size() && (isIdentifierChar(s[i]) || s[i] == '.' || s[i] == '\'')) {
                ++i;
            }
            tokens.push_back({std::string(s.substr(start, i - start)), line});
            continue;
        }
        std::string punct(1, c);
        // Pairs are tried before the single character, so that `==` is never seen as `=`, which is
        // an allowed neighbour of a `co_await`.
        for (const char* two : twoChar) {
            if (s.substr(i, 2) == two) {
                punct = two;
                break;
            }
        }
        i += punct.size();
        tokens.push_back({punct, line});
    }
    return tokens;
}

// Keywords pass too; callers that care compare the text themselves.
bool isIdentifier(const std::string& t) {
    return !t.empty() && isIdentifierStart(t[0]);
}

bool isLiteral(const std::string& t) {
    return !t.empty() &&
           (t[0] == '"' || t[0] == '\'' || std::isdigit(static_cast<unsigned char>(t[0])) != 0);
}

// The index just past the bracket that closes the one at `open`, or tokens.size().
std::size_t skipBalanced(const std::vector<Token>& t, std::size_t open) {
    const std::string& o = t[open].text;
    const std::string c = o == "(" ? ")" : o == "[" ? "]" : o == "{" ? "}" : ">";
    int depth = 0;
    for (std::size_t k = open; k < t.size(); ++k) {
        if (t[k].text == o) {
            ++depth;
        } else if (t[k].text == c && --depth == 0) {
            return k + 1;
        } else if (o == "<" && (t[k].text == ";" || t[k].text == "{" || t[k].text == ")")) {
            return t.size(); // not a template argument list
        }
    }
    return t.size();
}

// The index just past the operand of the co_await at `at`: a postfix expression (names,
// member access, calls, subscripts, template arguments, a lambda called at once).
std::size_t skipOperand(const std::vector<Token>& t, std::size_t at) {
    std::size_t k = at + 1;
    while (k < t.size() && (t[k].text == "*" || t[k].text == "&")) {
        ++k;
    }
    bool any = false;
    while (k < t.size()) {
        const std::string& x = t[k].text;
        if (isIdentifier(x) || isLiteral(x)) {
            any = true;
            ++k;
            // A `<` after a name counts as template arguments when the matching `>` is followed by
            // `(`, `::` or `{`. In `ask<int>(w)` the scan jumps to the `(`; in `a < b;` it stays
            // at the `<`, which ends the operand and is then reported as a larger expression.
            if (k < t.size() && t[k].text == "<") {
                const std::size_t end = skipBalanced(t, k);
                if (end < t.size() &&
                    (t[end].text == "(" || t[end].text == "::" || t[end].text == "{")) {
                    k = end;
                }
            }
        } else if (x == "::" || x == "." || x == "->") {
            // A brace belongs to the operand only once something has come before it, as with the
            // body of a lambda after `[&]()`.
            ++k;
        } else if (x == "(" || x == "[" || (x == "{" && any)) {
            any = true;
            k = skipBalanced(t, k);
        } else {
            break;
        }
    }
    return k;
}

// The index of the bracket that is open at `at` within the current statement, or npos.
std::size_t enclosingParen(const std::vector<Token>& t, std::size_t at) {
    int depth = 0;
    for (std::size_t k = at; k-- > 0;) {
        const std::string& x = t[k].text;
        if (x == ")" || x == "]") {
            ++depth;
        } else if (x == "(" || x == "[") {
            if (depth == 0) {
                return k;
            }
            --depth;
        } else if (depth == 0 && (x == "{" || x == "}")) {
            return std::string::npos; // a `;` may stand inside a for head: go on past it
        }
    }
    return std::string::npos;
}

// Whether the `:` at `colon` ends a case label, `default:` or a goto label (not the
// second half of a ?: expression).
bool endsLabel(const std::vector<Token>& t, std::size_t colon) {
    std::size_t start = colon;
    while (start > 0 && t[start - 1].text != ";" && t[start - 1].text != "{" &&
           t[start - 1].text != "}") {
        --start;
        if (t[start].text == "?") {
            return false;
        }
    }
    return t[start].text == "case" || t[start].text == "default" ||
           (colon == start + 1 && isIdentifier(t[start].text));
}

bool isConditionKeyword(const std::string& x) {
    return x == "if" || x == "while" || x == "for" || x == "switch";
}

} // namespace

std::vector<ShapeFinding> findUnsafeCoAwaits(std::string_view source) {
    const std::vector<Token> t = tokenize(source);
    std::vector<ShapeFinding> findings;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].text != "co_await") {
            continue;
        }
        // At either end of the text a `;` stands in for the missing neighbour, so a bare `co_await
        // x` counts as a whole statement.
        const std::string prev = i > 0 ? t[i - 1].text : ";";
        const std::size_t paren = enclosingParen(t, i);
        const bool inCondition =
            paren != std::string::npos && paren > 0 && isConditionKeyword(t[paren - 1].text);
        const std::size_t end = skipOperand(t, i);
        const std::string next = end < t.size() ? t[end].text : ";";

        std::string reason;
        std::size_t k = i + 1;
        // Looks for a possibly qualified name followed directly by `{`, as in
        // `detail::Ready{this}`. This is tested first because such an awaiter is reported even
        // where its position would be allowed.
        while (k < t.size() && (isIdentifier(t[k].text) || t[k].text == "::")) {
            ++k;
        }
        if (k > i + 1 && k < t.size() && t[k].text == "{") {
            reason = "an awaiter built in place with braces (GCC 12 destroys it twice): "
                     "give it a name first";
        } else if (paren != std::string::npos) {
            // Within brackets only a declaration in a condition may await:
            // `while (auto event = co_await x)`.
            const bool declaration = inCondition && prev == "=" && i >= paren + 4 &&
                                     isIdentifier(t[i - 2].text) && t[i - 3].text != "(" &&
                                     next == ")";
            if (!declaration) {
                reason = inCondition ? "co_await in the condition of '" + t[paren - 1].text + "'"
                                     : "co_await inside a larger expression (after '" + prev + "')";
            }
        } else if (prev == "=" || prev == ";" || prev == "{" || prev == "}" || prev == ")" ||
                   prev == "else" || prev == "do" || prev == "co_return" ||
                   (prev == ":" && endsLabel(t, i - 1))) {
            if (next != ";") {
                reason =
                    "the awaited result is used in a larger expression (before '" + next + "')";
            }
        } else {
            reason = "co_await inside a larger expression (after '" + prev + "')";
        }
        if (!reason.empty()) {
            // The line is that of the `co_await` itself, not of the statement's start. There is at
            // most one finding per `co_await`, in source order.
            findings.push_back({t[i].line, reason});
        }
    }
    return findings;
}

} // namespace vocalert::source_rules
