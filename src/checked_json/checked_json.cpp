#include "checked_json/checked_json.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace checked_json {

namespace {

// A key as a JSON pointer writes it: "~" as "~0", "/" as "~1".
std::string escaped(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

// A UTF-8 text's first bytes, at most `most`, not cutting a character.
std::string_view head(std::string_view text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}

constexpr std::size_t kShownBytes = 60;  // of a long name or pointer token in a message

// The pointer with each long token cut to its head and "...".
std::string shortPointer(std::string_view pointer) {
    std::string out;
    for (std::size_t at = 1; at <= pointer.size();) {  // pointer starts with '/'
        const std::size_t end = std::min(pointer.find('/', at), pointer.size());
        const std::string_view token = pointer.substr(at, end - at);
        out += "/";
        out += head(token, kShownBytes);
        if (token.size() > kShownBytes) out += "...";
        at = end + 1;
    }
    return out;
}

// The JSON library's own reader of a document, which also refuses a key given twice in one
// object: the library keeps the last one silently. It keeps the path to the value being read,
// one frame per open object or list, so nothing recurses. (A SAX reader: the library's parse
// callback costs several times the parse.)
class DocumentReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;
    using Text = nlohmann::json::string_t;

public:
    DocumentReader(nlohmann::json& root, const std::string& file) : Base(root, true), file_(file) {}

    bool null() {
        countValue();
        return Base::null();
    }
    bool boolean(bool v) {
        countValue();
        return Base::boolean(v);
    }
    bool number_integer(nlohmann::json::number_integer_t v) {
        countValue();
        return Base::number_integer(v);
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t v) {
        countValue();
        return Base::number_unsigned(v);
    }
    bool number_float(nlohmann::json::number_float_t v, const Text& s) {
        countValue();
        return Base::number_float(v, s);
    }
    bool string(Text& v) {
        countValue();
        return Base::string(v);
    }
    bool binary(nlohmann::json::binary_t& v) {
        countValue();
        return Base::binary(v);
    }
    bool start_object(std::size_t n) {
        open(true);
        return Base::start_object(n);
    }
    bool start_array(std::size_t n) {
        open(false);
        return Base::start_array(n);
    }
    bool end_object() {
        open_.pop_back();
        return Base::end_object();
    }
    bool end_array() {
        open_.pop_back();
        return Base::end_array();
    }
    bool key(Text& k) {
        addKey(k);
        return Base::key(k);
    }

private:
    struct Open {
        bool isObject;
        std::string token;  // its key or index in its parent, escaped
        std::unordered_set<std::string> keys;
        std::string lastKey;
        std::size_t nextIndex;
    };

    // A value other than an object or a list starts in the innermost open one.
    void countValue() {
        if (!open_.empty() && !open_.back().isObject) ++open_.back().nextIndex;
    }

    // An object or a list starts in the innermost open one; returns its token there.
    std::string tokenOfNext() {
        if (open_.empty()) return "";
        Open& parent = open_.back();
        return parent.isObject ? escaped(parent.lastKey) : std::to_string(parent.nextIndex++);
    }

    void open(bool isObject) { open_.push_back({isObject, tokenOfNext(), {}, {}, 0}); }

    void addKey(const std::string& key) {
        Open& object = open_.back();
        if (!object.keys.insert(key).second) {
            std::string pointer;
            for (std::size_t i = 1; i < open_.size(); ++i) pointer += "/" + open_[i].token;
            throw FileError(fmt::format("{}: {}: the key {} is given twice", file_,
                                        pointer.empty() ? "/" : shortPointer(pointer), quotedName(key)));
        }
        object.lastKey = key;
    }

    const std::string& file_;
    std::vector<Open> open_;
};

}  // namespace

std::string quotedName(std::string_view name) {
    if (name.size() <= kShownBytes) return fmt::format("\"{}\"", name);
    return fmt::format("\"{}...\" ({} bytes)", head(name, kShownBytes), name.size());
}

// With C's stdio rather than a stream: the web program then carries no iostreams.
std::string readFile(const std::filesystem::path& file, std::size_t maxBytes) {
    std::error_code ignored;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!in || std::filesystem::is_directory(file, ignored)) throw FileError(file.string() + ": cannot be read");
    std::string text;
    char chunk[1 << 16];
    // In chunks up to one byte past the limit: the size of a pipe is not known in advance.
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, in.get())) > 0;) {
        text.append(chunk, got);
        if (text.size() > maxBytes)
            throw FileError(fmt::format("{}: larger than the limit of {} bytes", file.string(), maxBytes));
    }
    if (std::ferror(in.get()) != 0) throw FileError(file.string() + ": cannot be read");
    return text;
}

Document::Document(std::string_view text, std::string fileName) : file_(std::move(fileName)) {
    try {
        DocumentReader reader(root_, file_);
        nlohmann::json::sax_parse(text, &reader);
    } catch (const nlohmann::json::exception& e) {  // parse_error, out_of_range (1e999), ...
        throw FileError(file_ + ": not valid JSON: " + e.what());
    }
}

Cursor Document::root() const { return {root_, *this}; }

std::string Document::pointerTo(const nlohmann::json& value) const {
    struct Step {
        const nlohmann::json* node;
        std::size_t parent;  // index into steps; the root is its own parent
        std::string token;   // this node's key or index in its parent, escaped
    };
    std::vector<Step> steps{{&root_, 0, ""}};
    for (std::size_t at = 0; at < steps.size(); ++at) {
        const nlohmann::json& node = *steps[at].node;
        if (&node == &value) {
            std::vector<const std::string*> tokens;
            for (std::size_t i = at; i != 0; i = steps[i].parent) tokens.push_back(&steps[i].token);
            std::string pointer;
            for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) pointer += "/" + **t;
            return pointer;
        }
        if (node.is_object())
            for (auto it = node.begin(); it != node.end(); ++it) steps.push_back({&*it, at, escaped(it.key())});
        else if (node.is_array())
            for (std::size_t i = 0; i < node.size(); ++i) steps.push_back({&node[i], at, std::to_string(i)});
    }
    return "?";  // not a value of this document: a programming error, but still a message
}

void Cursor::fail(std::string_view message) const {
    const std::string where = pointer();
    throw FileError(fmt::format("{}: {}: {}", file(), where.empty() ? "/" : shortPointer(where), message));
}

void Cursor::requireObject() const {
    if (!isObject()) fail("expected an object");
}

void Cursor::requireList() const {
    if (!isList()) fail("expected a list");
}

void Cursor::allowOnly(std::initializer_list<std::string_view> keys) const {
    requireObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == it.key();
        if (!known) Cursor(*it, *document_).fail("unknown key " + quotedName(it.key()));
    }
}

Cursor Cursor::operator[](std::string_view key) const {
    auto found = find(key);
    if (!found) fail(fmt::format("missing \"{}\"", key));
    return *found;
}

std::optional<Cursor> Cursor::find(std::string_view key) const {
    requireObject();
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return Cursor(*it, *document_);
}

std::size_t Cursor::size() const {
    requireList();
    return value_->size();
}

Cursor Cursor::operator[](std::size_t index) const {
    requireList();
    return {(*value_)[index], *document_};
}

std::string Cursor::text() const {
    if (!isText()) fail("expected a text");
    return value_->get<std::string>();
}

bool Cursor::flag() const {
    if (!isFlag()) fail("expected true or false");
    return value_->get<bool>();
}

double Cursor::number(double min, double max) const {
    if (!isNumber()) fail("expected a number");
    const double d = value_->get<double>();
    if (!(d >= min && d <= max)) fail(fmt::format("{} is outside {}..{}", d, min, max));
    return d;
}

float Cursor::singleNumber() const {
    if (!isNumber()) fail("expected a number");
    const double d = value_->get<double>();
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) fail("number out of range");
    return static_cast<float>(d);
}

std::int64_t Cursor::whole(std::int64_t min, std::int64_t max) const {
    if (value_->is_number_unsigned()) {  // may lie past the largest int64
        const auto u = value_->get<std::uint64_t>();
        if (max < 0 || u > static_cast<std::uint64_t>(max)) fail(fmt::format("{} is outside {}..{}", u, min, max));
        return static_cast<std::int64_t>(u);
    }
    if (!value_->is_number_integer()) fail("expected a whole number");
    const auto i = value_->get<std::int64_t>();
    if (i < min || i > max) fail(fmt::format("{} is outside {}..{}", i, min, max));
    return i;
}

}  // namespace checked_json
