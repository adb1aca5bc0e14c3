// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names the rows of a TEST_P table: every row type has a `name`. The row's name is its test's
// name (RowName) and what a failure prints for it (PrintTo): the bytes of a row are padding and
// pointers, different on every run.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace testing_support {

struct RowName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& row) const
    {
        return row.param.name;
    }
};

// Found by argument-dependent lookup only from the row type's own namespace: bring it in there
// with `using testing_support::PrintTo;`.
template <class Row>
    requires requires(const Row& r) { *static_cast<std::ostream*>(nullptr) << r.name; }
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

} // namespace testing_support
