/*
 * Declares four component classes with hand-built property tables, a sample form text that uses
 * two of them, and a fixture that registers all four. Each class's StaticClass builds its table on
 * the first call, links it to the parent's and hands out the same object from then on. The
 * fixture's helpers wrap a property body in a form text, read it, and return either the child
 * component or the message of the parser error. The count of live samples and the switch that
 * makes one getter throw are shared by the whole program, so a test must allow for what ran before
 * it.
 */
#pragma once

// The sample classes and the fixture the form file tests share: a
// component of every value kind, a derived one, a form and a component
// that takes binary data.

#include "platform/formfile/FormFile.h"
#include "platform/Graphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formfile_test {

using namespace vcl;

enum class TSampleKind : uint8_t { skNone, skFirst, skSecond };

// The names are tied to the enumerators by position alone, so both lists must change together:
// skSecond is 2 and stands third.
inline PTypeInfo TypeInfo_TSampleKind()
{
    // Static, so that the pointer handed out stays valid and is the same on each call.
    static const TTypeInfo info = MakeEnumType("TSampleKind", { "skNone", "skFirst", "skSecond" });
    return &info;
}

// Counts live sample components, so a failed read can be seen to free them.
inline int32_t LiveSamples = 0;

// The constructor and destructor keep LiveSamples in step, for a derived TSampleChild too, which
// counts once. The unique_ptr to the font rules out copying, so no copy can slip past the count.
class TSampleComponent : public TComponent {
public:
    VCL_CLASS(TSampleComponent)
    TSampleComponent() { ++LiveSamples; }
    ~TSampleComponent() override { --LiveSamples; }

    TFont* GetFont() const { return FFont.get(); }
    // Assigns from the given font instead of taking over the pointer, so the caller keeps its font
    // and must not pass null.
    void SetFont(TFont* font) { FFont->Assign(*font); }
    // With FailOnWrite set, whoever asks for this value gets an exception, which makes a walk over
    // the properties fail part way. Otherwise the value is 0 whatever was set, because the setter
    // drops its argument.
    int32_t GetGuarded() const
    {
        if (FailOnWrite)
            throw EConvertError("Guarded cannot be read");
        return 0;
    }
    void SetGuarded(int32_t) { }

    int32_t FWidth = 0;
    uint8_t FByteValue = 0;
    uint32_t FCardinalValue = 0;
    int64_t FBig = 0;
    float FSingle = 0;
    double FDouble = 0;
    long double FExtended = 0;
    std::string FCaption;
    std::u16string FWide;
    char FChar = 'A';
    bool FEnabled = false;
    TSampleKind FKind = TSampleKind::skNone;
    TFontStyles FFontStyles = 0;
    TColor FColor = clBlack;
    TDateTime FCreated = 0;
    // Created along with the component, so GetFont has a font to return from the start and SetFont
    // has one to assign to.
    std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
    // One switch for all instances; the fixture's TearDown turns it off again.
    static inline bool FailOnWrite = false;
};

inline const TClassInfo& TSampleComponent::StaticClass()
{
    using T = TSampleComponent;
    // Font goes through accessors because its field is a unique_ptr, and Guarded because it has no
    // field at all.
    static const auto info = TClassBuilder<T>("TSampleComponent", &TComponent::StaticClass())
                                 .Field("Width", TypeInfo_Integer(), &T::FWidth)
                                 .Field("ByteValue", TypeInfo_Byte(), &T::FByteValue)
                                 .Field("CardinalValue", TypeInfo_Cardinal(), &T::FCardinalValue)
                                 .Field("Big", TypeInfo_Int64(), &T::FBig)
                                 .Field("SingleValue", TypeInfo_Single(), &T::FSingle)
                                 .Field("DoubleValue", TypeInfo_Double(), &T::FDouble)
                                 .Field("ExtendedValue", TypeInfo_Extended(), &T::FExtended)
                                 .Field("Caption", TypeInfo_String(), &T::FCaption)
                                 .Field("Wide", TypeInfo_WideString(), &T::FWide)
                                 .Field("Letter", TypeInfo_Char(), &T::FChar)
                                 .Field("Enabled", TypeInfo_Boolean(), &T::FEnabled)
                                 .Field("Kind", TypeInfo_TSampleKind(), &T::FKind)
                                 .Field("FontStyles", TypeInfo_TFontStyles(), &T::FFontStyles)
                                 .Field("Color", TypeInfo_TColor(), &T::FColor)
                                 .Field("Created", TypeInfo_TDateTime(), &T::FCreated)
                                 .Accessors("Font", TFont::StaticClass().ClassTypeInfo(), &T::GetFont, &T::SetFont)
                                 .Accessors("Guarded", TypeInfo_Integer(), &T::GetGuarded, &T::SetGuarded)
                                 .Creatable()
                                 .Build();
    return *info;
}

// A derived class: its own property comes after the inherited ones.
class TSampleChild : public TSampleComponent {
public:
    VCL_CLASS(TSampleChild)
    int32_t FExtra = 0;
    // A plain pointer to another component; this class never deletes it.
    TSampleComponent* FBuddy = nullptr;
};

inline const TClassInfo& TSampleChild::StaticClass()
{
    static const auto info = TClassBuilder<TSampleChild>("TSampleChild", &TSampleComponent::StaticClass())
                                 .Field("Extra", TypeInfo_Integer(), &TSampleChild::FExtra)
                                 .Field("Buddy", TSampleComponent::StaticClass().ClassTypeInfo(), &TSampleChild::FBuddy)
                                 .Creatable()
                                 .Build();
    return *info;
}

class TSampleForm : public TComponent {
public:
    VCL_CLASS(TSampleForm)
    std::string FCaption;
};

inline const TClassInfo& TSampleForm::StaticClass()
{
    static const auto info = TClassBuilder<TSampleForm>("TSampleForm", &TComponent::StaticClass())
                                 .Field("Caption", TypeInfo_String(), &TSampleForm::FCaption)
                                 .Creatable()
                                 .Build();
    return *info;
}

// Stores a byte block that no published property describes.
class TBlobComponent : public TComponent, public IBinaryProperties {
public:
    VCL_CLASS(TBlobComponent)
    bool ReadBinaryProperty(const std::string& name, const std::vector<uint8_t>& data) override
    {
        // Returning false tells the caller that the block was not taken, so a name other than Data
        // leaves FData as it was.
        if (!SameText(name, "Data"))
            return false;
        FData = data;
        return true;
    }
    // Data is passed on even when the block is empty.
    void WriteBinaryProperties(const TBinaryWriter& write) const override { write("Data", FData); }

    std::vector<uint8_t> FData;
};

inline const TClassInfo& TBlobComponent::StaticClass()
{
    // No Field call here: Data reaches the component through IBinaryProperties and not through the
    // table.
    static const auto info
        = TClassBuilder<TBlobComponent>("TBlobComponent", &TComponent::StaticClass()).Creatable().Build();
    return *info;
}

// The text starts right after the opening parenthesis, so it has no blank first line, and it ends
// with a line feed. Created is a count of days whose fraction is the time of day, so .5 is noon.
inline const char* const SampleText = R"(object Form1: TSampleForm
  Caption = 'Demo'
  object Sample1: TSampleComponent
    Width = 100
    Color = clBtnFace
    FontStyles = [fsBold, fsItalic]
    Created = 45350.5
    Font.Name = 'MS Sans Serif'
    Font.Size = 8
  end
end
)";

class FormFileTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The set-up runs once for each test suite built on this fixture; the static initialiser
        // keeps the registration to once per program.
        static const bool registered = [] {
            RegisterClass(TSampleForm::StaticClass());
            RegisterClass(TSampleComponent::StaticClass());
            RegisterClass(TSampleChild::StaticClass());
            RegisterClass(TBlobComponent::StaticClass());
            return true;
        }();
        (void)registered;
    }

    // Runs after a failed test too, so the switch does not leak into the next one.
    void TearDown() override { TSampleComponent::FailOnWrite = false; }

    // The reference points into the tree, so it is good only while the root still holds the
    // component.
    template<typename T>
    static T& Child(const TComponent& root, int32_t index)
    {
        return ClassCast<T>(*root.Components(index));
    }

    // The message of the EParserError the text raises; empty when it reads.
    static std::string ParserMessage(const std::string& text)
    {
        // Only EParserError becomes a message; another exception leaves the helper and fails the
        // test.
        try {
            ReadComponentText(text);
        } catch (const EParserError& e) {
            return e.Message();
        }
        return {};
    }

    // The message of the EParserError the text raises as a resource of a
    // TSampleForm; empty when it reads.
    static std::string ResourceMessage(const std::string& text)
    {
        try {
            TSampleForm form;
            ReadComponentResource(form, text);
        } catch (const EParserError& e) {
            return e.Message();
        }
        return {};
    }

    // A form with one sample component holding `body` as its properties.
    static std::string SampleWith(const std::string& body, const std::string& className = "TSampleComponent")
    {
        return "object Form1: TSampleForm\n  object Sample1: " + className + "\n" + body + "\n  end\nend\n";
    }

    // The caller's `root` owns the tree that the returned reference points into, so it must
    // outlive the reference. Passing the same `root` again destroys the tree read before.
    static TSampleComponent& ReadSample(const std::string& body, std::unique_ptr<TComponent>& root)
    {
        root = ReadComponentText(SampleWith(body));
        return Child<TSampleComponent>(*root, 0);
    }
};

}
