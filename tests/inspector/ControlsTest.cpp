/*
 * Checks the published properties of the controls and of the sample component, the form text made
 * from them, and where components land on a form. The property tests go through class and type
 * information, comparing names, order and types, then set values by property and look at the
 * object behind them. The form test takes text to live objects and back to the same text. The last
 * tests turn each component's position, which is relative to its parent, into form coordinates and
 * use those to check nested placement and the layout of the demo form.
 */
#include "platform/Controls.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/core/DemoForm.h"
#include "inspector/core/SampleComponent.h"
#include "platform/components/CommonControls.h"
#include "platform/formfile/FormFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace vcl;

// Gives one "Name: Type" string per property in the order the class information lists them, so a
// single vector comparison catches a missing, moved or retyped property.
std::vector<std::string> PropertyNames(const TClassInfo& info)
{
    std::vector<std::string> names;
    for (const PPropInfo prop : info.Properties())
        names.push_back(prop->Name + ": " + prop->PropType->Name);
    return names;
}

TEST(Controls, PublishTheirPropertiesInOrder)
{
    // These fourteen rows open the lists of the button, the label and the form too, so a property
    // added to TControl changes all four expectations through this one place.
    const std::vector<std::string> control { "Left: Integer", "Top: Integer", "Width: Integer", "Height: Integer",
        "Tag: Integer", "Anchors: TAnchors", "Visible: Boolean", "Enabled: Boolean", "Caption: string",
        "Hint: string", "Align: TAlign", "Constraints: TSizeConstraints", "ShowHint: Boolean",
        "ParentShowHint: Boolean" };
    // Works on a copy, so the shared list stays as it is for the next class and for the plain
    // TControl check.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> names = control;
        names.insert(names.end(), extra.begin(), extra.end());
        return names;
    };
    const std::vector<std::string> mouse { "OnClick: TNotifyEvent", "OnDblClick: TNotifyEvent",
        "OnMouseDown: TMouseEvent", "OnMouseMove: TMouseMoveEvent", "OnMouseUp: TMouseEvent" };
    // The first list is taken by value and returned, which lets calls nest: the button's own rows
    // come first, then the mouse events, then the focus and key events.
    auto plus = [](std::vector<std::string> names, const std::vector<std::string>& extra) {
        names.insert(names.end(), extra.begin(), extra.end());
        return names;
    };
    EXPECT_EQ(PropertyNames(TControl::StaticClass()), control);
    EXPECT_EQ(PropertyNames(TButton::StaticClass()),
        plus(plus(with({ "Font: TFont", "Color: TColor", "TabOrder: TTabOrder", "TabStop: Boolean",
                          "ParentFont: Boolean", "Cancel: Boolean", "Default: Boolean", "ModalResult: TModalResult",
                          "WordWrap: Boolean" }),
                 mouse),
            { "OnEnter: TNotifyEvent", "OnExit: TNotifyEvent", "OnKeyDown: TKeyEvent", "OnKeyPress: TKeyPressEvent",
                "OnKeyUp: TKeyEvent" }));
    EXPECT_EQ(PropertyNames(TLabel::StaticClass()),
        plus(with({ "Font: TFont", "Color: TColor", "Alignment: TAlignment", "AutoSize: Boolean",
                 "Layout: TTextLayout", "ParentColor: Boolean", "ParentFont: Boolean", "ShowAccelChar: Boolean",
                 "Transparent: Boolean", "WordWrap: Boolean", "FocusControl: TControl" }),
            mouse));
    EXPECT_EQ(PropertyNames(TForm::StaticClass()),
        plus(plus(with({ "Color: TColor", "Font: TFont", "BorderIcons: TBorderIcons", "AutoScroll: Boolean",
                          "AutoSize: Boolean", "BorderStyle: TFormBorderStyle", "ClientHeight: Integer",
                          "ClientWidth: Integer", "FormStyle: TFormStyle", "KeyPreview: Boolean",
                          "OldCreateOrder: Boolean", "ParentFont: Boolean", "PixelsPerInch: Integer",
                          "Position: TPosition", "Scaled: Boolean", "TextHeight: Integer",
                          "WindowState: TWindowState", "ActiveControl: TControl", "OnActivate: TNotifyEvent", "OnClose: TCloseEvent",
                          "OnCloseQuery: TCloseQueryEvent", "OnCreate: TNotifyEvent", "OnDeactivate: TNotifyEvent",
                          "OnDestroy: TNotifyEvent", "OnHide: TNotifyEvent", "OnPaint: TNotifyEvent",
                          "OnResize: TNotifyEvent", "OnShow: TNotifyEvent" }),
                 mouse),
            { "OnKeyDown: TKeyEvent", "OnKeyPress: TKeyPressEvent", "OnKeyUp: TKeyEvent" }));
}

TEST(Controls, EnumerationsNameTheirElements)
{
    struct TCase {
        PTypeInfo Type;
        std::vector<std::string> Names;
    };
    const TCase cases[] = {
        { TypeInfo_TAlign(), { "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient" } },
        { TypeInfo_TAnchorKind(), { "akLeft", "akTop", "akRight", "akBottom" } },
        { TypeInfo_TBorderIcon(), { "biSystemMenu", "biMinimize", "biMaximize", "biHelp" } },
        { TypeInfo_TShiftStateElement(),
            { "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble" } },
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(c.Type->Kind, TTypeKind::tkEnumeration);
        // The position of a name is its ordinal and so its bit in a set: akLeft is 0 and akBottom
        // is 3, which makes [akLeft, akBottom] 0x9 in the set cases below.
        EXPECT_EQ(GetTypeData(c.Type)->NameList, c.Names) << c.Type->Name;
    }
    const std::pair<PTypeInfo, PTypeInfo> sets[] = {
        { TypeInfo_TAnchors(), TypeInfo_TAnchorKind() },
        { TypeInfo_TBorderIcons(), TypeInfo_TBorderIcon() },
        { TypeInfo_TShiftState(), TypeInfo_TShiftStateElement() },
    };
    for (const auto& [set, element] : sets) {
        EXPECT_EQ(set->Kind, TTypeKind::tkSet);
        // Compares addresses, not names: the set must point to the very type information that the
        // element's accessor returns.
        EXPECT_EQ(GetTypeData(set)->CompType, element) << set->Name;
    }
}

TEST(Controls, FontPropertyCopiesAndRefusesWhatIsNoFont)
{
    TButton button;
    const PPropInfo fontProp = GetPropInfo(&button, "Font");
    ASSERT_NE(fontProp, nullptr);
    // Kept to show that assigning a font copies its contents: afterwards the property still
    // returns this object, now with the other font's name and size. The local font can therefore
    // go out of scope without leaving the button a dangling pointer.
    TFont* own = button.GetFont();
    TFont other;
    other.SetName("Courier New");
    other.SetSize(14);
    SetObjectProp(&button, fontProp, &other);
    EXPECT_EQ(GetObjectProp(&button, fontProp), own);
    EXPECT_EQ(own->GetName(), "Courier New");
    EXPECT_EQ(own->GetSize(), 14);

    EXPECT_THROW(SetObjectProp(&button, fontProp, nullptr), EConvertError);
    TLabel label;
    // A label is an object but no font, so it is refused just as null is, and the name set before
    // must survive both failures.
    EXPECT_THROW(SetObjectProp(&button, fontProp, &label), EConvertError);
    EXPECT_EQ(own->GetName(), "Courier New");
}

TEST(Controls, AreMadeByTheFormReaderAndWriteBack)
{
    // The text gives classes only by name, so they are registered before anything is read.
    inspector::RegisterInspectorClasses();
    const std::string text = "object F: TForm\n"
                             "  Caption = 'Main'\n"
                             "  BorderIcons = [biSystemMenu, biHelp]\n"
                             "  object B: TButton\n"
                             "    Anchors = [akRight, akBottom]\n"
                             "    Font.Size = 12\n"
                             "  end\n"
                             "end\n";
    const auto form = ReadComponentText(text);
    auto& typed = ClassCast<TForm>(*form);
    EXPECT_EQ(typed.GetCaption(), "Main");
    EXPECT_EQ(typed.GetBorderIcons(), SetBit(TBorderIcon::biSystemMenu) | SetBit(TBorderIcon::biHelp));
    auto& button = ClassCast<TButton>(*form->FindComponent("B"));
    // akRight is bit 2 and akBottom bit 3, so the set read from the text is 0xC, without the left
    // and top anchors.
    EXPECT_EQ(button.GetAnchors(), SetBit(TAnchorKind::akRight) | SetBit(TAnchorKind::akBottom));
    EXPECT_EQ(button.GetFont()->GetSize(), 12);
    // The text says nothing of Visible, so this is the value a new button starts with.
    EXPECT_TRUE(button.GetVisible());

    // Written anew, every value reads back to the same text.
    const std::string anew = WriteComponentText(*form, TFormLayout::flOrdinary);
    const auto again = ReadComponentText(anew);
    EXPECT_EQ(WriteComponentText(*again, TFormLayout::flOrdinary), anew);
    // Without a layout argument the writer gives back just the lines that were read, in the same
    // order and indentation, so values left at their defaults must not appear.
    EXPECT_EQ(WriteComponentText(*form), text);
}

TEST(SampleComponent, PublishesOnePropertyOfEachKindInOrder)
{
    const std::vector<std::string> expected { "Left: Integer", "Top: Integer", "Width: Integer", "Height: Integer",
        "ByteProp: Byte", "WordProp: Word", "CardinalProp: Cardinal", "SmallintProp: Smallint",
        "ShortintProp: Shortint", "Int64Prop: Int64", "SingleProp: Single", "DoubleProp: Double",
        "ExtendedProp: Extended", "CharProp: Char", "WideCharProp: WideChar", "ShortStringProp: ShortString",
        "StringProp: string", "WideStringProp: WideString", "VariantProp: Variant", "Visible: Boolean",
        "ByteBoolProp: ByteBool", "WordBoolProp: WordBool", "LongBoolProp: LongBool", "Color: TColor",
        "Created: TDateTime", "Date: TDateTime", "Time: TDateTime", "Font: TFont", "FontStyles: TFontStyles",
        "Anchors: TAnchors", "BorderIcons: TBorderIcons", "Align: TAlign", "Shift: TShiftState", "Glyph: TBitmap",
        "Icon: TIcon", "Picture: TPicture", "MenuAnimation: TMenuAnimation", "GridOptions: TGridOptions",
        "OpenOptions: TOpenOptions", "FontDialogOptions: TFontDialogOptions",
        "ColorDialogOptions: TColorDialogOptions", "PrintDialogOptions: TPrintDialogOptions",
        "FindOptions: TFindOptions" };
    EXPECT_EQ(PropertyNames(inspector::TSampleComponent::StaticClass()), expected);
}

// Each set is read and written by its element names, the first and the
// last element of each standing for its whole range.
TEST(SampleComponent, SetsAreReadAndWrittenByTheirElementNames)
{
    // Bits is the stored value, in which element n has the value 1 shifted left by n.
    struct TCase {
        const char* Property;
        const char* Text;
        uint32_t Bits;
    };
    // The last element fixes the length of each set: goThumbTracking gives 0x4000, which is bit
    // 14, so GridOptions has fifteen elements. An element added or dropped before the last one
    // shifts that bit and fails the case.
    const TCase cases[] = {
        { "FontStyles", "[fsBold, fsStrikeOut]", 0x9 },
        { "BorderIcons", "[biSystemMenu, biHelp]", 0x9 },
        { "MenuAnimation", "[maLeftToRight, maNone]", 0x11 },
        { "Anchors", "[akLeft, akBottom]", 0x9 },
        { "GridOptions", "[goFixedVertLine, goThumbTracking]", 0x4001 },
        { "OpenOptions", "[ofReadOnly, ofEnableSizing]", 0x80001 },
        { "FontDialogOptions", "[fdAnsiOnly, fdApplyButton]", 0x8001 },
        { "ColorDialogOptions", "[cdFullOpen, cdAnyColor]", 0x11 },
        { "PrintDialogOptions", "[poPrintToFile, poDisablePrintToFile]", 0x21 },
        { "FindOptions", "[frDown, frShowHelp]", 0x1001 },
    };
    inspector::TSampleComponent sample;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Property);
        const PPropInfo prop = GetPropInfo(&sample, c.Property);
        ASSERT_NE(prop, nullptr);
        // The text goes in through the reader, is checked as bits and then written out again, so a
        // mistake shared by reader and writer still shows in the middle check.
        ReadPropertyValue(sample, prop, c.Text);
        EXPECT_EQ(static_cast<uint32_t>(GetOrdProp(&sample, prop)), c.Bits);
        EXPECT_EQ(PropertyValueText(sample, prop), c.Text);
    }
}

TEST(SampleComponent, ShortStringRefusesMoreThan255Characters)
{
    inspector::TSampleComponent sample;
    const PPropInfo prop = GetPropInfo(&sample, "ShortStringProp");
    SetStrProp(&sample, prop, std::string(255, 'a'));
    // The longer string uses another letter, so the last check would notice even a shortened copy
    // of it; a refused write must leave the old 255 characters.
    EXPECT_THROW(SetStrProp(&sample, prop, std::string(256, 'b')), ERangeError);
    EXPECT_EQ(GetStrProp(&sample, prop), std::string(255, 'a'));
}

// A page fills its page control below the tabs whatever its own Left and
// Top say, and what it holds is placed from there.
TEST(ClientBounds, WhatAPageHoldsIsPlacedFromWhereThePageIsShown)
{
    TForm form;
    // Insert hands the object to the form, which owns it from then on, while SetParent separately
    // decides what it is placed in. The references stay usable because the form outlives them.
    auto& pages = *form.Insert(std::make_unique<TPageControl>());
    pages.SetLeft(10);
    pages.SetTop(20);
    pages.SetWidth(200);
    pages.SetHeight(150);
    auto& sheet = *form.Insert(std::make_unique<TTabSheet>());
    sheet.SetParent(&pages);
    // These two values must have no effect: the page is expected at 10 plus the inset, not at 110
    // or beyond.
    sheet.SetLeft(100);
    sheet.SetTop(100);
    auto& button = *form.Insert(std::make_unique<TButton>());
    button.SetParent(&sheet);
    button.SetLeft(5);
    button.SetTop(6);
    button.SetWidth(30);
    button.SetHeight(12);
    TRect page;
    TRect held;
    ASSERT_TRUE(inspector::ClientBounds(form, sheet, page));
    ASSERT_TRUE(inspector::ClientBounds(form, button, held));
    EXPECT_EQ(page.Left, 10 + inspector::PageInset);
    EXPECT_EQ(page.Top, 20 + inspector::PageTabsHeight);
    // The button's own 5 and 6 count from the shown corner of the page, so the offsets of page
    // control, page and button add up along the chain of parents.
    EXPECT_EQ(held.Left, page.Left + 5);
    EXPECT_EQ(held.Top, page.Top + 6);
    EXPECT_EQ(held.Right, held.Left + 30);
}

// Every component of the demo form can be seen and clicked: none covers
// another placed in the same parent, and each lies within the form.
TEST(DemoForm, NothingOverlapsAndEverythingIsOnTheForm)
{
    const auto form = inspector::CreateDemoForm();
    const auto& typed = ClassCast<TForm>(*form);
    // The parent is kept beside the bounds because only components with the same parent are
    // compared.
    struct TPlaced {
        TComponent* Component;
        const TComponent* Parent;
        TRect Bounds;
    };
    std::vector<TPlaced> placed;
    for (int32_t i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        TRect bounds;
        // A component without bounds ends the test here, since the checks below would read a
        // rectangle that was not filled in.
        ASSERT_TRUE(inspector::ClientBounds(*form, *component, bounds)) << component->Name();
        EXPECT_GE(bounds.Left, 0) << component->Name();
        EXPECT_GE(bounds.Top, 0) << component->Name();
        EXPECT_LE(bounds.Right, typed.GetWidth()) << component->Name();
        // The lower limit is 20 less than the form's height, so a component ending exactly there
        // still passes.
        EXPECT_LE(bounds.Bottom, typed.GetHeight() - 20) << component->Name();
        placed.push_back({ component, component->GetParentComponent(), bounds });
    }
    for (size_t i = 0; i < placed.size(); ++i) {
        // Starting after i takes each pair once and never compares a component with itself.
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // A component held by another naturally lies on top of it, which is no overlap in the
            // sense meant here.
            if (placed[i].Parent != placed[j].Parent)
                continue;
            const TRect& a = placed[i].Bounds;
            const TRect& b = placed[j].Bounds;
            // Right and Bottom lie just past the component, so touching edges count as apart: one
            // ending at 50 and another starting at 50 do not overlap.
            const bool apart = a.Right <= b.Left || b.Right <= a.Left || a.Bottom <= b.Top || b.Bottom <= a.Top;
            EXPECT_TRUE(apart) << placed[i].Component->Name() << " and " << placed[j].Component->Name();
        }
    }
    // Keeps the test from passing on a form that holds little or nothing, where the loops would
    // have no pairs to check.
    EXPECT_GE(placed.size(), 8u);
}

TEST(DemoForm, HoldsTheButtonLabelAndTwoSamples)
{
    const auto form = inspector::CreateDemoForm();
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_TRUE(form->Is<TForm>());
    const std::pair<const char*, const TClassInfo*> children[] = {
        { "Button1", &TButton::StaticClass() },
        { "Label1", &TLabel::StaticClass() },
        { "Sample1", &inspector::TSampleComponent::StaticClass() },
        { "Sample2", &inspector::TSampleComponent::StaticClass() },
    };
    // Must stop the test when it fails, because the loop reads the first four components by index.
    // More may follow them, but these four keep their places.
    ASSERT_GT(form->ComponentCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(form->Components(i)->Name(), children[i].first);
        // Class information is compared by address, so the component must be of exactly this
        // class.
        EXPECT_EQ(&form->Components(i)->ClassType(), children[i].second);
    }
    const TComponent* sample = form->FindComponent("Sample1");
    // A TColor has red in its lowest byte, so this is red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(GetOrdProp(sample, GetPropInfo(sample, "Color")), 0x00332211);
    EXPECT_EQ(GetOrdProp(sample, GetPropInfo(sample, "Width")), 100);
    // A TDateTime counts days, with the time as the fraction, so .5 is noon. The value is exact in
    // binary, which makes a plain equality check sound.
    EXPECT_EQ(GetFloatProp(sample, GetPropInfo(sample, "Created")), 45350.5L);
}

}
