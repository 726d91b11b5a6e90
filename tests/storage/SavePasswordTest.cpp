/*
 * Checks which source ResolveSavePassword takes the password from: the environment variable before
 * the project settings, and those before the built-in default. Cases for missing, empty and
 * non-string values show when it falls through to the next source.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <nlohmann/json.hpp>

#include "platform/storage/SavePassword.h"

namespace hw {
namespace {

TEST(SavePassword, DefaultThenProjectSettingsThenEnvironment) {
    struct Case {
        const char* name;
        nlohmann::json project;
        const char* env;  // nullptr: unset
        std::string expected;
    };
    const Case cases[] = {
        {"nothing set", nlohmann::json::object(), nullptr, "Tq5rIpd5KfBe1XpmU1cTc8M"},
        {"no project file", nlohmann::json(), nullptr, "Tq5rIpd5KfBe1XpmU1cTc8M"},
        {"project", {{"savePassword", "fromProject1"}}, nullptr, "fromProject1"},
        {"empty in project", {{"savePassword", ""}}, nullptr, "Tq5rIpd5KfBe1XpmU1cTc8M"},
        {"not a string", {{"savePassword", 42}}, nullptr, "Tq5rIpd5KfBe1XpmU1cTc8M"},
        {"environment wins", {{"savePassword", "fromProject1"}}, "fromEnv2", "fromEnv2"},
        {"environment alone", nlohmann::json::object(), "fromEnv2", "fromEnv2"},
        {"empty environment", {{"savePassword", "fromProject1"}}, "", "fromProject1"},
    };
    for (const Case& c : cases) {
        // The variable is set or cleared for every case, so neither the caller's environment nor
        // the case before, such as "environment alone", can decide the result.
        if (c.env)
            ::setenv(kSavePasswordVariable, c.env, 1);
        else
            ::unsetenv(kSavePasswordVariable);
        EXPECT_EQ(ResolveSavePassword(c.project), c.expected) << c.name;
    }
    ::unsetenv(kSavePasswordVariable);
}

}  // namespace
}  // namespace hw
