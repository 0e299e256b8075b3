#pragma once

// The page control with its pages, the status bar, the track bar and the
// date and time picker, as the designer sees them.

#include "ComponentTypes.h"
#include "platform/Controls.h"
#include "platform/SysUtils.h"

#include <string>

namespace vcl {

// Caption, Font, ImageIndex, TabVisible; OnShow, OnHide. Holds controls;
// placed in a page control.
class TTabSheet : public TControl {
public:
    VCL_CLASS(TTabSheet)
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TTabSheet();
    bool AcceptsControl(const TControl&) const override { return true; }

private:
    int32_t FImageIndex = -1;
    bool FTabVisible = true;
};

// Font, MultiLine, TabHeight, TabPosition, TabWidth; OnChange,
// OnChanging. Holds its pages, and only those.
class TPageControl : public TControl {
public:
    VCL_CLASS(TPageControl)
    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;
    TPageControl();
    bool AcceptsControl(const TControl& control) const override { return control.Is<TTabSheet>(); }

private:
    bool FMultiLine = false;
    int32_t FTabHeight = 0;
    TTabPosition FTabPosition = TTabPosition::tpTop;
    int32_t FTabWidth = 0;
};

// Font, Color, SimplePanel, SimpleText, SizeGrip.
class TStatusBar : public TControl {
public:
    VCL_CLASS(TStatusBar)
    TStatusBar();
    const std::string& GetSimpleText() const { return FSimpleText; }

private:
    bool FSimplePanel = false;
    std::string FSimpleText;
    bool FSizeGrip = true;
};

// Min, Max, Position, Orientation, Frequency, LineSize, PageSize,
// SelStart, SelEnd, TickMarks, TickStyle; OnChange.
class TTrackBar : public TControl {
public:
    VCL_CLASS(TTrackBar)
    TNotifyEvent OnChange;
    TTrackBar();
    int32_t GetMin() const { return FMin; }
    int32_t GetMax() const { return FMax; }
    int32_t GetPosition() const { return FPosition; }
    TTrackBarOrientation GetOrientation() const { return FOrientation; }

private:
    int32_t FMin = 0;
    int32_t FMax = 10;
    int32_t FPosition = 0;
    TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
    int32_t FFrequency = 1;
    int32_t FLineSize = 1;
    int32_t FPageSize = 2;
    int32_t FSelStart = 0;
    int32_t FSelEnd = 0;
    TTickMark FTickMarks = TTickMark::tmBottomRight;
    TTickStyle FTickStyle = TTickStyle::tsAuto;
};

// Font, Color, Date, Time, Kind, DateFormat, DateMode, ShowCheckbox,
// Checked; OnChange.
class TDateTimePicker : public TControl {
public:
    VCL_CLASS(TDateTimePicker)
    TNotifyEvent OnChange;
    TDateTimePicker();
    TDateTime GetDate() const { return FDate; }
    TDateTime GetTime() const { return FTime; }
    TDateTimeKind GetKind() const { return FKind; }

private:
    TDateTime FDate = 36526;
    TDateTime FTime = 0;
    TDateTimeKind FKind = TDateTimeKind::dtkDate;
    TDTDateFormat FDateFormat = TDTDateFormat::dfShort;
    TDTDateMode FDateMode = TDTDateMode::dmComboBox;
    bool FShowCheckbox = false;
    bool FChecked = true;
};

}
