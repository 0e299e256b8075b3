// A write keeps the rows and their editors, which show the new values;
// only a write that replaces an object a row shows makes the rows anew.

#include "host/DsgnIntf.h"
#include "inspector/core/FormDocument.h"
#include "platform/Graphics.h"
#include "platform/TypInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vcl;

namespace {

// A component whose Font can be swapped for another font object, as a
// property that refers to an object it does not own would be.
class TSwapComponent : public TComponent {
public:
    VCL_CLASS(TSwapComponent)
    int32_t FLeft = 0;
    TFont FFirst;
    TFont FSecond;
    TFont* FFont = &FFirst;

    void Swap() { FFont = FFont == &FFirst ? &FSecond : &FFirst; }
};

const TClassInfo& TSwapComponent::StaticClass()
{
    using T = TSwapComponent;
    static const auto info = TClassBuilder<T>("TSwapComponent", &TComponent::StaticClass())
                                 .Field("Left", TypeInfo_Integer(), &T::FLeft)
                                 .Property<TObject*>(
                                     "Font", TFont::StaticClass().ClassTypeInfo(),
                                     [](const T& o) -> TObject* { return o.FFont; },
                                     [](T& o, TObject* font) { o.FFont->Assign(*static_cast<TFont*>(font)); })
                                 .Build();
    return *info;
}

// Its Edit swaps the font of every selected component; a SetValue of
// "raise" fails after doing nothing.
class TSwapFontEditor : public dsgn::TClassProperty {
public:
    VCL_CLASS(TSwapFontEditor)
    using dsgn::TClassProperty::TClassProperty;
    void Edit() override
    {
        for (int32_t i = 0; i < PropCount(); ++i)
            static_cast<TSwapComponent*>(GetComponent(i))->Swap();
    }
    void SetValue(const std::string& value) override { throw Exception("refused: " + value); }
};

VCL_CLASS_INFO(TSwapFontEditor, dsgn::TClassProperty)

// Counts the editors made for Left, which is what a rebuild makes anew.
class TCountedEditor : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TCountedEditor)
    TCountedEditor(dsgn::TFormDesigner* designer, int32_t propCount)
        : dsgn::TIntegerProperty(designer, propCount)
    {
        ++Made;
    }
    static inline int Made = 0;
};

VCL_CLASS_INFO(TCountedEditor, dsgn::TIntegerProperty)

class ModelRefreshTest : public testing::Test {
protected:
    void SetUp() override
    {
        FDocument.Form().SetName("Form1");
        auto component = std::make_unique<TSwapComponent>();
        component->SetName("S1");
        FComponent = static_cast<TSwapComponent*>(FDocument.Form().InsertComponent(std::move(component)));
        dsgn::RegisterPropertyEditor(TFont::StaticClass().ClassTypeInfo(), &TSwapComponent::StaticClass(), "Font",
            dsgn::EditorClass<TSwapFontEditor>());
        dsgn::RegisterPropertyEditor(
            TypeInfo_Integer(), &TSwapComponent::StaticClass(), "Left", dsgn::EditorClass<TCountedEditor>());
        FGroup.Close();
        FDocument.Select({ FComponent });
    }

    inspector::TInspectorRow& Row(const std::string& path)
    {
        inspector::TInspectorRow* row = FDocument.Model().FindRow(path);
        EXPECT_TRUE(row) << path;
        return *row;
    }

    dsgn::TRegistrationGroup FGroup;
    // Writes go through the document, as every front-end's do.
    inspector::TFormDocument FDocument { std::make_unique<TComponent>() };
    TSwapComponent* FComponent = nullptr;
};

TEST_F(ModelRefreshTest, AWriteKeepsTheRowsAndTheyShowTheNewValue)
{
    const int made = TCountedEditor::Made;
    inspector::TInspectorRow& left = Row("Left");
    inspector::TInspectorRow& size = Row("Font.Size");
    FDocument.SetValue(left, "7");
    // No editor was made anew, so the rows held are the model's rows.
    ASSERT_EQ(TCountedEditor::Made, made);
    EXPECT_EQ(left.Editor().GetValue(), "7");
    EXPECT_EQ(FComponent->FLeft, 7);
    FDocument.SetValue(size, "20");
    EXPECT_EQ(size.Editor().GetValue(), "20");
    EXPECT_EQ(FComponent->FFirst.GetSize(), 20);
    // A failed write keeps them too.
    EXPECT_THROW(FDocument.SetValue(Row("Font"), "x"), Exception);
    EXPECT_EQ(TCountedEditor::Made, made);
    EXPECT_EQ(&Row("Left"), &left);
}

TEST_F(ModelRefreshTest, ReplacingAShownObjectMakesTheRowsAnew)
{
    FComponent->FSecond.SetSize(30);
    EXPECT_EQ(Row("Font.Size").Editor().GetComponent(0), &FComponent->FFirst);
    const int made = TCountedEditor::Made;
    FDocument.Edit(Row("Font"));
    EXPECT_EQ(TCountedEditor::Made, made + 1);
    EXPECT_EQ(Row("Font.Size").Editor().GetComponent(0), &FComponent->FSecond);
    EXPECT_EQ(Row("Font.Size").Editor().GetValue(), "30");
}

}
