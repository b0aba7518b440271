/*
 * Exercises an in-memory queue whose positions start at 1, using small tagged rows whose joined
 * tags spell out the resulting order. Rows go in at the end, by key or at a given position, and
 * are then read, replaced, removed, found or sorted. A position outside the queue makes get throw
 * and makes the changing calls return false.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Queue.h"

namespace kelvo::rt {
namespace {

struct Row {
  int key;
  std::string tag;
};
// A strict comparison: equal keys give false both ways, which lets the tests see how ties are
// ordered.
bool byKey(const Row& a, const Row& b) { return a.key < b.key; }

std::string tags(const Queue<Row>& q) {
  std::string out;
  for (const Row& r : q) out += r.tag;
  return out;
}

TEST(QueueTest, addAppendsInArrivalOrder) {
  Queue<Row> q;
  EXPECT_EQ(q.add({ 3, "a" }), 1u);
  EXPECT_EQ(q.add({ 1, "b" }), 2u);
  EXPECT_EQ(tags(q), "ab");
  EXPECT_EQ(q.size(), 2u);
}

// With keys 2, 1, 2 the order is b, a, c; d with key 1 then goes after b, so add returns position
// 2.
TEST(QueueTest, addInKeyOrderGoesAfterEqualKeys) {
  Queue<Row> q;
  q.add({ 2, "a" }, byKey);
  q.add({ 1, "b" }, byKey);
  q.add({ 2, "c" }, byKey);
  EXPECT_EQ(q.add({ 1, "d" }, byKey), 2u);
  q.add({ 3, "e" }, byKey);
  EXPECT_EQ(tags(q), "bdace");
}

TEST(QueueTest, positionsAreOneBased) {
  Queue<Row> q;
  q.add({ 1, "a" });
  q.add({ 2, "b" });
  q.add({ 3, "c" });
  EXPECT_EQ(q.get(1).tag, "a");
  EXPECT_EQ(q.get(3).tag, "c");
  EXPECT_TRUE(q.put(2, { 9, "x" }));
  EXPECT_EQ(tags(q), "axc");
  EXPECT_TRUE(q.remove(1));
  EXPECT_EQ(tags(q), "xc");
  // One past the last position is allowed for insert and appends: the queue holds two rows here.
  EXPECT_TRUE(q.insert(3, { 4, "z" }));
  EXPECT_TRUE(q.insert(1, { 0, "y" }));
  EXPECT_EQ(tags(q), "yxcz");
  EXPECT_EQ(q.find([](const Row& r) { return r.tag == "c"; }), 3u);
  // No match gives 0, which cannot be confused with a position.
  EXPECT_EQ(q.find([](const Row& r) { return r.tag == "?"; }), 0u);
}

TEST(QueueTest, positionsOutsideTheQueueChangeNothing) {
  Queue<Row> q;
  q.add({ 1, "a" });
  EXPECT_THROW(q.get(0), std::out_of_range);
  EXPECT_THROW(q.get(2), std::out_of_range);
  EXPECT_FALSE(q.put(0, { 9, "x" }));
  EXPECT_FALSE(q.put(2, { 9, "x" }));
  EXPECT_FALSE(q.remove(2));
  EXPECT_FALSE(q.insert(3, { 9, "x" }));
  EXPECT_FALSE(q.insert(0, { 9, "x" }));
  EXPECT_EQ(tags(q), "a");
}

TEST(QueueTest, sortIsStable) {
  Queue<Row> q;
  // Ties must keep their arrival order: e (0), then b and d (1), then a and c (2).
  for (auto [k, t] : { std::pair{ 2, "a" }, { 1, "b" }, { 2, "c" }, { 1, "d" }, { 0, "e" } }) q.add({ k, t });
  q.sort(byKey);
  EXPECT_EQ(tags(q), "ebdac");
}

TEST(QueueTest, freeEmptiesTheQueue) {
  Queue<Row> q;
  q.add({ 1, "a" });
  q.free();
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(tags(q), "");
  q.add({ 2, "b" });
  EXPECT_EQ(q.get(1).tag, "b");
}

}  // namespace
}  // namespace kelvo::rt
