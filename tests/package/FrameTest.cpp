#include "package/Frame.h"

#include "common/UnitCounter.h"
#include "platform/Exceptions.h"
#include "platform/Version.h"
#include "units/BoolProp.h"
#include "units/ColorProperty.h"
#include "units/DateTimeProp.h"
#include "units/ExprProperty.h"
#include "units/SetProp.h"
#include "units/VisualVantor.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Trace;

// Units A, B and C record their start and stop; B raises whatever
// BRaise holds, and its stop raises when BStopRaises is set.
enum class TRaise { rsNothing, rsRangeError, rsStdException, rsInteger, rsLongMessage };
TRaise BRaise = TRaise::rsNothing;
bool BStopRaises = false;

void AStart()
{
    Trace.push_back("A+");
}
void AStop()
{
    Trace.push_back("A-");
}
void BStart()
{
    Trace.push_back("B+");
    switch (BRaise) {
    case TRaise::rsNothing:
        break;
    case TRaise::rsRangeError:
        throw vcl::ERangeError();
    case TRaise::rsStdException:
        throw std::runtime_error("broken");
    case TRaise::rsInteger:
        throw 42;
    case TRaise::rsLongMessage:
        throw vcl::Exception(std::string(5000, 'x'));
    }
}
void BStop()
{
    Trace.push_back("B-");
    if (BStopRaises)
        throw vcl::Exception("stop failed");
}
void CStart()
{
    Trace.push_back("C+");
}
void CStop()
{
    Trace.push_back("C-");
}

constexpr std::array<TPackageUnit, 4> FakeUnits { {
    { "A", &AStart, &AStop, nullptr },
    { "B", &BStart, &BStop, nullptr },
    { "Plain", nullptr, nullptr, nullptr },
    { "C", &CStart, &CStop, nullptr },
} };
constexpr std::array<const TPackageUnit*, 4> FakeOrder { &FakeUnits[0], &FakeUnits[1], &FakeUnits[2], &FakeUnits[3] };

class FrameRun : public testing::Test {
protected:
    void SetUp() override
    {
        Trace.clear();
        BRaise = TRaise::rsNothing;
        BStopRaises = false;
    }
};

TEST(PackageFrame, UnitsStartInUnitOrder)
{
    struct Expected {
        const char* Name;
        TUnitProc Initialization;
        TUnitProc Finalization;
        TUnitProc Register;
    };
    const Expected expected[] = {
        { "VisualVantor", &VisualVantor::Initialization, &VisualVantor::Finalization, &VisualVantor::Register },
        { "ColorProperty", &ColorProperty::Initialization, &ColorProperty::Finalization, &ColorProperty::Register },
        { "DateTimeProp", &DateTimeProp::Initialization, &DateTimeProp::Finalization, &DateTimeProp::Register },
        { "ExprProperty", &ExprProperty::Initialization, &ExprProperty::Finalization, &ExprProperty::Register },
        { "BoolProp", &BoolProp::Initialization, &BoolProp::Finalization, &BoolProp::Register },
        { "SetProp", &SetProp::Initialization, &SetProp::Finalization, &SetProp::Register },
    };
    const auto order = Vantor52::UnitOrder();
    ASSERT_EQ(order.size(), std::size(expected));
    for (size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(expected[i].Name);
        EXPECT_STREQ(order[i]->Name, expected[i].Name);
        EXPECT_EQ(order[i]->Initialization, expected[i].Initialization);
        EXPECT_EQ(order[i]->Finalization, expected[i].Finalization);
        EXPECT_EQ(order[i]->Register, expected[i].Register);
    }
}

TEST(PackageFrame, InformationListsRequirementsAndUnits)
{
    const TPackageInfo& info = Vantor52::PackageInfo();
    EXPECT_STREQ(info.Description, "Corvane Software property editors");
    EXPECT_STREQ(info.Name, "Vantor52");
    EXPECT_TRUE(vcl::ValidPackageVersion(info.Version)) << info.Version;
    ASSERT_EQ(info.RequiresCount, 2);
    EXPECT_STREQ(info.Requires[0].Name, "dsnide50");
    EXPECT_STREQ(info.Requires[1].Name, "vcl50");
    EXPECT_STREQ(info.Requires[1].Version, VCL_VERSION);
    const char* names[]
        = { "Vantor52", "SetProp", "BoolProp", "ExprProperty", "DateTimeProp", "ColorProperty", "VisualVantor" };
    ASSERT_EQ(info.UnitCount, static_cast<int32_t>(std::size(names)));
    for (int32_t i = 0; i < info.UnitCount; ++i)
        EXPECT_STREQ(info.Units[i].Name, names[i]);
    // Every unit that starts is one the package lists.
    for (const TPackageUnit* unit : Vantor52::UnitOrder())
        EXPECT_TRUE(unit >= info.Units && unit < info.Units + info.UnitCount) << unit->Name;
}

TEST(PackageFrame, RealUnitsStartAndStopTwice)
{
    TPackageError error {};
    EXPECT_EQ(Vantor52::RunInitialization(Vantor52::UnitOrder(), &error), 0) << error.Message;
    EXPECT_EQ(Vantor52::RunInitialization(Vantor52::UnitOrder(), &error), 0) << error.Message;
    Vantor52::RunFinalization(Vantor52::UnitOrder());
    Vantor52::RunFinalization(Vantor52::UnitOrder());
}

TEST_F(FrameRun, StartsInOrderAndStopsInReverse)
{
    TPackageError error {};
    EXPECT_EQ(Vantor52::RunInitialization(FakeOrder, &error), 0);
    Vantor52::RunFinalization(FakeOrder);
    EXPECT_EQ(Trace, (std::vector<std::string> { "A+", "B+", "C+", "C-", "B-", "A-" }));
}

TEST_F(FrameRun, FailedStartStopsTheStartedUnitsAndReportsTheException)
{
    struct Case {
        TRaise Raise;
        std::string ClassName;
        std::string Message;
    };
    const Case cases[] = {
        { TRaise::rsRangeError, "ERangeError", "Range check error" },
        { TRaise::rsStdException, "Exception", "broken" },
        { TRaise::rsInteger, "Exception", "Unknown exception" },
        { TRaise::rsLongMessage, "Exception", std::string(sizeof(TPackageError::Message) - 1, 'x') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ClassName + ": " + c.Message.substr(0, 20));
        Trace.clear();
        BRaise = c.Raise;
        TPackageError error {};
        EXPECT_NE(Vantor52::RunInitialization(FakeOrder, &error), 0);
        EXPECT_EQ(error.ClassName, c.ClassName);
        EXPECT_EQ(error.Message, c.Message);
        EXPECT_EQ(Trace, (std::vector<std::string> { "A+", "B+", "A-" }));
    }
}

TEST_F(FrameRun, FailedStopStillStopsTheOthers)
{
    BStopRaises = true;
    testing::internal::CaptureStderr();
    Vantor52::RunFinalization(FakeOrder);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Trace, (std::vector<std::string> { "C-", "B-", "A-" }));
    EXPECT_EQ(errors, "Vantor52: finalization of unit B failed: Exception: stop failed\n");
}

// A unit with work, guarded the way every unit guards its counter.
int32_t WorkCounter = 0;
int32_t WorkDone = 0;
int32_t CleanUpsDone = 0;
void WorkStart()
{
    if (Vantor52::StartUnit(WorkCounter))
        ++WorkDone;
}
void WorkStop()
{
    if (Vantor52::StopUnit(WorkCounter))
        ++CleanUpsDone;
}
constexpr TPackageUnit WorkUnit { "Work", &WorkStart, &WorkStop, nullptr };
constexpr std::array<const TPackageUnit*, 1> WorkOrder { &WorkUnit };

TEST(RunOnceGuard, SecondStartDoesNoWorkAndOnlyTheBalancingStopCleansUp)
{
    TPackageError error {};
    ASSERT_EQ(Vantor52::RunInitialization(WorkOrder, &error), 0);
    ASSERT_EQ(Vantor52::RunInitialization(WorkOrder, &error), 0);
    EXPECT_EQ(WorkDone, 1);
    EXPECT_EQ(WorkCounter, -2);
    Vantor52::RunFinalization(WorkOrder);
    EXPECT_EQ(CleanUpsDone, 0);
    Vantor52::RunFinalization(WorkOrder);
    EXPECT_EQ(CleanUpsDone, 1);
    EXPECT_EQ(WorkCounter, 0);
    // Started again after a full stop, the unit works again.
    ASSERT_EQ(Vantor52::RunInitialization(WorkOrder, &error), 0);
    EXPECT_EQ(WorkDone, 2);
    Vantor52::RunFinalization(WorkOrder);
    EXPECT_EQ(CleanUpsDone, 2);
}

TEST(RunOnceGuard, CounterNeverOverflows)
{
    int32_t counter = std::numeric_limits<int32_t>::min();
    EXPECT_THROW(Vantor52::StartUnit(counter), vcl::EIntOverflow);
    EXPECT_EQ(counter, std::numeric_limits<int32_t>::min());
    counter = std::numeric_limits<int32_t>::max();
    EXPECT_THROW(Vantor52::StopUnit(counter), vcl::EIntOverflow);
    EXPECT_EQ(counter, std::numeric_limits<int32_t>::max());
    // A stop without a start leaves the counter above 0: no clean-up.
    counter = 0;
    EXPECT_FALSE(Vantor52::StopUnit(counter));
    EXPECT_FALSE(Vantor52::StartUnit(counter));
    EXPECT_EQ(counter, 0);
}

}
