/*
 * Describes five controls to the run-time type system, so that their properties and events can be
 * found by name. Each StaticClass builds its class information on the first call and hands out the
 * same object afterwards; it calls TControl's StaticClass on the way, so the parent is described
 * first. The Publish helpers and the Field and Event calls add to one builder, and Build comes
 * last. The constructors give the design size, and three of them set the tab stop.
 */
#include "CommonControls.h"

#include "Publishing.h"

namespace vcl {

const TClassInfo& TTabSheet::StaticClass()
{
    using T = TTabSheet;
    // The lambda stands inside a member function, so it may name the private fields. As the
    // initializer of a function-local static it runs once, even when threads arrive together.
    static const auto info = [] {
        TClassBuilder<T> builder("TTabSheet", &TControl::StaticClass());
        PublishMouseEvents(PublishFont(builder))
            .Field("ImageIndex", TypeInfo_Integer(), &T::FImageIndex)
            .Field("TabVisible", TypeInfo_Boolean(), &T::FTabVisible)
            .Event("OnShow", TypeInfo_TNotifyEvent(), &TTabSheet::OnShow)
            .Event("OnHide", TypeInfo_TNotifyEvent(), &TTabSheet::OnHide);
        return builder.Creatable().Build();
    }();
    return *info;
}

TTabSheet::TTabSheet()
{
    SetDesignSize(*this, 281, 165);
}

const TClassInfo& TPageControl::StaticClass()
{
    using T = TPageControl;
    static const auto info = [] {
        TClassBuilder<T> builder("TPageControl", &TControl::StaticClass());
        // The helpers run from the inside out: font, tabs, mouse, focus, keys, then the entries
        // below. TabHeight and TabWidth are kept as int32_t but published as Smallint, so the type
        // information states a narrower range than the fields can hold.
        PublishKeyEvents(PublishFocusEvents(PublishMouseEvents(PublishTabs(PublishFont(builder)))))
            .Field("MultiLine", TypeInfo_Boolean(), &T::FMultiLine)
            .Field("TabHeight", TypeInfo_Smallint(), &T::FTabHeight)
            .Field("TabPosition", TypeInfo_TTabPosition(), &T::FTabPosition)
            .Field("TabWidth", TypeInfo_Smallint(), &T::FTabWidth)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TPageControl::OnChange)
            .Event("OnChanging", TypeInfo_TTabChangingEvent(), &TPageControl::OnChanging);
        return builder.Creatable().Build();
    }();
    return *info;
}

TPageControl::TPageControl()
{
    SetDesignSize(*this, 289, 193);
    // An inherited member, so it is set in the body, after TControl's constructor has run.
    FTabStop = true;
}

const TClassInfo& TStatusBar::StaticClass()
{
    using T = TStatusBar;
    static const auto info = [] {
        TClassBuilder<T> builder("TStatusBar", &TControl::StaticClass());
        PublishCommon(builder, false)
            .Field("SimplePanel", TypeInfo_Boolean(), &T::FSimplePanel)
            .Field("SimpleText", TypeInfo_String(), &T::FSimpleText)
            .Field("SizeGrip", TypeInfo_Boolean(), &T::FSizeGrip);
        return builder.Creatable().Build();
    }();
    return *info;
}

TStatusBar::TStatusBar()
{
    SetDesignSize(*this, 185, 19);
}

const TClassInfo& TTrackBar::StaticClass()
{
    using T = TTrackBar;
    static const auto info = [] {
        TClassBuilder<T> builder("TTrackBar", &TControl::StaticClass());
        builder.Field("Min", TypeInfo_Integer(), &T::FMin)
            .Field("Max", TypeInfo_Integer(), &T::FMax)
            .Field("Position", TypeInfo_Integer(), &T::FPosition)
            .Field("Orientation", TypeInfo_TTrackBarOrientation(), &T::FOrientation)
            .Field("Frequency", TypeInfo_Integer(), &T::FFrequency)
            .Field("LineSize", TypeInfo_Integer(), &T::FLineSize)
            .Field("PageSize", TypeInfo_Integer(), &T::FPageSize)
            .Field("SelStart", TypeInfo_Integer(), &T::FSelStart)
            .Field("SelEnd", TypeInfo_Integer(), &T::FSelEnd)
            .Field("TickMarks", TypeInfo_TTickMark(), &T::FTickMarks)
            .Field("TickStyle", TypeInfo_TTickStyle(), &T::FTickStyle)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TTrackBar::OnChange);
        // Here the shared groups follow the control's own entries, unlike in the other classes;
        // moving this call changes the order in which entries reach the builder.
        PublishKeyEvents(PublishFocusEvents(PublishTabs(builder)));
        return builder.Creatable().Build();
    }();
    return *info;
}

TTrackBar::TTrackBar()
{
    SetDesignSize(*this, 150, 45);
    FTabStop = true;
}

const TClassInfo& TDateTimePicker::StaticClass()
{
    using T = TDateTimePicker;
    static const auto info = [] {
        TClassBuilder<T> builder("TDateTimePicker", &TControl::StaticClass());
        // Date and Time are two fields of one type, each published for itself; neither is derived
        // from the other.
        PublishCommon(builder)
            .Field("Date", TypeInfo_TDateTime(), &T::FDate)
            .Field("Time", TypeInfo_TDateTime(), &T::FTime)
            .Field("Kind", TypeInfo_TDateTimeKind(), &T::FKind)
            .Field("DateFormat", TypeInfo_TDTDateFormat(), &T::FDateFormat)
            .Field("DateMode", TypeInfo_TDTDateMode(), &T::FDateMode)
            .Field("ShowCheckbox", TypeInfo_Boolean(), &T::FShowCheckbox)
            .Field("Checked", TypeInfo_Boolean(), &T::FChecked)
            .Event("OnChange", TypeInfo_TNotifyEvent(), &TDateTimePicker::OnChange);
        return builder.Creatable().Build();
    }();
    return *info;
}

TDateTimePicker::TDateTimePicker()
{
    SetDesignSize(*this, 186, 21);
    FTabStop = true;
}

}
