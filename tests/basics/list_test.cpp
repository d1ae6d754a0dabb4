/*
 * Pins down how a list of untyped pointers behaves when it is walked, added to, deleted from and
 * copied. The list has a single cursor: First and Next move it, and Delete_Current removes the
 * element it stands on. New elements go in front, so a walk yields the latest first. The helpers
 * build on this: fill adds backwards to get a rising order, and walk reads the list from the
 * front, leaving the cursor past the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include <basics/list.h>

namespace {

int elements[6] = {1, 2, 3, 4, 5, 6};
// Numbers start at 1, so i must be 1 to 6. The elements are static, so the list must not free
// them.
void* e(int i) { return &elements[i - 1]; }

// The elements a walk with First and Next yields, without the final null.
std::vector<void*> walk(Generic_List& list) {
  std::vector<void*> seen;
  for (void* p = list.First(); p != nullptr; p = list.Next()) seen.push_back(p);
  return seen;
}

// A list holding e(1) .. e(n) in that walking order.
void fill(Generic_List& list, int n) {
  // A failed assertion leaves only fill, not the test that called it.
  for (int i = n; i >= 1; --i) ASSERT_EQ(list.Add_element(e(i)), 1);
}

TEST(GenericList, ElementsComeOutInReverseOrderOfAdding) {
  Generic_List list;
  EXPECT_EQ(list.Add_element(e(1)), 1);
  EXPECT_EQ(list.Add_element(e(2)), 1);
  EXPECT_EQ(list.Add_element(e(3)), 1);
  EXPECT_EQ(list.First(), e(3));
  EXPECT_EQ(list.Next(), e(2));
  EXPECT_EQ(list.Next(), e(1));
  EXPECT_EQ(list.Next(), nullptr);
  // Next stays null once the walk is past the end.
  EXPECT_EQ(list.Next(), nullptr);
}

TEST(GenericList, NullElementIsRefused) {
  Generic_List list;
  fill(list, 2);
  EXPECT_EQ(list.Add_element(nullptr), 0);
  EXPECT_EQ(walk(list), (std::vector<void*>{e(1), e(2)}));
}

TEST(GenericList, EmptyListHasNothingToDelete) {
  Generic_List list;
  EXPECT_EQ(list.First(), nullptr);
  list.Delete_Current();
  EXPECT_EQ(list.First(), nullptr);
}

TEST(GenericList, AddingDoesNotMoveTheCursor) {
  Generic_List list;
  fill(list, 3);
  EXPECT_EQ(list.First(), e(1));
  EXPECT_EQ(list.Next(), e(2));
  ASSERT_EQ(list.Add_element(e(4)), 1);
  // The cursor was on e(2) when e(4) went in front, so the walk goes on to e(3).
  EXPECT_EQ(list.Next(), e(3));
}

struct DeleteCase {
  const char* name;
  int nexts;                   // Next calls after First before deleting
  void* next_after;            // what Next returns after the deletion
  std::vector<int> remaining;  // the walk afterwards
};

class DeleteCurrent : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteCurrent, RemovesOnlyTheCursorNode) {
  const DeleteCase& c = GetParam();
  Generic_List list;
  fill(list, 4);
  list.First();
  for (int i = 0; i < c.nexts; ++i) list.Next();
  list.Delete_Current();
  // Deleting moves the cursor to the following element, and Next then steps past that one. In the
  // case "second" e(2) goes, the cursor lands on e(3) and Next returns e(4).
  EXPECT_EQ(list.Next(), c.next_after);
  std::vector<void*> expected;
  for (int i : c.remaining) expected.push_back(e(i));
  EXPECT_EQ(walk(list), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteCurrent,
    ::testing::Values(DeleteCase{"first", 0, e(3), {2, 3, 4}},
                      DeleteCase{"second", 1, e(4), {1, 3, 4}},
                      DeleteCase{"last", 3, nullptr, {1, 2, 3}},
                      DeleteCase{"past_the_end", 4, nullptr, {1, 2, 3, 4}}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST(GenericList, DeletingEverythingFromTheFrontEmptiesTheList) {
  Generic_List list;
  fill(list, 3);
  list.First();
  // No Next is needed between the deletions, as each leaves the cursor on the following element.
  for (int i = 0; i < 3; ++i) list.Delete_Current();
  EXPECT_EQ(list.First(), nullptr);
}

TEST(GenericList, DeleteAfterAddingInFrontRemovesOnlyTheCursorNode) {
  Generic_List list;
  fill(list, 2);
  EXPECT_EQ(list.First(), e(1));
  ASSERT_EQ(list.Add_element(e(3)), 1);  // now in front of the cursor
  list.Delete_Current();
  EXPECT_EQ(walk(list), (std::vector<void*>{e(3), e(2)}));
}

TEST(GenericList, CopyReplacesTheContentsInTheSourceOrder) {
  Generic_List source, target;
  fill(source, 3);
  // Earlier contents, which the copy must drop rather than extend.
  target.Add_element(e(5));
  target.Add_element(e(6));
  EXPECT_EQ(target.Copy_From(&source), 1);
  EXPECT_EQ(walk(target), walk(source));
  EXPECT_EQ(walk(target), (std::vector<void*>{e(1), e(2), e(3)}));
  EXPECT_EQ(elements[4], 5);  // the old elements are not freed
}

TEST(GenericList, CopyLeavesTheCursorOnTheLastNode) {
  Generic_List source, target;
  fill(source, 3);
  ASSERT_EQ(target.Copy_From(&source), 1);
  // Copying moves the source's cursor as well as the target's.
  EXPECT_EQ(target.Next(), nullptr);
  EXPECT_EQ(source.Next(), nullptr);
}

TEST(GenericList, CopyOfAnEmptyListEmpties) {
  Generic_List source, target;
  fill(target, 2);
  EXPECT_EQ(target.Copy_From(&source), 1);
  EXPECT_EQ(target.First(), nullptr);
}

TEST(GenericList, CopyFromNullFailsAndChangesNothing) {
  Generic_List list;
  fill(list, 2);
  EXPECT_EQ(list.Copy_From(nullptr), 0);
  EXPECT_EQ(walk(list), (std::vector<void*>{e(1), e(2)}));
}

TEST(GenericList, CopyOntoItselfLeavesTheListUnchanged) {
  Generic_List list;
  fill(list, 3);
  EXPECT_EQ(list.First(), e(1));
  EXPECT_EQ(list.Next(), e(2));
  // Emptying the target first would lose the elements here, as source and target are the same
  // list.
  EXPECT_EQ(list.Copy_From(&list), 1);
  EXPECT_EQ(list.Next(), e(3));  // the cursor stays too
  EXPECT_EQ(walk(list), (std::vector<void*>{e(1), e(2), e(3)}));
}

TEST(GenericList, DestroyingTheListLeavesItsElements) {
  // On the heap, so the test owns it and frees it after the list is gone.
  int* kept = new int(42);
  {
    Generic_List list;
    list.Add_element(kept);
  }
  EXPECT_EQ(*kept, 42);
  delete kept;
}

}  // namespace
