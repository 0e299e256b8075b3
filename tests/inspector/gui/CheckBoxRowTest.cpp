// Boolean and set-element rows toggle with a click on their check box or
// Space on the current row, each toggle one undo step.

#include "WindowTestSupport.h"

namespace {

using namespace vcl;
using namespace inspector;
using namespace inspector::testing;

using CheckBoxRowTest = WindowTest;

TEST_F(CheckBoxRowTest, AClickOnTheBoxOrSpaceTogglesTheRow)
{
    Select({ "Sample1" });
    Grid().SetExpanded("FontStyles", true);
    struct TCase {
        const char* Path;
        const char* Property;
        int64_t Before;
        int64_t After;
    };
    // Sample1 is visible, and its font styles are [fsBold].
    const int64_t bold = 1 << 0;
    const int64_t italic = 1 << 1;
    for (const TCase& c :
        { TCase { "Visible", "Visible", 1, 0 }, TCase { "FontStyles.fsItalic", "FontStyles", bold, bold | italic },
            TCase { "FontStyles.fsBold", "FontStyles", bold, 0 } }) {
        SCOPED_TRACE(c.Path);
        ASSERT_EQ(Ord(Component("Sample1"), c.Property), c.Before);
        const int steps = static_cast<int>(Window().Document().UndoCount());
        const QRect box = Grid().CheckBoxRect(Line(c.Path));
        ASSERT_FALSE(box.isEmpty());
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, box.center());
        EXPECT_EQ(Ord(Component("Sample1"), c.Property), c.After);
        EXPECT_EQ(Grid().CurrentPath(), c.Path);
        EXPECT_EQ(Grid().Editor(), nullptr) << "a click on the box opens no editor";
        EXPECT_EQ(static_cast<int>(Window().Document().UndoCount()), steps + 1);

        // Space on the current row toggles it back.
        Grid().setFocus();
        QTest::keyClick(Grid().viewport(), Qt::Key_Space);
        EXPECT_EQ(Ord(Component("Sample1"), c.Property), c.Before);
        EXPECT_EQ(Grid().Editor(), nullptr);
        EXPECT_EQ(static_cast<int>(Window().Document().UndoCount()), steps + 2);
        Window().Document().Undo();
        EXPECT_EQ(Ord(Component("Sample1"), c.Property), c.After);
        Window().Document().Undo();
        EXPECT_EQ(Ord(Component("Sample1"), c.Property), c.Before);
    }

    // A click on the value's text beside the box edits it, as on any row;
    // other rows have no box and Space types there.
    const QRect value = Grid().ValueRect(Line("Visible"));
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, QPoint(value.right() - 4, value.center().y()));
    EXPECT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Ord(Component("Sample1"), "Visible"), 1);
    EXPECT_TRUE(Grid().CheckBoxRect(Line("Width")).isEmpty());
    Grid().CancelEdit();
    ASSERT_TRUE(Grid().SetCurrentPath("StringProp"));
    Grid().setFocus();
    QTest::keyClick(Grid().viewport(), Qt::Key_Space);
    ASSERT_NE(Grid().Editor(), nullptr);
    EXPECT_EQ(Grid().Editor()->LineEdit()->text(), " ");
}

TEST_F(CheckBoxRowTest, ToggleChecksAllComponentsWhoseValuesDiffer)
{
    SetOrdProp(&Component("Sample2"), GetPropInfo(&Component("Sample2"), "Visible"), 0);
    Select({ "Sample1", "Sample2" });
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CheckBoxRect(Line("Visible")).center());
    EXPECT_EQ(Ord(Component("Sample1"), "Visible"), 1);
    EXPECT_EQ(Ord(Component("Sample2"), "Visible"), 1);
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, Grid().CheckBoxRect(Line("Visible")).center());
    EXPECT_EQ(Ord(Component("Sample1"), "Visible"), 0);
    EXPECT_EQ(Ord(Component("Sample2"), "Visible"), 0);
}

}
