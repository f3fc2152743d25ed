#pragma once
// A read-only JSON tree for content files: one flat array of values in document order, strings
// viewed in the text where they hold no escapes, and each value's byte offset, so a refusal
// can name the line and column. Nesting is bounded and no recursion depends on the input, so
// a hostile file cannot exhaust the stack; the memory taken grows linearly with the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonTree;

class JsonValue {
 public:
  enum class Kind : std::uint8_t { Null, Bool, Integer, Real, String, Array, Object };

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  // Written without a fraction or an exponent, and within 64 bits.
  bool isInteger() const { return kind_ == Kind::Integer; }
  bool isNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Real; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  bool boolean() const { return boolean_; }
  std::int64_t integer() const { return integer_; }
  double number() const { return kind_ == Kind::Integer ? static_cast<double>(integer_) : real_; }
  std::string_view string() const { return {text_, size_}; }

  // Arrays and objects: the entries; an object's entries carry their keys.
  std::size_t size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? size_ : 0; }
  std::string_view key() const { return {key_, keySize_}; }
  // The member named key, or nothing (objects only; keys are unique).
  const JsonValue* find(std::string_view key) const;

  // This value and every value inside it.
  std::size_t span() const { return span_; }
  // Where the value starts in the text.
  std::size_t offset() const { return offset_; }

  class Iterator {
   public:
    const JsonValue& operator*() const { return *at_; }
    const JsonValue* operator->() const { return at_; }
    Iterator& operator++() {
      at_ += at_->span_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }

   private:
    friend class JsonValue;
    explicit Iterator(const JsonValue* at) : at_(at) {}
    const JsonValue* at_;
  };
  Iterator begin() const { return Iterator(this + 1); }
  Iterator end() const { return Iterator(this + (kind_ == Kind::Array || kind_ == Kind::Object ? span_ : 1)); }

 private:
  friend class JsonTree;
  friend class JsonParser;
  Kind kind_ = Kind::Null;
  bool boolean_ = false;
  std::uint32_t offset_ = 0;
  std::uint32_t span_ = 1;  // this value and everything inside it
  std::uint32_t size_ = 0;  // entries, or a string's bytes
  std::uint32_t keySize_ = 0;
  const char* key_ = nullptr;
  union {
    std::int64_t integer_ = 0;
    double real_;
    const char* text_;
  };
};

class JsonTree {
 public:
  struct Error {
    std::size_t offset = 0;
    std::string path;    // the value being read, e.g. objects[0].children[2].text
    std::string reason;
  };

  // Parses the whole text, which must outlive the tree (strings view into it). Arrays and
  // objects may nest maxDepth deep. Numbers beyond the range of a double, duplicate keys,
  // malformed UTF-8 and anything after the value are refused.
  bool parse(std::string_view text, std::size_t maxDepth);
  const Error& error() const { return error_; }
  const JsonValue& root() const { return values_.front(); }

  // 1-based line and column (in bytes) of an offset in the text.
  struct LineColumn {
    std::size_t line, column;
  };
  LineColumn lineColumn(std::size_t offset) const;
  // How a refusal of a JSON file begins after the file's name: "line 3, column 9: " and the
  // path with ": " when there is one.
  std::string where(std::size_t offset, std::string_view path = {}) const;
  // The last parse's refusal in those words: where it is and why.
  std::string errorText() const { return where(error_.offset, error_.path) + error_.reason; }
  // A path of steps ("objects", "[0]", "children", ...) as objects[0].children, shortened in
  // the middle when it is long.
  static std::string joinPath(const std::vector<std::string>& steps);

 private:
  friend class JsonParser;
  std::string_view text_;
  std::vector<JsonValue> values_;
  std::string decoded_;  // strings with escapes, decoded; never reallocated once used
  Error error_;
};

}  // namespace engine
