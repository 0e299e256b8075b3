/*
 * Turns the tokens of a form text into a tree of objects, properties and values by recursive
 * descent, looking one token ahead. A parsing method is entered with the lexer on the first token
 * of its construct and leaves it on the token after the last. Objects, lists and collections pass
 * a depth along as they recurse, which bounds the nesting. The spans of headers, properties and
 * footers share one cursor: outside collections each begins where the one before ended, so
 * together they cover the text without gaps. An error ends the parse through Fail.
 */
#include "FormSyntax.h"

#include "platform/SysUtils.h"

#include <limits>

namespace vcl::formtext {

namespace {

// Deep enough for any form a designer makes; shallow enough for the stack.
// Objects, lists and collections count alike.
constexpr int32_t MaxDepth = 256;

TNamePart ExpectIdent(TLexer& lexer, const char* what)
{
    const TToken& token = lexer.Current();
    if (token.Kind != TTokenKind::tIdent)
        Fail(token.Pos, std::string("expected ") + what + " but found " + token.Describe());
    // Copied before Next, because `token` refers to the lexer's own current token.
    TNamePart part { token.Text, token.Pos };
    lexer.Next();
    return part;
}

class TParser {
public:
    explicit TParser(TLexer& lexer)
        : FLexer(lexer)
    {
    }

    // The lexer must already stand on the first token. Only the end of the text may follow the
    // root's "end", so a second root object is an error.
    TFormTree ParseForm()
    {
        TFormTree tree;
        tree.Root = ParseObject(0);
        if (Current().Kind != TTokenKind::tEnd)
            Fail(Current().Pos, "expected end of file but found " + Current().Describe());
        // Closing the root's footer left the cursor just after that line's end, which is where the
        // trailer starts.
        tree.TrailerBegin = FCursor;
        tree.EndPos = Current().Pos;
        return tree;
    }

    // value = [ "-" ] ( INTEGER | FLOAT | IDENT { "." IDENT } ) | STRING { "+" STRING }
    //       | BINARY | set | list | collection
    TValue ParseValue(int32_t depth)
    {
        // `depth` is the level of the enclosing object, list or collection. Only "(" and "<" open
        // a further level, since a set holds no nested values.
        TValue value;
        // Taken before the sign, so an error about "-5" points at the "-".
        value.Pos = Current().Pos;
        // The sign is a token of its own and is kept as a flag, with Token holding the unsigned
        // part. An identifier may follow it because "-INF" is a number; other signed names are
        // refused when the value is stored.
        if (Current().IsSymbol('-')) {
            value.Negative = true;
            FLexer.Next();
            const TTokenKind kind = Current().Kind;
            if (kind != TTokenKind::tInteger && kind != TTokenKind::tFloat && kind != TTokenKind::tIdent)
                Fail(Current().Pos, "expected number but found " + Current().Describe());
        }
        const TToken& token = Current();
        switch (token.Kind) {
        case TTokenKind::tInteger:
        case TTokenKind::tFloat:
            value.Kind = token.Kind == TTokenKind::tInteger ? TValueKind::vkInteger : TValueKind::vkFloat;
            value.Token = token;
            FLexer.Next();
            break;
        case TTokenKind::tIdent:
            value.Kind = TValueKind::vkIdent;
            value.Token = token;
            FLexer.Next();
            while (Current().IsSymbol('.')) {
                FLexer.Next();
                // Only the text grows: the joined "Module1.Table1" keeps the position of its first
                // part.
                value.Token.Text += '.' + ExpectIdent(FLexer, "name").Name;
            }
            break;
        case TTokenKind::tString:
            value.Kind = TValueKind::vkString;
            ParseString(value);
            break;
        case TTokenKind::tBinary:
            value.Kind = TValueKind::vkBinary;
            value.Token = token;
            FLexer.Next();
            break;
        default:
            if (token.IsSymbol('[')) {
                value.Kind = TValueKind::vkSet;
                ParseSet(value);
            } else if (token.IsSymbol('(')) {
                value.Kind = TValueKind::vkList;
                ParseList(value, Deeper(depth, token.Pos));
            } else if (token.IsSymbol('<')) {
                value.Kind = TValueKind::vkCollection;
                ParseCollection(value, Deeper(depth, token.Pos));
            } else {
                Fail(token.Pos, "expected property value but found " + token.Describe());
            }
            break;
        }
        return value;
    }

private:
    const TToken& Current() const { return FLexer.Current(); }

    // Gives the level inside a construct opened at `pos`. Level 255 is the last one allowed: from
    // 254 the result is 255, while from 255 the sum reaches 256 and fails.
    static int32_t Deeper(int32_t depth, TTextPos pos)
    {
        if (depth + 1 >= MaxDepth)
            Fail(pos, "objects nested too deeply");
        return depth + 1;
    }

    void ExpectSymbol(char c)
    {
        if (!Current().IsSymbol(c))
            Fail(Current().Pos, "expected " + DescribeChar(c) + " but found " + Current().Describe());
        FLexer.Next();
    }

    // The span of the item that began at `begin` and whose last token was
    // just read; the next item's span begins where this one's ends.
    TSpan Close(size_t begin)
    {
        const std::string& text = FLexer.Text();
        // For "object A: T", CR LF, "  X = 1", CR LF, the header gets Lead 0, Begin 0, End 11,
        // Tail 13, and the property Lead 13, Begin 15, End 20, Tail 22.
        TSpan span { FCursor, begin, FLexer.PreviousEnd(), FLexer.PreviousEnd() };
        size_t& at = span.Tail;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        // Takes one line end at most, CR LF counting as one, so blank lines that follow go to the
        // next item's Lead. With another item on the same line, Tail stops at that item.
        if (at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n')
            at += 2;
        else if (at < text.size() && (text[at] == '\n' || text[at] == '\r'))
            ++at;
        FCursor = at;
        return span;
    }

    // `kind` is left as it was when the token is no object keyword.
    static bool IsObjectKeyword(const TToken& token, TObjectKind& kind)
    {
        if (token.IsKeyword("object"))
            kind = TObjectKind::okObject;
        else if (token.IsKeyword("inherited"))
            kind = TObjectKind::okInherited;
        else if (token.IsKeyword("inline"))
            kind = TObjectKind::okInline;
        else
            return false;
        return true;
    }

    // object = ( "object" | "inherited" | "inline" ) header { property | object } "end"
    std::unique_ptr<TObjectNode> ParseObject(int32_t depth)
    {
        auto node = std::make_unique<TObjectNode>();
        node->Pos = Current().Pos;
        const size_t begin = Current().Begin;
        if (!IsObjectKeyword(Current(), node->Kind))
            Fail(Current().Pos, "expected 'object' but found " + Current().Describe());
        FLexer.Next();
        ParseHeader(*node);
        // Must be closed before the first item is parsed, or that item would take the header's
        // text into its Lead.
        node->Header = Close(begin);
        for (;;) {
            TObjectKind kind {};
            // Tested ahead of the plain identifier, so that "end" closes the object and is never
            // read as a property name.
            if (Current().IsKeyword("end")) {
                const size_t endBegin = Current().Begin;
                FLexer.Next();
                node->Footer = Close(endBegin);
                return node;
            }
            // Only peeks: the nested call reads the keyword itself, so `kind` goes unused here.
            if (IsObjectKeyword(Current(), kind)) {
                node->Items.emplace_back(ParseObject(Deeper(depth, Current().Pos)));
            } else if (Current().Kind == TTokenKind::tIdent) {
                node->Items.emplace_back(ParseProperty(depth));
            } else {
                Fail(Current().Pos, "expected property name, 'object' or 'end' but found " + Current().Describe());
            }
        }
    }

    // header = [ NAME ":" ] CLASS [ "[" INTEGER "]" ]
    void ParseHeader(TObjectNode& node)
    {
        // The first identifier is a name only if ":" follows. "Panel1: TPanel" gives both;
        // "TPanel" alone is the class, and Name stays empty.
        TNamePart first = ExpectIdent(FLexer, "component name");
        TNamePart className = first;
        if (Current().IsSymbol(':')) {
            FLexer.Next();
            node.Name = first.Name;
            node.NamePos = first.Pos;
            className = ExpectIdent(FLexer, "class name");
        }
        node.ClassName = className.Name;
        node.ClassPos = className.Pos;
        if (Current().IsSymbol('[')) {
            const size_t begin = Current().Begin;
            FLexer.Next();
            if (Current().Kind != TTokenKind::tInteger)
                Fail(Current().Pos, "expected index but found " + Current().Describe());
            FLexer.Next();
            ExpectSymbol(']');
            // Cut from the source with its brackets, so "[3]" keeps its spelling.
            node.IndexText = FLexer.Text().substr(begin, FLexer.PreviousEnd() - begin);
        }
    }

    // property = NAME { "." NAME } "=" value
    TPropertyNode ParseProperty(int32_t depth)
    {
        TPropertyNode property;
        const size_t begin = Current().Begin;
        property.Path.push_back(ExpectIdent(FLexer, "property name"));
        while (Current().IsSymbol('.')) {
            FLexer.Next();
            property.Path.push_back(ExpectIdent(FLexer, "property name"));
        }
        ExpectSymbol('=');
        // Has to be read before Close, which ends the span at the last token read.
        property.Value = ParseValue(depth);
        property.Span = Close(begin);
        return property;
    }

    // STRING { "+" STRING }
    void ParseString(TValue& value)
    {
        // Joins the pieces, so 'ab' + 'cd' gives "abcd". Token stays unset for a string; its
        // content is in Chars alone.
        value.Chars = Current().Chars;
        FLexer.Next();
        while (Current().IsSymbol('+')) {
            FLexer.Next();
            if (Current().Kind != TTokenKind::tString)
                Fail(Current().Pos, "expected string but found " + Current().Describe());
            value.Chars += Current().Chars;
            FLexer.Next();
        }
    }

    // set = "[" [ element { "," element } ] "]", element = IDENT | INTEGER
    void ParseSet(TValue& value)
    {
        FLexer.Next();
        // The empty set is handled here because the loop demands an element after "[" and after
        // each comma, which makes "[a,]" an error.
        if (Current().IsSymbol(']')) {
            FLexer.Next();
            return;
        }
        for (;;) {
            if (Current().Kind == TTokenKind::tInteger) {
                value.Elements.push_back({ Current().Text, Current().Pos });
                FLexer.Next();
            } else {
                value.Elements.push_back(ExpectIdent(FLexer, "set element"));
            }
            if (Current().IsSymbol(']')) {
                FLexer.Next();
                return;
            }
            if (!Current().IsSymbol(','))
                Fail(Current().Pos, "expected ',' or ']' but found " + Current().Describe());
            FLexer.Next();
        }
    }

    // list = "(" { value } ")"
    void ParseList(TValue& value, int32_t depth)
    {
        FLexer.Next();
        while (!Current().IsSymbol(')')) {
            // Checked here so that an unclosed list is reported as lacking ")" and not just a
            // value.
            if (Current().Kind == TTokenKind::tEnd)
                Fail(Current().Pos, "expected value or ')' but found " + Current().Describe());
            value.Items.push_back(ParseValue(depth));
        }
        FLexer.Next();
    }

    // collection = "<" { "item" { property } "end" } ">"
    void ParseCollection(TValue& value, int32_t depth)
    {
        // The items' properties are part of the collection's span.
        const size_t cursor = FCursor;
        FLexer.Next();
        while (!Current().IsSymbol('>')) {
            if (!Current().IsKeyword("item"))
                Fail(Current().Pos, "expected 'item' or '>' but found " + Current().Describe());
            TCollectionItem item;
            item.Pos = Current().Pos;
            FLexer.Next();
            while (!Current().IsKeyword("end")) {
                if (Current().Kind != TTokenKind::tIdent)
                    Fail(Current().Pos, "expected property name or 'end' but found " + Current().Describe());
                item.Properties.push_back(ParseProperty(depth));
            }
            FLexer.Next();
            value.Collection.push_back(std::move(item));
        }
        FLexer.Next();
        // Reading the items' properties moved the cursor into the collection. It goes back so that
        // the enclosing property's Close takes its Lead from before the property's name; otherwise
        // Lead would lie after Begin.
        FCursor = cursor;
    }

    TLexer& FLexer;
    // The Tail of the last closed span; starting at 0 gives blanks before the root to its header.
    size_t FCursor = 0;
};

}

std::string TValue::Describe() const
{
    switch (Kind) {
    case TValueKind::vkString:
        return "a string";
    case TValueKind::vkSet:
        return "a set";
    case TValueKind::vkList:
        return "a list";
    case TValueKind::vkCollection:
        return "a collection";
    case TValueKind::vkBinary:
        return "binary data";
    default:
        return "'" + MessageExcerpt(Text()) + "'";
    }
}

// Expects the token of an integer and does not check Kind. `value` is left untouched when the
// result is false.
bool TValue::AsInt64(int64_t& value) const
{
    // Two's complement reaches one further below zero: a magnitude of 2^63 fits with a minus sign,
    // while without one 2^63 - 1 is the largest.
    constexpr uint64_t limit = uint64_t { 1 } << 63;
    if (Token.TooLarge || Token.Magnitude > (Negative ? limit : limit - 1))
        return false;
    // 2^63 has no positive int64_t to negate, so the minimum is given directly.
    if (Negative)
        value = Token.Magnitude == limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(Token.Magnitude);
    else
        value = static_cast<int64_t>(Token.Magnitude);
    return true;
}

std::string TPropertyNode::PathText() const
{
    std::string text;
    for (const TNamePart& part : Path) {
        if (!text.empty())
            text += '.';
        text += part.Name;
    }
    return text;
}

TFormTree ParseForm(const std::string& text)
{
    // A new lexer has no current token yet, and the parser looks at Current before it advances.
    // The spans in the tree are offsets into `text`, so they mean something only together with it.
    TLexer lexer(text);
    lexer.Next();
    TParser parser(lexer);
    return parser.ParseForm();
}

// Does not look at what follows the value; a caller that wants exactly one value checks that
// itself.
TValue ParseValue(TLexer& lexer)
{
    TParser parser(lexer);
    return parser.ParseValue(0);
}

const char* KeywordOf(TObjectKind kind)
{
    switch (kind) {
    case TObjectKind::okInherited:
        return "inherited";
    case TObjectKind::okInline:
        return "inline";
    default:
        return "object";
    }
}

}
