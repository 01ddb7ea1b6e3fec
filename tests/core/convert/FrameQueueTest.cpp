/*
 * Checks a bounded queue of frames between a producer and a consumer. Once it is closed, pushes
 * are refused, but entries already queued still drain in push order, and an entry with a null
 * frame travels like any other. The error text given by the first close is kept against later
 * closes. A full queue holds a pushing thread until a pop makes room, or until a close wakes the
 * thread with a refusal.
 */
#include "core/convert/FrameQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {
// Gives each entry a freshly allocated, empty frame, so it can be told apart from an entry whose
// frame is null.
FrameQueue::Entry Picture(int pipeline)
{
    return {pipeline, FramePtr(av_frame_alloc())};
}
} // namespace

TEST(FrameQueue, ProducerEndDrainsInOrderAndKeepsTheError)
{
    FrameQueue queue(3);
    ASSERT_TRUE(queue.Push(Picture(0)));
    // This entry has a null frame and still comes out second, after the picture, with its Frame
    // empty.
    ASSERT_TRUE(queue.Push({1, nullptr}));
    queue.Close("Decoding failed");
    EXPECT_FALSE(queue.Push(Picture(0)));
    auto first = queue.Pop();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Pipeline, 0);
    EXPECT_TRUE(first->Frame);
    auto second = queue.Pop();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Pipeline, 1);
    EXPECT_FALSE(second->Frame);
    EXPECT_FALSE(queue.Pop());
    // A later close (the consumer's) keeps the producer's error.
    queue.Close();
    EXPECT_EQ(queue.Error(), "Decoding failed");
}

TEST(FrameQueue, FullQueueHoldsTheProducerUntilAPopOrAClose)
{
    // With room for only one entry, the asynchronous push below can finish only after the Pop
    // frees that room.
    FrameQueue queue(1);
    ASSERT_TRUE(queue.Push(Picture(0)));
    auto waiting = std::async(std::launch::async, [&] { return queue.Push(Picture(1)); });
    ASSERT_TRUE(queue.Pop());
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(waiting.get());

    auto blocked = std::async(std::launch::async, [&] { return queue.Push(Picture(2)); });
    queue.Close();
    ASSERT_EQ(blocked.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(blocked.get());
    EXPECT_TRUE(queue.Error().isEmpty());
}
