#include "StdCtrls.h"

#include "WidgetHook.h"
#include "platform/ui/QtBridge.h"

#include <QCheckBox>
#include <QFrame>
#include <QPainter>

namespace vcl::forms {

namespace {

constexpr int CheckBoxWidth = 97;
constexpr int CheckBoxHeight = 17;

class TPanelWidget : public QFrame {
public:
    TPanelWidget()
    {
        setFrameStyle(QFrame::Panel | QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
    }

    QString Caption;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QFrame::paintEvent(event);
        if (Caption.isEmpty())
            return;
        QPainter painter(this);
        painter.drawText(contentsRect(), Qt::AlignCenter | Qt::TextShowMnemonic, Caption);
    }
};

class TCheckBoxWidget : public QCheckBox {
public:
    TCheckBoxWidget() { resize(CheckBoxWidth, CheckBoxHeight); }

protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}

const TClassInfo& TPanel::StaticClass()
{
    static const auto info = TClassBuilder<TPanel>("TPanel", &TWinControl::StaticClass()).Creatable().Build();
    return *info;
}

TPanel::TPanel()
    : TWinControl(detail::NewWidget<TPanelWidget>())
{
}

void TPanel::CaptionChanged()
{
    if (auto* widget = static_cast<TPanelWidget*>(Handle())) {
        widget->Caption = vcl::detail::ToQString(GetCaption());
        widget->update();
    }
}

const TClassInfo& TCheckBox::StaticClass()
{
    using T = TCheckBox;
    static const auto info = TClassBuilder<T>("TCheckBox", &TWinControl::StaticClass())
                                 .Accessors("Checked", TypeInfo_Boolean(), &T::GetChecked, &T::SetChecked)
                                 .Event("OnClick", TypeInfo_TNotifyEvent(), &T::OnClick)
                                 .Creatable()
                                 .Build();
    return *info;
}

TCheckBox::TCheckBox()
    : TWinControl(detail::NewWidget<TCheckBoxWidget>())
{
    QObject::connect(static_cast<QCheckBox*>(Handle()), &QCheckBox::toggled, [this] {
        detail::RunReported([this] {
            OnClick(this);
            return true;
        });
    });
}

bool TCheckBox::GetChecked() const
{
    const auto* box = static_cast<const QCheckBox*>(Handle());
    return box && box->isChecked();
}

void TCheckBox::SetChecked(bool value)
{
    if (auto* box = static_cast<QCheckBox*>(Handle()))
        box->setChecked(value);
}

void TCheckBox::CaptionChanged()
{
    if (auto* box = static_cast<QCheckBox*>(Handle()))
        box->setText(vcl::detail::ToQString(GetCaption()));
}

}
