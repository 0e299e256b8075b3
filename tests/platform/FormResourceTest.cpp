/*
 * Reads form texts into objects and checks what arrives: component fields filled by name, events
 * bound to handlers found by name, and errors with their exact position and wording. The component
 * classes describe themselves in StaticClass, and the texts name those classes, so the suite
 * registers them before the first test runs. The tests then read, write and reread texts, and call
 * the bound events to see which form instance answers.
 */
#include "platform/formfile/FormFile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

using TCountEvent = TEvent<TObject*, int32_t&>;

PTypeInfo TypeInfo_TCountEvent()
{
    // Static, so each call returns the same pointer; the knob's event and the form's method both
    // refer to this one description. The true flag belongs to the parameter passed by reference.
    static const TTypeInfo info
        = MakeMethodType("TCountEvent", { { "Sender", "TObject", false }, { "Count", "Integer", true } });
    return &info;
}

// A component with two events of different method types; it remembers the
// component its text was nested in.
class TKnob : public TComponent {
public:
    VCL_CLASS(TKnob)
    void SetParentComponent(TComponent* parent) override { FNestedIn = parent; }

    TNotifyEvent OnClick;
    TCountEvent OnCount;
    // Stays null until SetParentComponent is called. It records nesting, which can differ from the
    // owner.
    TComponent* FNestedIn = nullptr;
};

const TClassInfo& TKnob::StaticClass()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const auto info = TClassBuilder<TKnob>("TKnob", &TComponent::StaticClass())
                                 .Event("OnClick", TypeInfo_TNotifyEvent(), &TKnob::OnClick)
                                 .Event("OnCount", TypeInfo_TCountEvent(), &TKnob::OnCount)
                                 .Creatable()
                                 .Build();
    return *info;
}

// Registered like the others but not a TKnob, so it serves as the wrong class for both the root
// and a field.
class TOtherPart : public TComponent {
public:
    VCL_CLASS(TOtherPart)
};

const TClassInfo& TOtherPart::StaticClass()
{
    static const auto info = TClassBuilder<TOtherPart>("TOtherPart", &TComponent::StaticClass()).Creatable().Build();
    return *info;
}

// A form whose layout comes from a resource: two published fields and the
// handlers its events are bound to.
class TKnobForm : public TComponent {
public:
    VCL_CLASS(TKnobForm)
    void KnobClick(TObject* sender) { Clicks.push_back(sender); }
    // Adds to the caller's variable instead of setting it, so a start value of 1 must come back as
    // 11 if the reference is passed through.
    void KnobCount(TObject*, int32_t& count) { count += 10; }

    TKnob* FirstKnob = nullptr;
    TKnob* SecondKnob = nullptr;
    // Senders in the order of the calls.
    std::vector<TObject*> Clicks;
};

const TClassInfo& TKnobForm::StaticClass()
{
    using T = TKnobForm;
    // These names are what the resource texts refer to. A method carries its event type with it,
    // which lets a handler of the wrong type be told apart from a missing one.
    static const auto info = TClassBuilder<T>("TKnobForm", &TComponent::StaticClass())
                                 .ComponentField("FirstKnob", &T::FirstKnob)
                                 .ComponentField("SecondKnob", &T::SecondKnob)
                                 .Method("KnobClick", TypeInfo_TNotifyEvent(), &T::KnobClick)
                                 .Method("KnobCount", TypeInfo_TCountEvent(), &T::KnobCount)
                                 .Creatable()
                                 .Build();
    return *info;
}

// SecondKnob sits inside FirstKnob, so that its nesting parent and its owner differ. It has no
// OnCount line, and that event must stay unbound.
const char* const KnobResource = R"(object KnobForm: TKnobForm
  object FirstKnob: TKnob
    OnClick = KnobClick
    OnCount = KnobCount
    object SecondKnob: TKnob
      OnClick = KnobClick
    end
  end
end
)";

class FormResourceTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterClass(TKnob::StaticClass());
        RegisterClass(TOtherPart::StaticClass());
        RegisterClass(TKnobForm::StaticClass());
    }

    // Returns an empty string when reading succeeds, so a text that is accepted by mistake shows
    // up as a message mismatch. The form is new on each call, and nothing from a failed read
    // reaches the next case.
    static std::string ResourceMessage(const std::string& text)
    {
        TKnobForm form;
        try {
            ReadComponentResource(form, text);
        } catch (const EParserError& e) {
            return e.Message();
        }
        return {};
    }
};

TEST_F(FormResourceTest, FillsFieldsAndBindsEventsToTheFormsMethods)
{
    TKnobForm form;
    ReadComponentResource(form, KnobResource);
    EXPECT_EQ(form.Name(), "KnobForm");
    // Both knobs belong to the form, although one is nested in the other. The check is an ASSERT
    // because the lines below use both entries.
    ASSERT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(form.FirstKnob, form.Components(0));
    EXPECT_EQ(form.SecondKnob, form.Components(1));
    EXPECT_EQ(form.FirstKnob->FNestedIn, &form);
    EXPECT_EQ(form.SecondKnob->FNestedIn, form.FirstKnob);

    // The second knob is clicked first, so the recorded list proves both the order and the sender
    // of each call.
    form.SecondKnob->OnClick(form.SecondKnob);
    form.FirstKnob->OnClick(form.FirstKnob);
    EXPECT_EQ(form.Clicks, (std::vector<TObject*> { form.SecondKnob, form.FirstKnob }));
    int32_t count = 1;
    form.FirstKnob->OnCount(form.FirstKnob, count);
    EXPECT_EQ(count, 11);
    EXPECT_FALSE(form.SecondKnob->OnCount);
}

TEST_F(FormResourceTest, EventsAreWrittenByMethodNameAndReadBack)
{
    TKnobForm form;
    ReadComponentResource(form, KnobResource);
    // A handler attached by code has no name to write.
    form.SecondKnob->OnCount = [](TObject*, int32_t&) { };
    // The writer lists the owned components one after the other.
    const std::string text = WriteComponentText(form);
    // The nesting is gone: SecondKnob is now a sibling of FirstKnob. It also has no OnCount line,
    // although a handler is attached.
    EXPECT_EQ(text,
        "object KnobForm: TKnobForm\n  object FirstKnob: TKnob\n    OnClick = KnobClick\n    OnCount = KnobCount\n"
        "  end\n  object SecondKnob: TKnob\n    OnClick = KnobClick\n  end\nend\n");

    TKnobForm again;
    ReadComponentResource(again, text);
    // The click must land in the form that was read last. If the handler were still tied to the
    // first form, its Clicks would not be empty below.
    again.SecondKnob->OnClick(nullptr);
    EXPECT_EQ(again.Clicks.size(), 1u);
    EXPECT_TRUE(form.Clicks.empty());
}

TEST_F(FormResourceTest, AResourceThatDoesNotFitTheFormIsAClearError)
{
    struct TCase {
        const char* Text;
        const char* Message;
    };
    const TCase cases[] = {
        { "object F: TOtherPart\nend\n", "Line 1, column 11: The resource is for class TOtherPart, not TKnobForm" },
        { "object F: TKnobForm\n  object FirstKnob: TKnob\n    OnClick = Missing\n  end\nend\n",
            "Line 3, column 15: Method 'Missing' does not exist in TKnobForm" },
        { "object F: TKnobForm\n  object FirstKnob: TKnob\n    OnClick = KnobCount\n  end\nend\n",
            "Line 3, column 15: Method 'KnobCount' of TKnobForm is a TCountEvent, not the TNotifyEvent property "
            "'OnClick' needs" },
        { "object F: TKnobForm\n  object FirstKnob: TKnob\n    OnClick = 3\n  end\nend\n",
            "Line 3, column 15: expected a method name for property 'OnClick' but found '3'" },
        { "object F: TKnobForm\n  object ThirdKnob: TKnob\n  end\nend\n",
            "Line 2, column 10: Field 'ThirdKnob' does not exist in TKnobForm" },
        { "object F: TKnobForm\n  object FirstKnob: TOtherPart\n  end\nend\n",
            "Line 2, column 21: Field 'FirstKnob' of TKnobForm cannot hold a TOtherPart" },
        { "object F: TKnobForm\n  object FirstKnob: TNoSuchClass\n  end\nend\n",
            "Line 2, column 21: Class TNoSuchClass not found" },
        { "object F: TKnobForm\n  object FirstKnob: TKnob\n  end\nend\n",
            "Line 5, column 1: Field 'SecondKnob' of TKnobForm is not in the resource" },
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ResourceMessage(c.Text), c.Message);
    }
}

TEST_F(FormResourceTest, NilUnbindsAndAPlainFormBindsToItsRoot)
{
    // OnClick of FirstKnob is set twice; the later nil must win over the earlier method.
    const std::string text = "object F: TKnobForm\n  object FirstKnob: TKnob\n    OnClick = KnobClick\n    OnClick = nil\n"
                             "  end\n  object SecondKnob: TKnob\n    OnClick = KnobClick\n  end\nend\n";
    // No form is passed in here: the root is created from the class name in the text, and handler
    // names are then looked up in that new object.
    std::unique_ptr<TComponent> root = ReadComponentText(text);
    auto& form = ClassCast<TKnobForm>(*root);
    EXPECT_FALSE(form.FirstKnob->OnClick);
    form.SecondKnob->OnClick(nullptr);
    EXPECT_EQ(form.Clicks.size(), 1u);
}

}
