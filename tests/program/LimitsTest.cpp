// SPDX-License-Identifier: GPL-3.0-or-later
// The limits start-up refuses before Qt starts: the numbers it compares and what it tells.
#include <gtest/gtest.h>

#include "qt/Limits.h"

namespace {

struct DescriptorCase {
    const char* name;
    long limit;
    long open;
    bool refused;
};

class Descriptors : public testing::TestWithParam<DescriptorCase> {};

TEST_P(Descriptors, AreRefusedBelowWhatTheProgramNeeds)
{
    const auto problem = qt::TooFewDescriptors(GetParam().limit, GetParam().open);
    ASSERT_EQ(problem.has_value(), GetParam().refused);
    if (problem) {
        const std::string needed = std::to_string(GetParam().open + qt::kDescriptorsOfItsOwn);
        EXPECT_NE(problem->find("is " + std::to_string(GetParam().limit) + " (ulimit -n)"), std::string::npos) << *problem;
        EXPECT_NE(problem->find("raise the limit to " + needed), std::string::npos) << *problem;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, Descriptors,
    testing::Values(DescriptorCase{"five_with_three_open", 5, 3, true},
                    DescriptorCase{"one_short", 3 + qt::kDescriptorsOfItsOwn - 1, 3, true},
                    DescriptorCase{"just_enough", 3 + qt::kDescriptorsOfItsOwn, 3, false},
                    DescriptorCase{"inherited_ones_count", 40, 20, true},
                    DescriptorCase{"the_usual_1024", 1024, 3, false},
                    DescriptorCase{"no_limit", -1, 3, false}),
    [](const auto& row) { return std::string(row.param.name); });

struct AddressCase {
    const char* name;
    long long limit;
    bool refused;
};

class AddressSpace : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressSpace, IsRefusedBelowWhatQtNeeds)
{
    const auto problem = qt::TooLittleAddressSpace(GetParam().limit);
    ASSERT_EQ(problem.has_value(), GetParam().refused);
    if (problem) {
        EXPECT_NE(problem->find("limited to " + std::to_string(GetParam().limit >> 20) + " MiB (ulimit -v)"), std::string::npos)
            << *problem;
        EXPECT_NE(problem->find("raise the limit to " + std::to_string(qt::kAddressSpaceNeeded >> 10) + " KiB"), std::string::npos)
            << *problem;
    }
}

INSTANTIATE_TEST_SUITE_P(Limits, AddressSpace,
                         testing::Values(AddressCase{"mib_80", 80LL << 20, true},
                                         AddressCase{"one_byte_short", qt::kAddressSpaceNeeded - 1, true},
                                         AddressCase{"just_enough", qt::kAddressSpaceNeeded, false},
                                         AddressCase{"gib_4", 4LL << 30, false}, AddressCase{"no_limit", -1, false}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
