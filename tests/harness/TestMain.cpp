// The test programs' main. Each test starts where the first test of a fresh process starts:
// every record and the director at their launch defaults, no mail from a host, no fixed
// seed. So the whole suite passes in one process, in any order, and a test that leaves a
// record behind cannot make a later one pass or fail.
#include <gtest/gtest.h>

#include "app/HostApi.h"
#include "state/Random.h"
#include "state/ShopState.h"

namespace {

class LaunchDefaults : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        game::resetToLaunchDefaults();
        clearShopInbox();
        fixedSeed = -1;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LaunchDefaults);
    return RUN_ALL_TESTS();
}
