/*
 * Builds the run-time descriptions of the types that published properties and events use, and
 * describes and copies the size constraints. Each type function keeps its description in a local
 * static built on the first call, so later calls return the same address. Event descriptions are
 * put together from small parameter records, two of which come from shared helpers. The
 * enumeration and event lists repeat declarations in ControlTypes.h by hand, so both places have
 * to change together.
 */
#include "ControlTypes.h"

#include <limits>

namespace vcl {

PTypeInfo TypeInfo_TAlignment()
{
    // The names carry no numbers, so only their position ties them to the enumerators: taCenter
    // stands third here and has the value 2 in TAlignment. The other enumerations follow the same
    // rule.
    static const TTypeInfo info = MakeEnumType("TAlignment", { "taLeftJustify", "taRightJustify", "taCenter" });
    return &info;
}

PTypeInfo TypeInfo_TTextLayout()
{
    static const TTypeInfo info = MakeEnumType("TTextLayout", { "tlTop", "tlCenter", "tlBottom" });
    return &info;
}

PTypeInfo TypeInfo_TFormBorderStyle()
{
    static const TTypeInfo info = MakeEnumType(
        "TFormBorderStyle", { "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin" });
    return &info;
}

PTypeInfo TypeInfo_TPosition()
{
    static const TTypeInfo info = MakeEnumType("TPosition",
        { "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter", "poDesktopCenter",
            "poMainFormCenter", "poOwnerFormCenter" });
    return &info;
}

PTypeInfo TypeInfo_TWindowState()
{
    static const TTypeInfo info = MakeEnumType("TWindowState", { "wsNormal", "wsMinimized", "wsMaximized" });
    return &info;
}

PTypeInfo TypeInfo_TFormStyle()
{
    static const TTypeInfo info
        = MakeEnumType("TFormStyle", { "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop" });
    return &info;
}

PTypeInfo TypeInfo_TCloseAction()
{
    static const TTypeInfo info = MakeEnumType("TCloseAction", { "caNone", "caHide", "caFree", "caMinimize" });
    return &info;
}

PTypeInfo TypeInfo_TTabOrder()
{
    static const TTypeInfo info = MakeIntegerType("TTabOrder", TOrdType::otSWord, -1, 32767);
    return &info;
}

PTypeInfo TypeInfo_TModalResult()
{
    static const TTypeInfo info = MakeIntegerType(
        "TModalResult", TOrdType::otSLong, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    return &info;
}

PTypeInfo TypeInfo_TConstraintSize()
{
    // Starting at 0 leaves negative sizes outside the declared range, whereas TModalResult spans
    // the whole of int32_t.
    static const TTypeInfo info
        = MakeIntegerType("TConstraintSize", TOrdType::otSLong, 0, std::numeric_limits<int32_t>::max());
    return &info;
}

const TClassInfo& TSizeConstraints::StaticClass()
{
    using T = TSizeConstraints;
    static const auto info = TClassBuilder<T>("TSizeConstraints", &TPersistent::StaticClass())
                                 .Field("MaxHeight", TypeInfo_TConstraintSize(), &T::FMaxHeight)
                                 .Field("MaxWidth", TypeInfo_TConstraintSize(), &T::FMaxWidth)
                                 .Field("MinHeight", TypeInfo_TConstraintSize(), &T::FMinHeight)
                                 .Field("MinWidth", TypeInfo_TConstraintSize(), &T::FMinWidth)
                                 .Build();
    return *info;
}

void TSizeConstraints::Assign(const TPersistent& source)
{
    // A source of another class is left to the base method, and the four limits are not written
    // here. The check is also what makes the static_cast below valid.
    if (!source.Is<TSizeConstraints>()) {
        TPersistent::Assign(source);
        return;
    }
    const auto& other = static_cast<const TSizeConstraints&>(source);
    FMaxHeight = other.FMaxHeight;
    FMaxWidth = other.FMaxWidth;
    FMinHeight = other.FMinHeight;
    FMinWidth = other.FMinWidth;
}

namespace {

// The first parameter of each event below. The last member is true just where the event type takes
// a reference, as for Key, Action and CanClose, through which a handler hands a value back.
TParamInfo Sender()
{
    return { "Sender", "TObject", false };
}

TParamInfo Shift()
{
    return { "Shift", "TShiftState", false };
}

}

PTypeInfo TypeInfo_TKeyEvent()
{
    static const TTypeInfo info = MakeMethodType("TKeyEvent", { Sender(), { "Key", "Word", true }, Shift() });
    return &info;
}

PTypeInfo TypeInfo_TKeyPressEvent()
{
    static const TTypeInfo info = MakeMethodType("TKeyPressEvent", { Sender(), { "Key", "Char", true } });
    return &info;
}

PTypeInfo TypeInfo_TMouseEvent()
{
    // The parameters stand in the order of TMouseEvent's arguments. Their types are given as text,
    // which the compiler cannot compare with that declaration.
    static const TTypeInfo info = MakeMethodType("TMouseEvent",
        { Sender(), { "Button", "TMouseButton", false }, Shift(), { "X", "Integer", false }, { "Y", "Integer", false } });
    return &info;
}

PTypeInfo TypeInfo_TMouseMoveEvent()
{
    static const TTypeInfo info
        = MakeMethodType("TMouseMoveEvent", { Sender(), Shift(), { "X", "Integer", false }, { "Y", "Integer", false } });
    return &info;
}

PTypeInfo TypeInfo_TCloseEvent()
{
    static const TTypeInfo info = MakeMethodType("TCloseEvent", { Sender(), { "Action", "TCloseAction", true } });
    return &info;
}

PTypeInfo TypeInfo_TCloseQueryEvent()
{
    static const TTypeInfo info = MakeMethodType("TCloseQueryEvent", { Sender(), { "CanClose", "Boolean", true } });
    return &info;
}

}
