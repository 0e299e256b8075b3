// The package Hello: one editor, which shows and takes the ByteProp
// property of any component as a percentage ("50%").

#include "host/DsgnIntf.h"
#include "platform/PackageEntry.h"

#include <string>

namespace HelloUnit {

class TPercentProperty : public dsgn::TIntegerProperty {
public:
    VCL_CLASS(TPercentProperty)
    using TIntegerProperty::TIntegerProperty;
    std::string GetValue() override;
    void SetValue(const std::string& value) override;
};

VCL_CLASS_INFO(TPercentProperty, dsgn::TIntegerProperty)

std::string TPercentProperty::GetValue()
{
    return TIntegerProperty::GetValue() + "%";
}

// "50%" or "50"; the stock editor checks the number and the range.
void TPercentProperty::SetValue(const std::string& value)
{
    const bool percent = !value.empty() && value.back() == '%';
    TIntegerProperty::SetValue(percent ? value.substr(0, value.size() - 1) : value);
}

void Register()
{
    dsgn::RegisterPropertyEditor(vcl::TypeInfo_Byte(), nullptr, "ByteProp", dsgn::EditorClass<TPercentProperty>());
}

}

constexpr TPackageUnit Units[] { { "HelloUnit", nullptr, nullptr, &HelloUnit::Register } };
constexpr TPackageRequirement Requires[] { { "dsnide50", VCL_VERSION }, { "vcl50", VCL_VERSION } };
constexpr TPackageInfo Info { VCL_PACKAGE_INFO_FORMAT, "Hello", "1.0", "A percent editor", Requires, 2, Units, 1 };

VCL_PACKAGE(Info)
