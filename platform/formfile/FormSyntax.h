#pragma once

// The text form format as a tree, before any component is made: objects
// with their properties and children in the order of the text, and for
// every item the bytes it was read from, so that a form written without an
// edit gives back the text it was read from.

#include "FormLexer.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vcl::formtext {

enum class TValueKind : uint8_t { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkCollection, vkBinary };

struct TNamePart {
    std::string Name;
    TTextPos Pos;
};

// Where an item lies in the text: Lead..Begin are the blank lines and the
// indentation before it, Begin..End its tokens, End..Tail the blanks after
// it up to and with its line end. One item's Tail is the next one's Lead.
struct TSpan {
    size_t Lead = 0;
    size_t Begin = 0;
    size_t End = 0;
    size_t Tail = 0;
};

struct TPropertyNode;

// One "item ... end" of a collection.
struct TCollectionItem {
    TTextPos Pos;
    std::vector<TPropertyNode> Properties;
};

struct TValue {
    TValueKind Kind = TValueKind::vkInteger;
    TTextPos Pos;
    bool Negative = false;
    // Numbers, identifiers (dotted names joined: "Module1.Table1") and
    // binary data.
    TToken Token;
    std::u16string Chars;
    std::vector<TNamePart> Elements;
    std::vector<TValue> Items;
    std::vector<TCollectionItem> Collection;

    std::string Text() const { return (Negative ? "-" : "") + Token.Text; }
    std::string Describe() const;
    // The signed value of an integer; false when it does not fit 64 bits.
    bool AsInt64(int64_t& value) const;
};

struct TPropertyNode {
    std::vector<TNamePart> Path;
    TValue Value;
    TSpan Span;

    // The path as written, parts joined by ".".
    std::string PathText() const;
};

enum class TObjectKind : uint8_t { okObject, okInherited, okInline };

struct TObjectNode {
    TObjectKind Kind = TObjectKind::okObject;
    TTextPos Pos;
    std::string Name;
    TTextPos NamePos;
    std::string ClassName;
    TTextPos ClassPos;
    // "[n]" after the class, as written; empty when there is none.
    std::string IndexText;
    TSpan Header;
    TSpan Footer;
    // Properties and children in the order of the text.
    std::vector<std::variant<TPropertyNode, std::unique_ptr<TObjectNode>>> Items;
};

struct TFormTree {
    std::unique_ptr<TObjectNode> Root;
    // What follows the root's "end" line: blanks only.
    size_t TrailerBegin = 0;
    // Where the text ends.
    TTextPos EndPos;
};

// form = object END. ETextError where the text breaks the grammar.
TFormTree ParseForm(const std::string& text);

// value = ... as a property's value alone; the lexer must stand on its
// first token and is left after it.
TValue ParseValue(TLexer& lexer);

const char* KeywordOf(TObjectKind kind);

}
