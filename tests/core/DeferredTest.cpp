#include "platform/core/Deferred.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hw {
namespace {

// Readers on several threads at once, with the value made on a worker ahead of them or by
// whichever reader comes first: it is made once, settled once, and every reader sees it.
TEST(Deferred, IsMadeAndSettledOnceHoweverManyThreadsReadIt) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "made ahead" : "made on read");
        std::atomic<int> made{0}, settled{0};
        Deferred<std::string> value(
            [&] {
                ++made;
                return std::string("painted");
            },
            [&](std::string& v) {
                ++settled;
                v += " and checked";
            });
        EXPECT_FALSE(value.ready());
        if (ahead) value.StartAhead();
        std::vector<std::thread> readers;
        std::vector<std::string> seen(8);
        for (size_t i = 0; i < seen.size(); ++i)
            readers.emplace_back([&, i] { seen[i] = value.Get(); });
        for (std::thread& t : readers) t.join();
        for (const std::string& s : seen) EXPECT_EQ(s, "painted and checked");
        EXPECT_EQ(made, 1);
        EXPECT_EQ(settled, 1);
        EXPECT_TRUE(value.ready());
        value.StartAhead();  // made already: nothing starts again
        EXPECT_EQ(made, 1);
    }
}

}  // namespace
}  // namespace hw
