/*
 * Turns markup into coloured spans in two stages. Tokenise cuts the string into text and tags and
 * pairs openings with closings; Parse then walks the tokens with a stack of colours. Tokens keep
 * their raw text, so a tag that finds no partner can be put back just as it was written. Plain is
 * Parse with the colours dropped, so both agree on what counts as markup.
 */
#include "engine/ui/RichText.h"

#include <cctype>

namespace eng {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for most negative values, and a byte of
    // non-ASCII text can be negative as a plain char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct Token {
    enum Kind { Text, Open, Close } kind = Text;
    std::string raw;   // as written
    std::string name;  // tags: lower-case name
    std::optional<Color> color;
    bool matched = false;
};

// Reads one tag starting at s[i] == '<'; false when it is not one we honour.
bool ReadTag(std::string_view s, size_t i, Token& t, size_t& end) {
    const size_t close = s.find('>', i + 1);
    if (close == std::string_view::npos) return false;
    const size_t nextOpen = s.find('<', i + 1);
    // Another '<' before the '>' makes this one a literal character, so a lone less-than sign does
    // not swallow a real tag further on.
    if (nextOpen != std::string_view::npos && nextOpen < close) return false;
    std::string_view body = s.substr(i + 1, close - i - 1);
    t.raw = std::string(s.substr(i, close - i + 1));
    end = close + 1;
    if (!body.empty() && body[0] == '/') {
        t.kind = Token::Close;
        t.name = Lower(body.substr(1));
        return t.name == "color" || t.name == "b" || t.name == "i" || t.name == "size";
    }
    t.kind = Token::Open;
    std::string_view value;
    const size_t eq = body.find('=');
    if (eq != std::string_view::npos) {
        value = body.substr(eq + 1);
        body = body.substr(0, eq);
        // Quotes come off just when both ends carry the same one; a value with a single stray
        // quote keeps it and then fails as a size or colour.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
    }
    t.name = Lower(body);
    if (t.name == "b" || t.name == "i") return eq == std::string_view::npos;
    if (t.name == "size") {
        if (value.empty()) return false;
        for (char c : value)
            if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return false;
        return true;
    }
    if (t.name == "color") {
        t.color = RichText::ParseColor(value);
        return t.color.has_value();
    }
    return false;
}

std::vector<Token> Tokenise(std::string_view s) {
    std::vector<Token> out;
    std::string text;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Token t;
            size_t end = 0;
            if (ReadTag(s, i, t, end)) {
                if (!text.empty()) out.push_back({Token::Text, std::move(text), {}, {}, false});
                // A moved-from string has an unspecified value, so it is cleared before the next
                // run of text is collected.
                text.clear();
                out.push_back(std::move(t));
                i = end;
                continue;
            }
        }
        text += s[i++];
    }
    if (!text.empty()) out.push_back({Token::Text, std::move(text), {}, {}, false});
    // Pair the tags; a closing tag closes the nearest open one of its name, leaving the ones it
    // skips unclosed. Unpaired tags stay text.
    std::vector<size_t> open;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i].kind == Token::Open) {
            open.push_back(i);
        } else if (out[i].kind == Token::Close) {
            // Take colour opened, b opened, colour closed, b closed. The colour close skips the
            // open b and drops it from the list, so the later b close finds no partner and both b
            // tags appear as text.
            for (size_t k = open.size(); k-- > 0;) {
                if (out[open[k]].name != out[i].name) continue;
                out[open[k]].matched = out[i].matched = true;
                open.resize(k);
                break;
            }
        }
    }
    return out;
}

}  // namespace

std::optional<Color> RichText::ParseColor(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        const std::string_view h = v.substr(1);
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return std::nullopt;
        for (char c : h)
            if (HexDigit(c) < 0) return std::nullopt;
        float ch[4] = {1, 1, 1, 1};
        if (h.size() <= 4) {
            // Multiplying by 17 repeats the hex digit: 8 becomes 136, which is 0x88. Without an
            // alpha digit that channel keeps its 1.
            for (size_t k = 0; k < h.size(); ++k) ch[k] = HexDigit(h[k]) * 17 / 255.0f;
        } else {
            for (size_t k = 0; k < h.size() / 2; ++k)
                ch[k] = (HexDigit(h[2 * k]) * 16 + HexDigit(h[2 * k + 1])) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static const Named kNames[] = {
        {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
        {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
        {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
        {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
        {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
        {"teal", 0x008080},    {"white", 0xffffff},    {"yellow", 0xffff00},
    };
    // An empty value matches no name, so a colour tag without one is rejected by ReadTag and stays
    // text.
    const std::string l = Lower(v);
    for (const auto& n : kNames)
        if (l == n.name)
            return Color{((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f,
                         (n.rgb & 0xff) / 255.0f, 1};
    return std::nullopt;
}

std::vector<RichText::Span> RichText::Parse(std::string_view markup) {
    std::vector<Span> out;
    std::vector<Color> colors;
    // Joins neighbouring pieces of the same colour, so an honoured tag that changes nothing, such
    // as b, does not split a span.
    auto append = [&](const std::string& text) {
        const std::optional<Color> c = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
        if (!out.empty() && out.back().color == c)
            out.back().text += text;
        else
            out.push_back({text, c});
    };
    for (const Token& t : Tokenise(markup)) {
        if (t.kind == Token::Text || !t.matched) {
            append(t.raw);
        } else if (t.name == "color") {
            // ReadTag accepts an opening colour tag only with a parsed colour, so t.color holds a
            // value here. Unmatched tags were turned into text above, so pushes and pops balance.
            if (t.kind == Token::Open)
                colors.push_back(*t.color);
            else if (!colors.empty())
                colors.pop_back();
        }
    }
    return out;
}

std::string RichText::Plain(std::string_view markup) {
    std::string out;
    for (const Span& s : Parse(markup)) out += s.text;
    return out;
}

}  // namespace eng
