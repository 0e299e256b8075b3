#pragma once

// The enumerated types the standard components publish, each with its
// elements in ordinal order as the form file names them.

#include "platform/Classes.h"
#include "platform/Graphics.h"

#include <cstdint>

namespace vcl {

// Where a check box or radio button puts its box: on the left of the text
// (taRightJustify, the default) or on its right.
enum class TLeftRight : uint8_t { taLeftJustify, taRightJustify };
enum class TBorderStyle : uint8_t { bsNone, bsSingle };
enum class TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };
enum class TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum class TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum class TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };
enum class TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };
enum class TPanelBevel : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum class TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum class TBevelStyle : uint8_t { bsLowered, bsRaised };
enum class TShapeType : uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum class TButtonLayout : uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
enum class TBitBtnKind : uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum class TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
enum class TTabPosition : uint8_t { tpTop, tpBottom, tpLeft, tpRight };
enum class TTrackBarOrientation : uint8_t { trHorizontal, trVertical };
enum class TTickMark : uint8_t { tmBottomRight, tmTopLeft, tmBoth };
enum class TTickStyle : uint8_t { tsNone, tsAuto, tsManual };
enum class TDateTimeKind : uint8_t { dtkDate, dtkTime };
enum class TDTDateFormat : uint8_t { dfShort, dfLong };
enum class TDTDateMode : uint8_t { dmComboBox, dmUpDown };
enum class TPopupAlignment : uint8_t { paLeft, paRight, paCenter };
enum class TFontDialogDevice : uint8_t { fdScreen, fdPrinter, fdBoth };
enum class TPrintRange : uint8_t { prAllPages, prSelection, prPageNums };

PTypeInfo TypeInfo_TLeftRight();
PTypeInfo TypeInfo_TBorderStyle();
PTypeInfo TypeInfo_TEditCharCase();
PTypeInfo TypeInfo_TScrollStyle();
PTypeInfo TypeInfo_TComboBoxStyle();
PTypeInfo TypeInfo_TListBoxStyle();
PTypeInfo TypeInfo_TCheckBoxState();
PTypeInfo TypeInfo_TPanelBevel();
PTypeInfo TypeInfo_TBevelShape();
PTypeInfo TypeInfo_TBevelStyle();
PTypeInfo TypeInfo_TShapeType();
PTypeInfo TypeInfo_TButtonLayout();
PTypeInfo TypeInfo_TBitBtnKind();
PTypeInfo TypeInfo_TResizeStyle();
PTypeInfo TypeInfo_TTabPosition();
PTypeInfo TypeInfo_TTrackBarOrientation();
PTypeInfo TypeInfo_TTickMark();
PTypeInfo TypeInfo_TTickStyle();
PTypeInfo TypeInfo_TDateTimeKind();
PTypeInfo TypeInfo_TDTDateFormat();
PTypeInfo TypeInfo_TDTDateMode();
PTypeInfo TypeInfo_TPopupAlignment();
PTypeInfo TypeInfo_TFontDialogDevice();
PTypeInfo TypeInfo_TPrintRange();
// The grid's, the page control's events.
using TDrawCellEvent = TEvent<TObject*, int32_t, int32_t, TRect, TSetValue>;
using TSelectCellEvent = TEvent<TObject*, int32_t, int32_t, bool&>;
using TTabChangingEvent = TEvent<TObject*, bool&>;
// Sender; ACol, ARow: Longint; Rect: TRect; State: TGridDrawState
PTypeInfo TypeInfo_TDrawCellEvent();
// Sender; ACol, ARow: Longint; var CanSelect: Boolean
PTypeInfo TypeInfo_TSelectCellEvent();
// Sender; var AllowChange: Boolean
PTypeInfo TypeInfo_TTabChangingEvent();

// A key with its modifiers, as menu items and actions keep it (a Word).
PTypeInfo TypeInfo_TShortCut();

}
