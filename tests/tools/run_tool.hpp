// Runs the built fennigold-math with arguments and collects its exit code and output.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace fg::testing {

struct ToolRun {
    int exit_code = -1;
    std::string out, err;
};

inline std::string read_all(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The arguments go to the shell as written; the tests only pass plain words.
inline ToolRun run_tool(const std::string& arguments) {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    const std::string base = ::testing::TempDir() + "fennigold-math-" + std::to_string(getpid()) + "-" + name;
    const std::string command = std::string("'") + FENNIGOLD_MATH + "' " + arguments + " >'" + base + ".out' 2>'" + base + ".err'";
    const int status = std::system(command.c_str());
    ToolRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_all(base + ".out");
    run.err = read_all(base + ".err");
    return run;
}

} // namespace fg::testing
