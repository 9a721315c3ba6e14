// The rules of names in the file dialogs, without a toolkit: a wildcard name is a filter,
// and which filter of a request lists a pattern.
#include "ui/file_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quarn::ui {
namespace {

TEST(FileNames, AChosenPathWithAWildcardNameIsNotUsable)
{
    struct Case {
        std::string path;
        bool usable;
    };
    const Case cases[] = {
        {"/home/op/backup.qcf", true}, {"/home/op/*.qcf", false},          {"/home/op/dev?.qcf", false},   {"*", false},
        {"backup.qcf", true},          {"/home/op/*dir/backup.qcf", true}, {"/home/op/b?ck*p.qcf", false},
    };
    for (const Case& test : cases) EXPECT_EQ(IsUsableChosenPath(test.path), test.usable) << test.path;
}

TEST(FileNames, TheFilterThatListsAPatternIsFound)
{
    struct Case {
        std::string filter;
        std::string pattern;
        std::optional<std::size_t> index;
    };
    const Case cases[] = {
        {"Velmo-Quarn Configuration (*.qcf)|*.qcf||", "*.qcf", 0},
        {"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||", "*.*", 1},
        {"Logs|*.log; *.txt||", "*.txt", 0},
        {"Velmo-Quarn Configuration (*.qcf)|*.qcf||", "*.QCF", std::nullopt},
        {"Velmo-Quarn Configuration (*.qcf)|*.qcf||", "dev?.qcf", std::nullopt},
        {"", "*.qcf", std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(FilterListing(test.filter, test.pattern), test.index) << test.filter << " / " << test.pattern;
    }
}

}  // namespace
}  // namespace quarn::ui
