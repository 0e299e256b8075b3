/*
 * Turns the selected components into a tree of rows, one property editor in each, and keeps it in
 * step with what is written through it. Select and SetPage lead to Rebuild, which makes the shown
 * page's rows at once; the other page's rows and nested rows wait until something asks for them.
 * Writes run through WriteThenRefresh, which may rebuild, so a row reference held across a write,
 * a selection or a page change can be stale. The drawing functions work only on the row and canvas
 * or size they are given.
 */
#include "inspector/core/InspectorModel.h"

#include "inspector/core/CommandError.h"
#include "inspector/core/KeptRows.h"
#include "platform/Checked.h"
#include "platform/Packages.h"
#include "platform/SysUtils.h"

#include <algorithm>
#include <typeinfo>

namespace inspector {

using namespace vcl;

// ---- TInspectorRow --------------------------------------------------------

TInspectorRow::TInspectorRow(std::unique_ptr<dsgn::TPropertyEditor> editor, TInspectorRow* parent)
    : FEditor(std::move(editor))
    , FParent(parent)
{
}

TInspectorRow::~TInspectorRow() = default;

std::string TInspectorRow::Name() const
{
    return FEditor->GetName();
}

std::string TInspectorRow::Path() const
{
    return FParent ? FParent->Path() + "." + Name() : Name();
}

bool TInspectorRow::HasSubRows() const
{
    return (FEditor->GetAttributes() & dsgn::paSubProperties) != 0;
}

const std::vector<std::unique_ptr<TInspectorRow>>& TInspectorRow::SubRows()
{
    if (!FSubRowsMade && HasSubRows()) {
        // Collected aside and moved in at the end: if GetProperties throws, nothing half-made is
        // kept, the mark below stays unset and the next call tries again.
        std::vector<std::unique_ptr<TInspectorRow>> rows;
        FEditor->GetProperties([&](std::unique_ptr<dsgn::TPropertyEditor> editor) {
            if (editor)
                rows.push_back(std::make_unique<TInspectorRow>(std::move(editor), this));
        });
        FSubRows = std::move(rows);
    }
    FSubRowsMade = true;
    return FSubRows;
}

// ---- TInspectorModel ------------------------------------------------------

TInspectorModel::TInspectorModel(TComponent& form)
    : FForm(form)
    , FDesigner(&form)
{
}

TInspectorModel::~TInspectorModel() = default;

TComponent* TInspectorModel::FindComponent(const std::string& name) const
{
    // A form without a name must not match an empty search, hence the first test; a form's own
    // name wins over a component's.
    if (!FForm.Name().empty() && SameText(FForm.Name(), name))
        return &FForm;
    return FForm.FindComponent(name);
}

void TInspectorModel::Select(std::vector<TPersistent*> selection)
{
    // The shown editors go while the selection they were made for is still set.
    FRows.clear();
    FDesigner.SetSelection(std::move(selection));
    Rebuild();
}

std::vector<std::unique_ptr<TInspectorRow>> TInspectorModel::MakeRows(TPage page)
{
    std::vector<std::unique_ptr<TInspectorRow>> rows;
    if (!FDesigner.Selection().empty()) {
        dsgn::GetComponentProperties(
            FDesigner, FDesigner.Selection(),
            [&](std::unique_ptr<dsgn::TPropertyEditor> editor) {
                if (editor)
                    rows.push_back(std::make_unique<TInspectorRow>(std::move(editor), nullptr));
            },
            page == TPage::pgEvents ? dsgn::tkMethods : dsgn::tkProperties);
    }
    // What the form file held of one component that no class of ours knows.
    if (page == TPage::pgProperties && FDesigner.Selection().size() == 1) {
        GetKeptProperties(&FDesigner, *FDesigner.Selection().front(), [&](std::unique_ptr<dsgn::TPropertyEditor> editor) {
            rows.push_back(std::make_unique<TInspectorRow>(std::move(editor), nullptr));
        });
    }
    return rows;
}

void TInspectorModel::Rebuild()
{
    // The old editors go before the new ones are made.
    FRows.clear();
    FOtherRows.clear();
    // Only the shown page is made here; the cleared mark has OtherPageRows build the other one for
    // the current selection when asked.
    FOtherRowsMade = false;
    FRows = MakeRows(FPage);
}

void TInspectorModel::SetPage(TPage page)
{
    // Staying on the same page keeps the rows, and with them any references to them.
    if (page == FPage)
        return;
    FPage = page;
    Rebuild();
}

const std::vector<std::unique_ptr<TInspectorRow>>& TInspectorModel::OtherPageRows()
{
    if (!FOtherRowsMade) {
        FOtherRows = MakeRows(FPage == TPage::pgEvents ? TPage::pgProperties : TPage::pgEvents);
        FOtherRowsMade = true;
    }
    return FOtherRows;
}

const std::vector<std::unique_ptr<TInspectorRow>>& TInspectorModel::EventRows()
{
    return FPage == TPage::pgEvents ? FRows : OtherPageRows();
}

TInspectorRow* TInspectorModel::FindRow(const std::string& path)
{
    // A kept row's name is the whole dotted path the form file gave.
    for (const auto& row : FRows) {
        if (path.find('.') != std::string::npos && SameText(row->Name(), path))
            return row.get();
    }
    const size_t dot = path.find('.');
    const std::string first = path.substr(0, dot);
    bool onPage = false;
    for (const auto& row : FRows)
        onPage = onPage || SameText(row->Name(), first);
    // The first part alone decides the page, and the other page's rows are made only when the
    // shown page lacks it.
    const std::vector<std::unique_ptr<TInspectorRow>>* rows = onPage ? &FRows : &OtherPageRows();
    TInspectorRow* found = nullptr;
    size_t start = 0;
    // For "Font.Size" the first turn matches "Font" and moves `start` to 5; the second looks for
    // "Size" among its sub-rows, which are made if need be. A part without a match ends the walk
    // with nullptr.
    for (;;) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        found = nullptr;
        for (const auto& row : *rows) {
            if (SameText(row->Name(), part)) {
                found = row.get();
                break;
            }
        }
        if (!found || dot == std::string::npos)
            return found;
        rows = &found->SubRows();
        start = dot + 1;
    }
}

namespace {

// The objects the class-property rows made so far show, row by row and
// component by component. While a write leaves them as they were, every
// row made still stands for the same property of the same object, and the
// editors read the values afresh whenever they are asked.
void CollectObjects(const TInspectorRow& row, std::vector<const TObject*>& objects)
{
    const dsgn::TPropertyEditor& editor = row.Editor();
    if (editor.GetPropType()->Kind == TTypeKind::tkClass) {
        for (int32_t i = 0; i < editor.PropCount(); ++i) {
            // A property that cannot be read shows no object.
            try {
                objects.push_back(editor.GetObjectValueAt(i));
            } catch (const Exception&) {
                // The nullptr holds the place, so that the lists from before and after a write can
                // be compared entry by entry.
                objects.push_back(nullptr);
            }
        }
    }
    // Only rows already made are visited; SubRows would make new editors just to compare them.
    for (const auto& sub : row.MadeSubRows())
        CollectObjects(*sub, objects);
}

std::vector<const TObject*> ObjectsOf(const TInspectorRow& row)
{
    std::vector<const TObject*> objects;
    CollectObjects(row, objects);
    return objects;
}

const TInspectorRow& TopRowOf(const TInspectorRow& row)
{
    const TInspectorRow* top = &row;
    while (top->Parent())
        top = top->Parent();
    return *top;
}

}

// The rows are made anew only when the write replaced an object a row
// shows (a class property set, or an object dropped), since only then can
// the set of rows change; otherwise they stay, and show the new values. A
// write goes to its row's top-level property, so only the objects of that
// row and its sub-rows are compared: the cost does not grow with the rows.
template<typename Write>
void TInspectorModel::WriteThenRefresh(const TInspectorRow& row, Write write)
{
    const TInspectorRow& top = TopRowOf(row);
    // Only addresses are kept, to be compared and not followed, so the write may free an object
    // listed here.
    const std::vector<const TObject*> before = ObjectsOf(top);
    const auto refresh = [&] {
        // If Font.Size changes the font in place, both lists agree and the rows stay; a property
        // now showing another object, or none, makes them differ. Rebuild destroys `top` and the
        // written row, so nothing may use either afterwards.
        if (ObjectsOf(top) != before)
            Rebuild();
    };
    try {
        write();
    } catch (...) {
        // An editor may have replaced an object before it raised, so the rows are checked here too
        // before the error goes on.
        refresh();
        throw;
    }
    refresh();
}

void TInspectorModel::SetValue(TInspectorRow& row, const std::string& text)
{
    WriteThenRefresh(row, [&] { row.Editor().SetValue(text); });
}

void TInspectorModel::Edit(TInspectorRow& row)
{
    WriteThenRefresh(row, [&] { row.Editor().Edit(); });
}

std::vector<std::string> TInspectorModel::GetValues(TInspectorRow& row)
{
    std::vector<std::string> values;
    row.Editor().GetValues([&](const std::string& value) { values.push_back(value); });
    return values;
}

std::vector<std::string> TInspectorModel::GetAttributeNames(TInspectorRow& row)
{
    const dsgn::TPropertyAttributes attributes = row.Editor().GetAttributes();
    const std::vector<std::string>& names = dsgn::AttributeNames();
    std::vector<std::string> result;
    // Attribute bit n goes with name n: a value of 5, bits 0 and 2, gives the first and third
    // names.
    for (size_t bit = 0; bit < names.size() && bit < 16; ++bit) {
        if (attributes & (1u << bit))
            result.push_back(names[bit]);
    }
    return result;
}

std::string TInspectorModel::GetEditorClassName(const TInspectorRow& row)
{
    return row.Editor().ClassName();
}

std::string TInspectorModel::GetEditorPackageName(const TInspectorRow& row)
{
    // The editor's type information lies in the library that made it.
    const dsgn::TPropertyEditor& editor = row.Editor();
    // typeid on the reference gives the class the editor really is, not the TPropertyEditor it is
    // declared as.
    return vcl::PackageOfAddress(&typeid(editor));
}

void TInspectorModel::DrawValue(TInspectorRow& row, TCanvas& canvas, const TRect& rect, bool selected)
{
    // Colours are set and the cell cleared before the editor draws, so one that only writes text
    // gets the right colours on a clean ground.
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(selected ? clHighlight : clWindow);
    canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
    canvas.Pen().SetColor(selected ? clHighlightText : clWindowText);
    canvas.FillRect(rect);
    row.Editor().PropDrawValue(canvas, rect, selected);
}

std::unique_ptr<TBitmap> TInspectorModel::DrawValueBitmap(
    TInspectorRow& row, int32_t width, int32_t height, bool selected)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    DrawValue(row, bitmap->Canvas(), Rect(0, 0, width, height), selected);
    return bitmap;
}

void TInspectorModel::DrawListEntry(
    TInspectorRow& row, const std::string& value, TCanvas& canvas, const TRect& rect, bool selected)
{
    canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    canvas.Brush().SetColor(selected ? clHighlight : clWindow);
    canvas.Font().SetColor(selected ? clHighlightText : clWindowText);
    canvas.FillRect(rect);
    row.Editor().ListDrawValue(value, canvas, rect, selected);
}

std::unique_ptr<TBitmap> TInspectorModel::DrawValueListBitmap(TInspectorRow& row, int32_t width)
{
    dsgn::TPropertyEditor& editor = row.Editor();
    const std::vector<std::string> values = GetValues(row);
    if (values.empty())
        throw ECommandError("the row has no values to list");
    auto bitmap = std::make_unique<TBitmap>();
    TCanvas& canvas = bitmap->Canvas();
    std::vector<int32_t> heights;
    // Starting at 1 gives the bitmap some width even when every entry measures 0 or less.
    int32_t widest = 1;
    int32_t total = 0;
    // The bitmap cannot be sized until every entry is measured, so drawing waits for a second
    // pass. Each hook starts from the text's own size and may change it in place.
    for (const std::string& value : values) {
        int32_t entryWidth = canvas.TextWidth(value);
        int32_t entryHeight = canvas.TextHeight(value);
        editor.ListMeasureWidth(value, canvas, entryWidth);
        editor.ListMeasureHeight(value, canvas, entryHeight);
        widest = std::max(widest, entryWidth);
        // A negative height would pull later entries up over earlier ones, so it counts as 0.
        heights.push_back(std::max(entryHeight, 0));
        total = CheckedAdd(total, heights.back());
    }
    if (total == 0)
        throw ECommandError("the list entries have no height");
    bitmap->SetWidth(width > 0 ? width : widest);
    bitmap->SetHeight(total);
    // Entries are matched by exact text; when the current value is not in the list, none is drawn
    // selected.
    const std::string current = editor.GetValue();
    int32_t top = 0;
    // Heights of 13, 13 and 20 give a bitmap 46 high with entries at 0, 13 and 26. CheckedAdd has
    // already passed these same sums, so `top` cannot overflow.
    for (size_t i = 0; i < values.size(); ++i) {
        DrawListEntry(row, values[i], canvas, Rect(0, top, bitmap->GetWidth(), top + heights[i]), values[i] == current);
        top += heights[i];
    }
    return bitmap;
}

}
