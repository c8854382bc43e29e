// The one checked reader of the project's JSON files: scene files, the scene list, the simulated
// ad networks' settings and the deployment values. A Cursor is a place in a parsed file that
// knows the file's name and its JSON pointer; every accessor checks kind and range, so a fault
// is always reported as "FILE: /json/pointer: what is wrong" ("/" for the whole file).
//
//   const checked_json::Document doc(checked_json::readFile(path), path.string());
//   const checked_json::Cursor root = doc.root();
//   root.allowOnly({"seed"});
//   if (auto seed = root.find("seed")) settings.seed = seed->whole(0, 4294967295);
//
// Nothing here recurses over the file's structure: the caller walks it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace checked_json {

// A refused file; what() names the file and, when the fault has one, the JSON pointer.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file as bytes, when it has at most maxBytes; nothing larger is read or allocated.
// Throws FileError "FILE: cannot be read" (missing, unreadable, a folder), or
// "FILE: larger than the limit of N bytes".
std::string readFile(const std::filesystem::path& file, std::size_t maxBytes);

// A name from a file as messages quote it: "NAME", or its first 60 bytes, "...", and its length
// in bytes when it is longer, so that a huge name does not flood the message.
std::string quotedName(std::string_view name);

class Cursor;

// A parsed file. Cursors point into it and must not outlive it.
class Document {
public:
    // Throws FileError "FILE: not valid JSON: ..." for every fault the JSON library finds
    // (syntax, a number past a double, text that is not UTF-8), and
    // "FILE: POINTER: the key "KEY" is given twice" for a key repeated in one object.
    Document(std::string_view text, std::string fileName);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Cursor root() const;
    const std::string& fileName() const { return file_; }
    // The JSON pointer of a value in this document ("" for the root), found by a walk over the
    // document without recursion: paid only when a fault is reported.
    std::string pointerTo(const nlohmann::json& value) const;

private:
    std::string file_;
    nlohmann::json root_;
};

// A place in a document: two pointers, copied freely; its JSON pointer is worked out on failure.
class Cursor {
public:
    Cursor(const nlohmann::json& value, const Document& document) : value_(&value), document_(&document) {}

    const std::string& file() const { return document_->fileName(); }
    std::string pointer() const { return document_->pointerTo(*value_); }  // "" for the whole file
    // Throws FileError "FILE: POINTER: message".
    [[noreturn]] void fail(std::string_view message) const;

    bool isNull() const { return value_->is_null(); }
    bool isText() const { return value_->is_string(); }
    bool isFlag() const { return value_->is_boolean(); }
    bool isNumber() const { return value_->is_number(); }
    bool isList() const { return value_->is_array(); }
    bool isObject() const { return value_->is_object(); }

    // --- objects; each fails "expected an object" on anything else
    // Fails at the first key not listed: unknown key "KEY".
    void allowOnly(std::initializer_list<std::string_view> keys) const;
    // The member; fails: missing "KEY".
    Cursor operator[](std::string_view key) const;
    // The member, or nothing when the object has no such key.
    std::optional<Cursor> find(std::string_view key) const;
    // Calls visit(key, member) for every member, in the order of the keys.
    template <class Visit>
    void forEachMember(Visit&& visit) const {
        requireObject();
        for (auto it = value_->begin(); it != value_->end(); ++it) visit(it.key(), Cursor(*it, *document_));
    }

    // --- lists; each fails "expected a list" on anything else
    std::size_t size() const;
    Cursor operator[](std::size_t index) const;  // index < size()

    // --- values
    std::string text() const;                     // fails: expected a text
    bool flag() const;                            // fails: expected true or false
    double number(double min, double max) const;  // fails: expected a number / X is outside MIN..MAX
    float singleNumber() const;  // a number a float holds; fails: expected a number / number out of range
    std::int64_t whole(std::int64_t min, std::int64_t max) const;  // fails: expected a whole number / outside

private:
    void requireObject() const;
    void requireList() const;

    const nlohmann::json* value_;
    const Document* document_;
};

}  // namespace checked_json
