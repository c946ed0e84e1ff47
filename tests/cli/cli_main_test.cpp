#include "cli/cli_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace tavrik {
namespace {

using ::testing::HasSubstr;

int Run_tavrik(std::initializer_list<const char*> args, std::string& out, std::string& err) {
    std::vector<const char*> argv{"tavrik"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::ostringstream out_stream, err_stream;
    const int code = Run_cli(static_cast<int>(argv.size()), argv.data(), out_stream, err_stream);
    out = out_stream.str();
    err = err_stream.str();
    return code;
}

TEST(CliTest, HelpNamesTheSwitches) {
    std::string out, err;
    EXPECT_EQ(Run_tavrik({"--help"}, out, err), 0);
    EXPECT_THAT(out, HasSubstr("--open"));
    EXPECT_THAT(out, HasSubstr("--yes"));
    EXPECT_EQ(err, "");
}

TEST(CliTest, UnknownArgumentIsNamedWithExitCodeOne) {
    std::string out, err;
    EXPECT_EQ(Run_tavrik({"--bogus"}, out, err), 1);
    EXPECT_THAT(err, HasSubstr("unknown argument \"--bogus\""));
}

}  // namespace
}  // namespace tavrik
