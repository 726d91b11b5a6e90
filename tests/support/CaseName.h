#pragma once
// Names parameterised cases after their `name` member.
#include <gtest/gtest.h>

#include <string>

namespace hw::test {

struct CaseName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

}  // namespace hw::test
