#pragma once
// quarnctl run in the test's own process against simulated devices, logging in with their
// password from QUARN_PASSWORD; each run's standard output and error are kept in out and err.

#include "cli/quarnctl.h"
#include "support/sim_devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace quarn::cli {

class QuarnctlFixture : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("QUARN_PASSWORD", quarn::testing::kSimPassword, 1); }
    void TearDown() override { ::unsetenv("QUARN_PASSWORD"); }

    int Run(const std::vector<std::string>& args, bool errIsTerminal = false)
    {
        out.str("");
        err.str("");
        return RunQuarnctl(args, out, err, errIsTerminal);
    }

    std::ostringstream out, err;
};

}  // namespace quarn::cli
