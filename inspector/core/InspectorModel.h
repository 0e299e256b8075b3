#pragma once

// The inspector's model of the selected components: one row per common
// published property, each with the editor the registry picks for it, and
// nested rows made by an editor's GetProperties when they are asked for.
// The command-line inspector drives it; a graphical one can show it.

#include "host/DsgnIntf.h"
#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace inspector {

class TFormDocument;

class TInspectorRow {
public:
    TInspectorRow(std::unique_ptr<dsgn::TPropertyEditor> editor, TInspectorRow* parent);
    TInspectorRow(const TInspectorRow&) = delete;
    TInspectorRow& operator=(const TInspectorRow&) = delete;
    ~TInspectorRow();

    dsgn::TPropertyEditor& Editor() const { return *FEditor; }
    TInspectorRow* Parent() const { return FParent; }
    // The editor's row label.
    std::string Name() const;
    // The labels from the top-level row down, joined with ".".
    std::string Path() const;
    bool HasSubRows() const;
    // The editor's sub-properties, made on the first call.
    const std::vector<std::unique_ptr<TInspectorRow>>& SubRows();
    // The sub-rows made so far; none before the first SubRows.
    const std::vector<std::unique_ptr<TInspectorRow>>& MadeSubRows() const { return FSubRows; }

private:
    // Declared before the sub-rows so the nested editors, which act on
    // this editor's property, go first.
    std::unique_ptr<dsgn::TPropertyEditor> FEditor;
    TInspectorRow* FParent = nullptr;
    std::vector<std::unique_ptr<TInspectorRow>> FSubRows;
    bool FSubRowsMade = false;
};

class TInspectorModel {
public:
    // The form is not owned; it must outlive the model.
    explicit TInspectorModel(vcl::TComponent& form);
    TInspectorModel(const TInspectorModel&) = delete;
    TInspectorModel& operator=(const TInspectorModel&) = delete;
    ~TInspectorModel();

    vcl::TComponent& Form() const { return FForm; }
    dsgn::TFormDesigner& Designer() { return FDesigner; }

    // The form itself by its name, else a component the form owns (ASCII
    // case ignored); nullptr when there is none.
    vcl::TComponent* FindComponent(const std::string& name) const;
    // The first becomes index 0. The rows are made anew.
    void Select(std::vector<vcl::TPersistent*> selection);
    const std::vector<vcl::TPersistent*>& Selection() const { return FDesigner.Selection(); }

    // The page shown: the properties, or the events (OnClick and the
    // like). Rows() are the page's; the rows are made anew.
    enum class TPage : uint8_t { pgProperties, pgEvents };
    TPage Page() const { return FPage; }
    void SetPage(TPage page);

    const std::vector<std::unique_ptr<TInspectorRow>>& Rows() const { return FRows; }
    // The rows of the other page, made on the first call after the rows
    // were made anew.
    const std::vector<std::unique_ptr<TInspectorRow>>& OtherPageRows();
    // The events' rows, whichever page is shown.
    const std::vector<std::unique_ptr<TInspectorRow>>& EventRows();
    // A row by its path ("Color.Red", "Font.Size"), each part matched with
    // a row's name without regard to case, on the page shown and then on
    // the other; nullptr when there is none.
    TInspectorRow* FindRow(const std::string& path);

    // Makes the rows anew for the current selection.
    void Rebuild();
    // Frees every row and its editor, until the next Rebuild or Select.
    void ReleaseRows() { FRows.clear(); }

    static std::vector<std::string> GetValues(TInspectorRow& row);
    // The names of the row's attributes, in bit order.
    static std::vector<std::string> GetAttributeNames(TInspectorRow& row);
    static std::string GetEditorClassName(const TInspectorRow& row);
    // The loaded package the row's editor class comes from; empty for the
    // stock editors and those the program registers itself.
    static std::string GetEditorPackageName(const TInspectorRow& row);

    // Draws the row's value cell with the inspector's colours: window text
    // on the window colour, or highlight text on the highlight colour for
    // the selected row.
    static void DrawValue(TInspectorRow& row, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected);
    static std::unique_ptr<vcl::TBitmap> DrawValueBitmap(
        TInspectorRow& row, int32_t width, int32_t height, bool selected);

    // Draws one entry of the row's drop-down list as DrawValue draws the
    // value cell, through the editor's list hook.
    static void DrawListEntry(
        TInspectorRow& row, const std::string& value, vcl::TCanvas& canvas, const vcl::TRect& rect, bool selected);
    // The row's drop-down list as a host draws it: each entry measured from
    // the canvas's text size through the editor's list hooks, the entries
    // one under another in the order GetValues gives them, the current
    // value's entry selected. Width 0: the widest measured entry.
    // ECommandError when the row has no values or they have no height.
    static std::unique_ptr<vcl::TBitmap> DrawValueListBitmap(TInspectorRow& row, int32_t width);

private:
    // The form document is the one road for every write: it records each
    // for undo and tells every view, so only it may write through a model.
    friend class TFormDocument;

    // The writes: hand the text to the row's SetValue, or call its Edit.
    // The rows stay and show the new values, unless the write replaced an
    // object that a row shows (a class property): then the rows are made
    // anew and every row reference is stale (also when the editor raised,
    // which the caller sees).
    void SetValue(TInspectorRow& row, const std::string& text);
    void Edit(TInspectorRow& row);

    template<typename Write>
    void WriteThenRefresh(const TInspectorRow& row, Write write);

    std::vector<std::unique_ptr<TInspectorRow>> MakeRows(TPage page);

    vcl::TComponent& FForm;
    dsgn::TFormDesigner FDesigner;
    TPage FPage = TPage::pgProperties;
    std::vector<std::unique_ptr<TInspectorRow>> FRows;
    std::vector<std::unique_ptr<TInspectorRow>> FOtherRows;
    bool FOtherRowsMade = false;
};

}
