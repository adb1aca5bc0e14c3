// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names the rows of a TEST_P table: every row type has a `name`.
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

struct RowName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& row) const
    {
        return row.param.name;
    }
};

} // namespace testing_support
