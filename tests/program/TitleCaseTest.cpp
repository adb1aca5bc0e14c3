// SPDX-License-Identifier: GPL-3.0-or-later
// The application title with the Qt host installed: Qt's Unicode case mapping lowers every
// character after the first.
#include <gtest/gtest.h>

#include "qt/QtPlatform.h"
#include "support/RowName.h"
#include "support/TitleCases.h"

namespace {

class QtTitleFromExeName : public testing::TestWithParam<TitleCase> {};

TEST_P(QtTitleFromExeName, FolderAndExtensionsDroppedFirstCharacterKeptRestLower)
{
    qt::QtPlatform platform;
    comp::SetPlatform(&platform);
    const std::string title = comp::TApplication::TitleFromExeName(GetParam().path);
    comp::SetPlatform(nullptr);
    EXPECT_EQ(title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(Paths, QtTitleFromExeName, testing::ValuesIn(kTitleCases),
                         testing_support::RowName{});

} // namespace
