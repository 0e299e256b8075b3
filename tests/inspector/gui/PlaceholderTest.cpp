// Components of classes nobody registered in the window: drawn where their
// text places them, marked as unknown in the structure view, selected and
// moved on the design surface as one undo step that the form file keeps,
// and copied and pasted with everything they hold.

#include "WindowTestSupport.h"

#include "../ProgramRunSupport.h"
#include "inspector/cli/BatchInterpreter.h"
#include "inspector/core/ComponentTree.h"
#include "inspector/gui/DesignSurface.h"
#include "inspector/gui/StructureView.h"
#include "platform/Controls.h"
#include "platform/formfile/FormFile.h"
#include "platform/formfile/FormKept.h"

#include <QTreeWidget>

#include <sstream>

namespace {

using namespace vcl;
using namespace inspector::testing;

const std::string PlaceholderForm = "object Form1: TForm\n"
                                    "  Width = 500\n"
                                    "  Height = 400\n"
                                    "  object Panel1: TPanel\n"
                                    "    Left = 100\n"
                                    "    Top = 40\n"
                                    "    Width = 240\n"
                                    "    Height = 160\n"
                                    "    object Fancy1: TFancyWidget\n"
                                    "      Left = 10\n"
                                    "      Top = 20\n"
                                    "      Width = 120\n"
                                    "      Height = 60\n"
                                    "      Knobs = (\n"
                                    "        1\n"
                                    "        2)\n"
                                    "      Dial.Face = fcRound\n"
                                    "      object Knob1: TFancyKnob\n"
                                    "        Turns = 3\n"
                                    "      end\n"
                                    "    end\n"
                                    "  end\n"
                                    "  object Gadget1: TGadget\n"
                                    "    Mode = gmFast\n"
                                    "  end\n"
                                    "end\n";

class PlaceholderTest : public WindowTest {
protected:
    virtual std::string FormText() const { return PlaceholderForm; }

    void SetUp() override
    {
        WindowTest::SetUp();
        WriteFile(FFile.Str(), FormText());
        ::testing::internal::CaptureStderr();
        const bool opened = Window().OpenFile(QString::fromStdString(FFile.Str()));
        ::testing::internal::GetCapturedStderr();
        ASSERT_TRUE(opened);
    }

    std::string Run(const std::string& script)
    {
        std::istringstream in(script);
        std::ostringstream out;
        inspector::TBatchInterpreter interpreter(Window().Document(), out);
        EXPECT_EQ(interpreter.Run(in), 0) << script << out.str();
        return out.str();
    }

    QRect Bounds(const std::string& name) { return Window().Surface().BoundsOf(Component(name)); }

    void Drag(const QPoint& from, const QPoint& by)
    {
        inspector::gui::TDesignSurface& surface = Window().Surface();
        QTest::mousePress(&surface, Qt::LeftButton, {}, from);
        QTest::mouseMove(&surface, from + by / 2);
        QTest::mouseMove(&surface, from + by);
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, from + by);
    }

    TTempPath FFile { "placeholders.txt" };
};

TEST_F(PlaceholderTest, PlaceholdersShowWhereTheirTextPutsThemAndAsUnknown)
{
    // Within the panel that holds it, at its kept place and size.
    EXPECT_EQ(Bounds("Fancy1"), QRect(Bounds("Panel1").topLeft() + QPoint(10, 20), QSize(120, 60)));
    // No place and no size: an icon at the form's corner.
    const QPoint corner = Bounds("Panel1").topLeft() - QPoint(100, 40);
    EXPECT_EQ(Bounds("Gadget1"), QRect(corner, QSize(inspector::NonVisualIconSize, inspector::NonVisualIconSize)));

    inspector::gui::TStructureView& tree = Window().Structure();
    QTreeWidgetItem* fancy = tree.ItemOf(Component("Fancy1"));
    ASSERT_NE(fancy, nullptr);
    EXPECT_EQ(fancy->text(0).toStdString(), "Fancy1: TFancyWidget (unknown)");
    EXPECT_EQ(fancy->parent(), tree.ItemOf(Component("Panel1")));
    ASSERT_EQ(fancy->childCount(), 1);
    EXPECT_EQ(fancy->child(0)->text(0).toStdString(), "Knob1: TFancyKnob (unknown)");

    // A click selects it; none of its rows can be written.
    QTest::mouseClick(&Window().Surface(), Qt::LeftButton, {}, Bounds("Fancy1").center());
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Fancy1") });
    ASSERT_FALSE(Window().Model().Rows().empty());
    for (const auto& row : Window().Model().Rows())
        EXPECT_TRUE(row->Editor().GetAttributes() & dsgn::paReadOnly) << row->Name();
}

// A placeholder in a panel goes with the panel, is drawn within it and is
// found where it went.
TEST_F(PlaceholderTest, APlaceholderGoesWithItsPanel)
{
    const QRect was = Bounds("Fancy1");
    // Pressed beside the placeholder, which covers the panel's middle.
    const QPoint inPanel = Bounds("Panel1").bottomRight() - QPoint(10, 10);
    QTest::mouseClick(&Window().Surface(), Qt::LeftButton, {}, inPanel);
    ASSERT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Panel1") });
    Drag(inPanel, QPoint(40, 20));
    EXPECT_EQ(Bounds("Fancy1"), was.translated(40, 20));
    EXPECT_EQ(KeptValue(Component("Fancy1"), "Left"), "10");
    EXPECT_EQ(Window().Surface().ComponentAt(was.translated(40, 20).center()), &Component("Fancy1"));
    EXPECT_EQ(Window().Surface().ComponentAt(was.topLeft() + QPoint(2, 2)), &Window().Form());
}

TEST_F(PlaceholderTest, AMovedPlaceholderKeepsItsPlaceAndAllItHoldsThroughCopyAndPaste)
{
    const QRect was = Bounds("Fancy1");
    QTest::mouseClick(&Window().Surface(), Qt::LeftButton, {}, was.center());
    // Dragged with a control of ours: one step for both.
    QTest::mouseClick(&Window().Surface(), Qt::LeftButton, Qt::ControlModifier, Bounds("Gadget1").center());
    Drag(was.center(), QPoint(30, 12));
    EXPECT_EQ(Bounds("Fancy1"), was.translated(30, 12));
    EXPECT_EQ(KeptValue(Component("Fancy1"), "Left"), "40");
    EXPECT_EQ(KeptValue(Component("Gadget1"), "Top"), "12");
    EXPECT_EQ(Window().Document().UndoCount(), 1u);
    EXPECT_EQ(Window().Document().UndoText(), "Change Left, Top");
    // The grid's kept rows show the new place.
    Select({ "Fancy1" });
    EXPECT_EQ(Window().Model().FindRow("Left")->Editor().GetValue(), "40");

    // Saved, only the lines of the place differ; Gadget1 gained its own.
    ASSERT_TRUE(Window().SaveFile(QString::fromStdString(FFile.Str())));
    std::string moved = PlaceholderForm;
    moved.replace(moved.find("      Left = 10"), 15, "      Left = 40");
    moved.replace(moved.find("      Top = 20"), 14, "      Top = 32");
    moved.insert(moved.find("  end\nend\n"), "    Left = 30\n    Top = 12\n");
    EXPECT_EQ(ReadFile(FFile.Str()), moved);

    // Undone, both are back where they were read; redone, moved again.
    ASSERT_TRUE(Window().Document().Undo());
    EXPECT_EQ(Bounds("Fancy1"), was);
    EXPECT_EQ(KeptValue(Component("Gadget1"), "Left"), std::nullopt);
    EXPECT_EQ(WriteComponentText(Window().Form()), PlaceholderForm);
    ASSERT_TRUE(Window().Document().Redo());
    EXPECT_EQ(WriteComponentText(Window().Form()), moved);

    // Copied with its panel and pasted: the copy holds every kept line and
    // its child, at the new place.
    const std::string copied = Run("copy Panel1 -\n");
    for (const char* line : { "Left = 40", "Top = 32", "Width = 120", "Knobs = (", "Dial.Face = fcRound",
             "object Knob1: TFancyKnob", "Turns = 3" })
        EXPECT_NE(copied.find(line), std::string::npos) << line << "\n" << copied;
    TTempPath clip("clip.txt");
    WriteFile(clip.Str(), copied);
    EXPECT_EQ(Run("paste " + clip.Str() + "\n"), "Panel2\nFancyWidget1\nFancyKnob1\n");
    TComponent& pasted = Component("FancyWidget1");
    EXPECT_EQ(FormClassName(pasted), "TFancyWidget");
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>> {
             { "Left", "40" }, { "Top", "32" }, { "Height", "60" }, { "Knobs", "( 1 2)" }, { "Dial.Face", "fcRound" } })
        EXPECT_EQ(KeptValue(pasted, path), value) << path;
    EXPECT_EQ(KeptValue(Component("FancyKnob1"), "Turns"), "3");
    EXPECT_EQ(inspector::TreeParent(Window().Form(), pasted), &Component("Panel2"));
    EXPECT_EQ(Bounds("FancyWidget1").size(), QSize(120, 60));

}

// Controls of ours that the form file nests in a placeholder (directly, or
// in a panel of ours that is in one) have no parent control, yet are
// placed, drawn and found inside it.
const std::string KnownInsideForm = "object Form1: TForm\n"
                                    "  Width = 500\n"
                                    "  Height = 400\n"
                                    "  object Fancy1: TFancyWidget\n"
                                    "    Left = 100\n"
                                    "    Top = 40\n"
                                    "    Width = 240\n"
                                    "    Height = 160\n"
                                    "    object Button1: TButton\n"
                                    "      Left = 10\n"
                                    "      Top = 20\n"
                                    "      Width = 60\n"
                                    "      Height = 24\n"
                                    "    end\n"
                                    "    object Panel1: TPanel\n"
                                    "      Left = 90\n"
                                    "      Top = 50\n"
                                    "      Width = 120\n"
                                    "      Height = 80\n"
                                    "      object Button2: TButton\n"
                                    "        Left = 8\n"
                                    "        Top = 10\n"
                                    "        Width = 50\n"
                                    "        Height = 22\n"
                                    "      end\n"
                                    "    end\n"
                                    "  end\n"
                                    "end\n";

class KnownInPlaceholderTest : public PlaceholderTest {
protected:
    std::string FormText() const override { return KnownInsideForm; }

    QPoint Corner() { return Window().Surface().ClientOrigin(Window().Form()); }
};

TEST_F(KnownInPlaceholderTest, ControlsInAPlaceholderAreDrawnAndFoundInsideIt)
{
    const struct {
        const char* Name;
        const char* In;
        QRect Expected;
    } cases[] = {
        { "Fancy1", nullptr, QRect(100, 40, 240, 160) },
        { "Button1", "Fancy1", QRect(10, 20, 60, 24) },
        { "Panel1", "Fancy1", QRect(90, 50, 120, 80) },
        { "Button2", "Panel1", QRect(8, 10, 50, 22) },
    };
    inspector::gui::TStructureView& tree = Window().Structure();
    for (const auto& each : cases) {
        const QPoint origin = each.In ? Bounds(each.In).topLeft() : Corner();
        EXPECT_EQ(Bounds(each.Name), each.Expected.translated(origin)) << each.Name;
        // Near the corner, beside what it holds.
        QTest::mouseClick(&Window().Surface(), Qt::LeftButton, {}, Bounds(each.Name).topLeft() + QPoint(3, 3));
        EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component(each.Name) }) << each.Name;
        ASSERT_NE(tree.ItemOf(Component(each.Name)), nullptr) << each.Name;
        EXPECT_EQ(
            tree.ItemOf(Component(each.Name))->parent(), tree.ItemOf(each.In ? Component(each.In) : Window().Form()))
            << each.Name;
    }
    // Where the form's own coordinates would have put the button is the
    // form's empty area.
    EXPECT_EQ(Window().Surface().ComponentAt(QRect(10, 20, 60, 24).translated(Corner()).center()), &Window().Form());

    // The button is painted: its area looks otherwise once it is gone.
    const QRect button = Bounds("Button1");
    const QImage with = Window().Surface().grab().toImage().copy(button);
    Window().Document().DeleteComponents({ &Component("Button1") });
    EXPECT_NE(Window().Surface().grab().toImage().copy(button), with);
}

TEST_F(KnownInPlaceholderTest, AMovedControlStaysInsideThePlaceholder)
{
    const QPoint inside = Bounds("Fancy1").topLeft();
    Select({ "Button1" });
    TypeValue("Left", "30");
    EXPECT_EQ(Bounds("Button1"), QRect(inside + QPoint(30, 20), QSize(60, 24)));
    EXPECT_EQ(Window().Surface().ComponentAt(Bounds("Button1").center()), &Component("Button1"));

    Drag(Bounds("Button1").center(), QPoint(16, 12));
    EXPECT_EQ(Bounds("Button1"), QRect(inside + QPoint(46, 32), QSize(60, 24)));
    EXPECT_EQ(Window().Surface().ComponentAt(Bounds("Button1").center()), &Component("Button1"));
    // What was under its old place before is found there again.
    EXPECT_EQ(Window().Surface().ComponentAt(inside + QPoint(32, 21)), &Component("Fancy1"));

    // A band drawn with Ctrl from inside the panel in the placeholder
    // meets the button there.
    inspector::gui::TDesignSurface& surface = Window().Surface();
    const QPoint from = Bounds("Panel1").topLeft() + QPoint(100, 60);
    const QPoint to = Bounds("Button2").center();
    QTest::mousePress(&surface, Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseMove(&surface, (from + to) / 2);
    QTest::mouseMove(&surface, to);
    QTest::mouseRelease(&surface, Qt::LeftButton, Qt::ControlModifier, to);
    EXPECT_EQ(Window().Model().Selection(), std::vector<TPersistent*> { &Component("Button2") });

    // The placeholder moved, what it holds goes with it.
    Drag(Bounds("Fancy1").bottomRight() - QPoint(3, 3), QPoint(-20, 10));
    EXPECT_EQ(Bounds("Fancy1").topLeft(), inside + QPoint(-20, 10));
    EXPECT_EQ(Bounds("Button1"), QRect(inside + QPoint(26, 42), QSize(60, 24)));
    EXPECT_EQ(Bounds("Button2").topLeft(), Bounds("Panel1").topLeft() + QPoint(8, 10));
    EXPECT_EQ(Bounds("Panel1").topLeft(), Bounds("Fancy1").topLeft() + QPoint(90, 50));
    EXPECT_EQ(Window().Surface().ComponentAt(Bounds("Button2").center()), &Component("Button2"));

    // Dragged with the placeholder, the button goes with it, not twice as
    // far: its own Left and Top stay.
    QTest::mouseClick(&Window().Surface(), Qt::LeftButton, Qt::ControlModifier, Bounds("Button1").center());
    ASSERT_EQ(Window().Model().Selection().size(), 2u);
    Drag(Bounds("Button1").center(), QPoint(5, 6));
    EXPECT_EQ(Bounds("Fancy1").topLeft(), inside + QPoint(-15, 16));
    EXPECT_EQ(Bounds("Button1"), QRect(inside + QPoint(31, 48), QSize(60, 24)));
    EXPECT_EQ(static_cast<TControl&>(Component("Button1")).GetLeft(), 46);

    // Taken into the panel, it is placed and found in there.
    Window().Document().MoveToParent({ &Component("Button1") }, &Component("Panel1"));
    const auto& button = static_cast<TControl&>(Component("Button1"));
    EXPECT_EQ(Bounds("Button1").topLeft(), Bounds("Panel1").topLeft() + QPoint(button.GetLeft(), button.GetTop()));
    EXPECT_EQ(Window().Surface().ComponentAt(Bounds("Button1").topLeft() + QPoint(2, 2)), &Component("Button1"));
}

// While a placeholder is dragged, it and what it holds are drawn where the
// release puts them.
TEST_F(KnownInPlaceholderTest, ADraggedPlaceholderIsShownWhereItGoes)
{
    inspector::gui::TDesignSurface& surface = Window().Surface();
    const QPoint from = Bounds("Fancy1").topLeft() + QPoint(3, 3);
    const QPoint by(30, 12);
    QTest::mousePress(&surface, Qt::LeftButton, {}, from);
    QTest::mouseMove(&surface, from + by / 2);
    QTest::mouseMove(&surface, from + by);
    const QRect area = Bounds("Fancy1").translated(by).adjusted(-6, -6, 6, 6);
    const QImage dragged = surface.grab().toImage().copy(area);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, from + by);
    ASSERT_EQ(Bounds("Fancy1").topLeft(), from - QPoint(3, 3) + by);
    EXPECT_EQ(surface.grab().toImage().copy(area), dragged);
}

}
