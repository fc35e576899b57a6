/*
 * Parses UTF-8 JSON text either into a JsonNode tree that records where each value ends, or
 * straight into a Json document, and converts between the two forms. Parser walks the text once
 * with a single forward position, tracking the line and the UTF-8 continuation bytes seen on it so
 * fault messages give character columns. parse_value dispatches on the first character and
 * recurses into arrays and objects up to kMaxJsonDepth; strings refuse raw control characters and
 * invalid UTF-8, and whole numbers keep an integer kind when they fit 64 bits. JsonNode keeps its
 * text, items and members in a separately allocated Contents that is created on first write.
 */
#include "core/base/json_reader.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "core/base/text.hpp"

namespace tunewright {
namespace {

// Each Parser reads one text once: pos_ only moves forward, and the first fault ends the parse.
class Parser {
public:
    // The text is viewed, not copied, so it must outlive the parse.
    explicit Parser(std::string_view text) : text_(text) {}

    // Builds either a JsonNode tree (with the places typed readers need) or a document
    // directly, which costs a fraction of the memory when no place is needed.
    template <class Value>
    Result<Value> parse_document() {
        skip_whitespace();
        Value root;
        // The root is parsed at depth 0, so it may itself be an array or object.
        if (auto ok = parse_value(root, 0); !ok) {
            return fail(ok.error());
        }
        skip_whitespace();
        // Only white space may follow the root value: "1 2" fails at the 2.
        if (pos_ < text_.size()) {
            return error_here("trailing characters");
        }
        return root;
    }

private:
    std::string_view text_;
    // Byte offset of the next unread character.
    std::size_t pos_ = 0;
    // 1-based; only newlines between tokens advance it, since a raw newline inside a string is
    // refused as a control character.
    std::size_t line_ = 1;
    // Byte offset of the first character of the current line.
    std::size_t line_start_ = 0;
    // UTF-8 continuation bytes met on the current line, so columns count characters.
    std::size_t continuation_bytes_ = 0;

    bool at_end() const { return pos_ >= text_.size(); }
    // No bounds check: every caller tests at_end first.
    char peek() const { return text_[pos_]; }

    // Input files are capped far below 4 G characters, so both fit.
    TextPosition position_of(std::size_t offset) const {
        // The column is 1-based and counts characters, not bytes: offset 5 on a line starting at
        // offset 0, after one two-byte character, gives 5 - 0 - 1 + 1 = 5.
        return {static_cast<std::uint32_t>(line_),
                static_cast<std::uint32_t>(offset - line_start_ - continuation_bytes_ + 1)};
    }
    // The place of the character just consumed.
    TextPosition last_position() const {
        // Nothing consumed yet on this line means the current offset is used, giving column 1
        // instead of stepping back onto the previous line; after a multi-byte character, pos_ - 1
        // is its last byte, whose continuation bytes are already counted, so the column is still
        // that character's.
        return position_of(pos_ == line_start_ ? pos_ : pos_ - 1);
    }

    tl::unexpected<std::string> error_at(const std::string& message, TextPosition where) const {
        return fail(message + position_suffix(where));
    }
    // Faults are reported at the offending character; at the end of the text, at the last one.
    tl::unexpected<std::string> error_here(const std::string& message) const {
        if (at_end()) {
            return error_at(message, last_position());
        }
        return error_at(message, position_of(pos_));
    }

    // Only space, tab, CR and LF are skipped, as JSON allows; each LF starts a new line and resets
    // the column count.
    void skip_whitespace() {
        while (!at_end()) {
            const char c = peek();
            if (c == '\n') {
                ++pos_;
                ++line_;
                line_start_ = pos_;
                continuation_bytes_ = 0;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    // Matches the word byte for byte at the current position: "nul" at the end of the text fails
    // with EOF, "nulx" with "expected value" at the x; what follows a whole word is left to the
    // caller.
    Result<void> expect_literal(std::string_view word) {
        for (const char c : word) {
            if (at_end()) {
                return error_here("EOF while parsing a value");
            }
            if (peek() != c) {
                return error_here("expected value");
            }
            ++pos_;
        }
        return {};
    }

    // These overload pairs let the one parse_value template fill either a JsonNode or a Json.
    static void set_boolean(JsonNode& node, bool value) {
        node.kind = JsonNode::Kind::Boolean;
        node.boolean = value;
    }
    static void set_boolean(Json& value, bool boolean) { value = boolean; }
    static void set_string(JsonNode& node, std::string text) {
        node.kind = JsonNode::Kind::String;
        node.text() = std::move(text);
    }
    static void set_string(Json& value, std::string text) { value = std::move(text); }

    template <class Value>
    Result<void> parse_value(Value& node, std::size_t depth) {
        if (at_end()) {
            return error_here("EOF while parsing a value");
        }
        switch (peek()) {
            case 'n':
                // The value is set before the literal is checked; a failed check ends the whole
                // parse, so the early value is never returned.
                node = Value();  // null either way
                if (auto ok = expect_literal("null"); !ok) return ok;
                break;
            case 't':
                set_boolean(node, true);
                if (auto ok = expect_literal("true"); !ok) return ok;
                break;
            case 'f':
                set_boolean(node, false);
                if (auto ok = expect_literal("false"); !ok) return ok;
                break;
            case '"': {
                auto text = parse_string();
                if (!text) return fail(text.error());
                set_string(node, std::move(*text));
                break;
            }
            case '[':
                // depth counts the containers already open around this value, so at most
                // kMaxJsonDepth can nest and the recursion stays bounded.
                if (depth >= kMaxJsonDepth) return error_here("recursion limit exceeded");
                if (auto ok = parse_array(node, depth); !ok) return ok;
                break;
            case '{':
                if (depth >= kMaxJsonDepth) return error_here("recursion limit exceeded");
                if (auto ok = parse_object(node, depth); !ok) return ok;
                break;
            default:
                // Only '-' or a digit can start a number; "+1" and ".5" fail here.
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) {
                    if (auto ok = parse_number(node); !ok) return ok;
                    break;
                }
                return error_here("expected value");
        }
        if constexpr (std::is_same_v<Value, JsonNode>) {
            // The place of the value's last character, such as its closing quote or bracket.
            node.end = last_position();
        }
        return {};
    }

    // Adds an empty item and returns it so the value is parsed in place, with no copy of the
    // subtree.
    static JsonNode& append_item(JsonNode& node) { return node.items().emplace_back(); }
    static Json& append_item(Json& array) {
        array.push_back(nullptr);
        return array.back();
    }
    template <class Value>
    static void finish_array(Value& node) {
        // Returns the spare capacity that vector growth left behind, which adds up over a large
        // tree.
        if constexpr (std::is_same_v<Value, JsonNode>) {
            node.items().shrink_to_fit();
        } else {
            node.template get_ref<Json::array_t&>().shrink_to_fit();
        }
    }

    template <class Value>
    Result<void> parse_array(Value& node, std::size_t depth) {
        if constexpr (std::is_same_v<Value, JsonNode>) {
            node.kind = JsonNode::Kind::Array;
        } else {
            node = Json::array();
        }
        // Steps past the '['.
        ++pos_;  // '['
        skip_whitespace();
        // An empty array returns here, before any item is added, so an empty JsonNode array never
        // allocates Contents.
        if (!at_end() && peek() == ']') {
            ++pos_;
            return {};
        }
        for (;;) {
            skip_whitespace();
            // A ']' at this point follows a comma, so "[1,]" is refused.
            if (!at_end() && peek() == ']') {
                return error_here("trailing comma");
            }
            if (auto ok = parse_value(append_item(node), depth + 1); !ok) return ok;
            skip_whitespace();
            if (at_end()) return error_here("EOF while parsing a list");
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                finish_array(node);
                return {};
            }
            // For example "[1 2]" fails at the 2.
            return error_here("expected `,` or `]`");
        }
    }

    template <class Value>
    Result<void> parse_object(Value& node, std::size_t depth) {
        if constexpr (std::is_same_v<Value, JsonNode>) {
            node.kind = JsonNode::Kind::Object;
        } else {
            node = Json::object();
        }
        // Steps past the '{'.
        ++pos_;  // '{'
        skip_whitespace();
        if (!at_end() && peek() == '}') {
            ++pos_;
            return {};
        }
        for (;;) {
            skip_whitespace();
            if (at_end()) return error_here("EOF while parsing an object");
            // A '}' at this point follows a comma: {"a":1,} is refused.
            if (peek() == '}') return error_here("trailing comma");
            if (peek() != '"') return error_here("key must be a string");
            auto key = parse_string();
            if (!key) return fail(key.error());
            // Taken right after parse_string has stepped past the closing quote, so it is the
            // place of that quote.
            const TextPosition key_end = last_position();
            skip_whitespace();
            if (at_end()) return error_here("EOF while parsing an object");
            if (peek() != ':') return error_here("expected `:`");
            ++pos_;
            skip_whitespace();
            if constexpr (std::is_same_v<Value, JsonNode>) {
                // The node keeps every member in file order, repeats of a key included.
                JsonMember& member = node.members().emplace_back();
                member.key = std::move(*key);
                member.key_end = key_end;
                if (auto ok = parse_value(member.value, depth + 1); !ok) return ok;
            } else {
                // A key given twice keeps its later value.
                Json value;
                if (auto ok = parse_value(value, depth + 1); !ok) return ok;
                // operator[] overwrites, and Json sorts its keys, so the file's member order is
                // lost in this form.
                node[std::move(*key)] = std::move(value);
            }
            skip_whitespace();
            if (at_end()) return error_here("EOF while parsing an object");
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == '}') {
                ++pos_;
                return {};
            }
            return error_here("expected `,` or `}`");
        }
    }

    // Reads exactly four hex digits of either case into a value from 0 to 0xFFFF; any other
    // character fails at that character.
    Result<unsigned> parse_hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i) {
            if (at_end()) return error_here("EOF while parsing a string");
            const char c = peek();
            unsigned digit;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return error_here("invalid escape");
            }
            value = value * 16 + digit;
            ++pos_;
        }
        return value;
    }

    // Encodes a code point in one to four bytes; for example U+00E9 gives 0xC3 0xA9.
    static void append_utf8(std::string& out, unsigned cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Consumes one UTF-8 character starting at a byte of 0x80 or more; false when invalid.
    bool take_utf8(std::string& out) {
        // A length of 0 marks an invalid sequence.
        const std::size_t length = utf8_sequence_length(text_, pos_);
        if (length == 0) {
            return false;
        }
        out.append(text_.substr(pos_, length));
        pos_ += length;
        // Each continuation byte is subtracted when columns are computed, so a three-byte
        // character advances the column by one.
        continuation_bytes_ += length - 1;
        return true;
    }

    // Called with pos_ on the opening quote; returns the decoded text with pos_ just past the
    // closing quote.
    Result<std::string> parse_string() {
        ++pos_;  // opening quote
        std::string out;
        for (;;) {
            if (at_end()) return error_here("EOF while parsing a string");
            const char c = peek();
            if (c == '"') {
                ++pos_;
                return out;
            }
            // Raw bytes below 0x20, tab and newline among them, must be written as escapes.
            if (static_cast<unsigned char>(c) < 0x20) {
                return error_here(
                    "control character (\\u0000-\\u001F) found while parsing a string");
            }
            // Non-ASCII bytes are copied through as they are, after their sequence is checked.
            if (static_cast<unsigned char>(c) >= 0x80) {
                if (!take_utf8(out)) return error_here("invalid UTF-8 in string");
                continue;
            }
            ++pos_;
            // Any other ASCII character is taken as it stands.
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_end()) return error_here("EOF while parsing a string");
            const char e = peek();
            // pos_ now stands past the escape letter.
            ++pos_;
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    auto first = parse_hex4();
                    if (!first) return fail(first.error());
                    unsigned cp = *first;
                    // A trailing surrogate can only follow a leading one.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return error_at("lone trailing surrogate in hex escape", last_position());
                    }
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' ||
                            text_[pos_ + 1] != 'u') {
                            return error_at("unexpected end of hex escape", last_position());
                        }
                        pos_ += 2;
                        auto second = parse_hex4();
                        if (!second) return fail(second.error());
                        if (*second < 0xDC00 || *second > 0xDFFF) {
                            return error_at("invalid unicode code point", last_position());
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*second - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default:
                    // Steps back so the fault points at the escape letter rather than past it.
                    pos_ -= 1;
                    return error_here("invalid escape");
            }
        }
    }

    static void set_unsigned(JsonNode& node, std::uint64_t value) {
        node.kind = JsonNode::Kind::Unsigned;
        node.unsigned_ = value;
    }
    static void set_unsigned(Json& json, std::uint64_t value) { json = value; }
    static void set_negative(JsonNode& node, std::int64_t value) {
        node.kind = JsonNode::Kind::Integer;
        node.integer = value;
    }
    static void set_negative(Json& json, std::int64_t value) { json = value; }
    static void set_float(JsonNode& node, double value) {
        node.kind = JsonNode::Kind::Float;
        node.number = value;
    }
    static void set_float(Json& json, double value) { json = value; }

    template <class Value>
    Result<void> parse_number(Value& node) {
        // Remembered so the whole literal, sign included, is converted at the end.
        const std::size_t start = pos_;
        bool negative = false;
        if (peek() == '-') {
            negative = true;
            ++pos_;
        }
        const auto digit_here = [&] { return !at_end() && peek() >= '0' && peek() <= '9'; };
        if (!digit_here()) return error_here("invalid number");
        // A leading zero may not be followed by digits: "01" fails, while "0" and "0.5" pass.
        if (peek() == '0') {
            ++pos_;
            if (digit_here()) return error_here("invalid number");
        } else {
            while (digit_here()) ++pos_;
        }
        bool is_float = false;
        if (!at_end() && peek() == '.') {
            is_float = true;
            ++pos_;
            // "1." fails: a fraction needs at least one digit.
            if (!digit_here()) return error_here("invalid number");
            while (digit_here()) ++pos_;
        }
        if (!at_end() && (peek() == 'e' || peek() == 'E')) {
            is_float = true;
            ++pos_;
            if (!at_end() && (peek() == '+' || peek() == '-')) ++pos_;
            // "1e" and "1e+" fail: an exponent needs at least one digit.
            if (!digit_here()) return error_here("invalid number");
            while (digit_here()) ++pos_;
        }
        // The literal is now known to match JSON number syntax, so the conversions below only
        // decide range and kind.
        const std::string_view literal = text_.substr(start, pos_ - start);
        if (!is_float) {
            // Whole numbers keep the integer kind when they fit 64 bits; larger ones become floats.
            if (negative) {
                // from_chars for integers accepts the leading '-', so the whole literal is
                // converted; a value below the int64_t range fails and falls through to the float
                // read.
                std::int64_t value = 0;
                const auto [end, ec] =
                    std::from_chars(literal.data(), literal.data() + literal.size(), value);
                if (ec == std::errc() && end == literal.data() + literal.size()) {
                    // -0 gets unsigned 0, the same storage as 0.
                    if (value == 0) {
                        set_unsigned(node, 0);
                    } else {
                        set_negative(node, value);
                    }
                    return {};
                }
            } else {
                // A value above the uint64_t range, such as 18446744073709551616, fails here and
                // falls through to the float read.
                std::uint64_t value = 0;
                const auto [end, ec] =
                    std::from_chars(literal.data(), literal.data() + literal.size(), value);
                if (ec == std::errc() && end == literal.data() + literal.size()) {
                    set_unsigned(node, value);
                    return {};
                }
            }
        }
        double value = 0.0;
        const auto [end, ec] =
            std::from_chars(literal.data(), literal.data() + literal.size(), value);
        // from_chars reports overflow and underflow alike; a literal whose exponent is negative is
        // taken as underflow, so 1e-400 reads as 0.0 and -1e-400 as -0.0, while 1e400 fails.
        if (ec == std::errc::result_out_of_range) {
            // Underflow reads as zero; only overflow is a fault.
            bool big = false;
            const std::size_t e = literal.find_first_of("eE");
            // The syntax check above guarantees a character after the 'e', so e + 1 is in range.
            if (e == std::string_view::npos || literal[e + 1] != '-')
                big = true;
            if (big) return error_at("number out of range", last_position());
            set_float(node, negative ? -0.0 : 0.0);
            return {};
        }
        // Any other conversion error, a partial read, or a result that is not finite fails as out
        // of range.
        if (ec != std::errc() || end != literal.data() + literal.size() || !std::isfinite(value)) {
            return error_at("number out of range", last_position());
        }
        set_float(node, value);
        return {};
    }
};

}  // namespace

// Contents is copied deeply, and only the numeric field that kind marks as in use is copied: Float
// copies number, Integer copies integer, and every other kind copies unsigned_.
JsonNode::JsonNode(const JsonNode& other)
    : end(other.end),
      kind(other.kind),
      boolean(other.boolean),
      contents_(other.contents_ ? std::make_unique<Contents>(*other.contents_) : nullptr) {
    if (kind == Kind::Float) {
        number = other.number;
    } else if (kind == Kind::Integer) {
        integer = other.integer;
    } else {
        unsigned_ = other.unsigned_;
    }
}

JsonNode& JsonNode::operator=(const JsonNode& other) {
    if (this != &other) {
        *this = JsonNode(other);
    }
    return *this;
}

JsonNode::~JsonNode() = default;

// Allocates Contents on the first write, so scalar nodes carry no text or child storage.
JsonNode::Contents& JsonNode::contents() {
    if (!contents_) {
        contents_ = std::make_unique<Contents>();
    }
    return *contents_;
}

const std::string& JsonNode::text() const {
    // Reading never allocates: a node without Contents answers with shared empty values.
    static const std::string none;
    return contents_ ? contents_->text : none;
}
const std::vector<JsonNode>& JsonNode::items() const {
    static const std::vector<JsonNode> none;
    return contents_ ? contents_->items : none;
}
const std::vector<JsonMember>& JsonNode::members() const {
    static const std::vector<JsonMember> none;
    return contents_ ? contents_->members : none;
}
// The non-const accessors allocate Contents when it is missing.
std::string& JsonNode::text() { return contents().text; }
std::vector<JsonNode>& JsonNode::items() { return contents().items; }
std::vector<JsonMember>& JsonNode::members() { return contents().members; }

// The node has no positions; object members come in Json's key order, and each signed integer of 0
// or more becomes Unsigned, matching what the parser makes.
JsonNode to_node(const Json& value) {
    JsonNode node;
    switch (value.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
        // The parser never makes discarded or binary values; they read as Null.
        case Json::value_t::binary:
            node.kind = JsonNode::Kind::Null;
            break;
        case Json::value_t::boolean:
            node.kind = JsonNode::Kind::Boolean;
            node.boolean = value.get<bool>();
            break;
        case Json::value_t::number_integer: {
            const auto v = value.get<std::int64_t>();
            if (v < 0) {
                node.kind = JsonNode::Kind::Integer;
                node.integer = v;
            } else {
                node.kind = JsonNode::Kind::Unsigned;
                node.unsigned_ = static_cast<std::uint64_t>(v);
            }
            break;
        }
        case Json::value_t::number_unsigned:
            node.kind = JsonNode::Kind::Unsigned;
            node.unsigned_ = value.get<std::uint64_t>();
            break;
        case Json::value_t::number_float:
            node.kind = JsonNode::Kind::Float;
            node.number = value.get<double>();
            break;
        case Json::value_t::string:
            node.kind = JsonNode::Kind::String;
            node.text() = value.get<std::string>();
            break;
        case Json::value_t::array:
            node.kind = JsonNode::Kind::Array;
            for (const Json& item : value) {
                node.items().push_back(to_node(item));
            }
            break;
        case Json::value_t::object:
            node.kind = JsonNode::Kind::Object;
            for (auto it = value.begin(); it != value.end(); ++it) {
                // key_end stays empty, as the document holds no places.
                node.members().push_back(JsonMember{it.key(), {}, to_node(it.value())});
            }
            break;
    }
    return node;
}

Json to_json(const JsonNode& node) {
    switch (node.kind) {
        case JsonNode::Kind::Null:
            return nullptr;
        case JsonNode::Kind::Boolean:
            return node.boolean;
        case JsonNode::Kind::Integer:
            return node.integer;
        case JsonNode::Kind::Unsigned:
            return node.unsigned_;
        case JsonNode::Kind::Float:
            return node.number;
        case JsonNode::Kind::String:
            return node.text();
        case JsonNode::Kind::Array: {
            Json array = Json::array();
            for (const JsonNode& item : node.items()) {
                array.push_back(to_json(item));
            }
            return array;
        }
        case JsonNode::Kind::Object: {
            Json object = Json::object();
            for (const JsonMember& member : node.members()) {
                // operator[] keeps the last of a repeated key, and the result is in key order
                // whatever the node's member order.
                object[member.key] = to_json(member.value);
            }
            return object;
        }
    }
    // Reached only for a kind value outside the enumeration.
    return nullptr;
}

Result<JsonNode> parse_json_node(std::string_view text) {
    // A fresh Parser for each call: its line and position state starts over.
    return Parser(text).parse_document<JsonNode>();
}

Result<Json> parse_json(std::string_view text) {
    return Parser(text).parse_document<Json>();
}

namespace {

// A node as to_node would have made it from the document the same text gives: no positions,
// each object's keys in byte order, the later of a repeated key kept.
void make_argument_form(JsonNode& node) {
    // Positions are cleared at every level, so two parses of equal text give equal trees.
    node.end = {};
    if (node.kind == JsonNode::Kind::Array) {
        for (JsonNode& item : node.items()) {
            make_argument_form(item);
        }
        return;
    }
    if (node.kind != JsonNode::Kind::Object) {
        return;
    }
    std::vector<JsonMember>& members = node.members();
    // stable_sort keeps repeats of a key in file order, so the last of each run is the later
    // value.
    std::stable_sort(members.begin(), members.end(),
                     [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
    std::vector<JsonMember> kept;
    kept.reserve(members.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Skips each member whose next member has the same key: for a:1, b:2, b:3 only a:1 and b:3
        // remain.
        if (i + 1 < members.size() && members[i + 1].key == members[i].key) {
            continue;
        }
        JsonMember& member = kept.emplace_back(std::move(members[i]));
        member.key_end = {};
        make_argument_form(member.value);
    }
    members = std::move(kept);
}

}  // namespace

// On success the tree has the shape to_node(parse_json(text)) would give; a failure passes the
// parser's message through unchanged.
Result<JsonNode> parse_json_arguments(std::string_view text) {
    auto node = parse_json_node(text);
    if (node) {
        make_argument_form(*node);
    }
    return node;
}

}  // namespace tunewright
