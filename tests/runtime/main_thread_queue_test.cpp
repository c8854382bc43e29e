// Work handed to the frame loop: run in order at the drain, what is posted meanwhile waits for
// the next one, and a task's captures go once it has run.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/main_thread_queue.h"

namespace runtime {
namespace {

TEST(MainThreadQueue, ThreadedPostsRunInOrderAndLaterPostsAtTheNextDrain) {
    MainThreadQueue queue;
    engine::MainThread& loop = queue;
    std::vector<std::string> ran;
    loop.post([&] { ran.push_back("function"); });
    loop.post(engine::InlineTask([&] {
        ran.push_back("inline");
        loop.post(engine::InlineTask([&] { ran.push_back("posted while draining"); }));
    }));
    std::thread([&] { loop.post([&] { ran.push_back("other thread"); }); }).join();
    queue.drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"function", "inline", "other thread"}));
    queue.drain();
    EXPECT_EQ(ran.back(), "posted while draining");
}

TEST(MainThreadQueue, ReleasesCapturesOnceRun) {
    MainThreadQueue queue;
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    queue.post(engine::InlineTask([held = std::move(held)] {}));
    EXPECT_FALSE(watch.expired());
    queue.drain();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace runtime
