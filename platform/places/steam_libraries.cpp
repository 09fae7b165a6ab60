/*
 * Collects library folders from Steam's nested key-value text in one forward pass. The tokenizer
 * yields quoted strings and braces; the parser pairs strings into key and value while counting
 * open blocks. Both stop at the first thing they cannot read, and the paths gathered until then
 * are still returned.
 */
#include "platform/places/steam_libraries.h"

#include <optional>

namespace toravell {

namespace {

struct Token {
    enum Kind { Text, Open, Close } kind;
    std::string text;
};

class Tokens {
public:
    explicit Tokens(std::string_view vdf) : rest_(vdf) {}

    std::optional<Token> next() {
        for (;;) {
            while (!rest_.empty() && isSpace(rest_.front())) rest_.remove_prefix(1);
            if (rest_.substr(0, 2) != "//") break;
            const std::size_t end = rest_.find('\n');
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
        }
        if (rest_.empty()) return std::nullopt;
        const char c = rest_.front();
        rest_.remove_prefix(1);
        if (c == '{') return Token{Token::Open, {}};
        if (c == '}') return Token{Token::Close, {}};
        if (c != '"') return std::nullopt;
        std::string text;
        while (!rest_.empty()) {
            char t = rest_.front();
            rest_.remove_prefix(1);
            if (t == '"') return Token{Token::Text, std::move(text)};
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the text and a doubled backslash gives one.
            if (t == '\\' && !rest_.empty()) {
                t = rest_.front();
                rest_.remove_prefix(1);
            }
            text += t;
        }
        return std::nullopt;  // no closing quote
    }

private:
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
    std::string_view rest_;
};

bool isNumber(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::vector<std::string> steamLibraryPaths(std::string_view vdf) {
    std::vector<std::string> paths;
    Tokens tokens(vdf);
    int depth = 0;
    std::optional<std::string> key;
    while (std::optional<Token> t = tokens.next()) {
        if (t->kind == Token::Open) {
            if (!key) break;  // a block needs a key before it
            key.reset();
            ++depth;
        } else if (t->kind == Token::Close) {
            // A key still waiting for its value, or a brace that closes nothing, ends the reading.
            if (key || depth == 0) break;
            --depth;
        } else if (!key) {
            key = std::move(t->text);
        } else {
            // At depth 1, "1" "/mnt/games" adds /mnt/games; in "1" { "path" "/mnt/games" } the
            // brace uses up the key "1" and "path" matches at depth 2.
            if (*key == "path" || (depth == 1 && isNumber(*key))) paths.push_back(t->text);
            key.reset();
        }
    }
    return paths;
}

}  // namespace toravell
