#pragma once

// The types the controls' published properties and events have: their
// enumerations, the size constraints and the event types with the
// parameters of their handlers.

#include "Classes.h"

#include <cstdint>

namespace vcl {

enum class TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };
enum class TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition : uint8_t {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};
enum class TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
// What closing a form does with it: nothing, hide it, free it, minimise it.
enum class TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };

PTypeInfo TypeInfo_TAlignment();
PTypeInfo TypeInfo_TTextLayout();
PTypeInfo TypeInfo_TFormBorderStyle();
PTypeInfo TypeInfo_TPosition();
PTypeInfo TypeInfo_TWindowState();
PTypeInfo TypeInfo_TFormStyle();
PTypeInfo TypeInfo_TCloseAction();
// -1 (not in the tab order) to 32767.
PTypeInfo TypeInfo_TTabOrder();
// An Integer: 0 for none, 1 (OK) to 10 (Yes to all) for the standard
// buttons' results.
PTypeInfo TypeInfo_TModalResult();
// 0 (no constraint) to 2147483647.
PTypeInfo TypeInfo_TConstraintSize();

// The smallest and largest size a control may take; 0: no constraint.
class TSizeConstraints : public TPersistent {
public:
    VCL_CLASS(TSizeConstraints)
    void Assign(const TPersistent& source) override;

    int32_t FMaxHeight = 0;
    int32_t FMaxWidth = 0;
    int32_t FMinHeight = 0;
    int32_t FMinWidth = 0;
};

using TShiftState = TSetValue;

using TKeyEvent = TEvent<TObject*, uint16_t&, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char&>;
using TMouseEvent = TEvent<TObject*, TMouseButton, TShiftState, int32_t, int32_t>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int32_t, int32_t>;
using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

PTypeInfo TypeInfo_TKeyEvent();
PTypeInfo TypeInfo_TKeyPressEvent();
PTypeInfo TypeInfo_TMouseEvent();
PTypeInfo TypeInfo_TMouseMoveEvent();
PTypeInfo TypeInfo_TCloseEvent();
PTypeInfo TypeInfo_TCloseQueryEvent();

}
