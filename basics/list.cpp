/*
 * Keeps elements in a chain of nodes walked by one cursor, current, with previous one node behind
 * it. First sets both to the head, so equal pointers mean that previous is no predecessor, and
 * Delete_Current then unlinks another way. Walks share the cursor, so one walk inside another on
 * the same list disturbs it.
 */
#include <basics/list.h>

#include <new>

struct List_Node {
  List_Node* next;
  void* element;
};

Generic_List::Generic_List() : head(nullptr), current(nullptr), previous(nullptr) {}

Generic_List::~Generic_List() {
  while (head != nullptr) {
    List_Node* node = head;
    head = node->next;
    delete node;
  }
}

void* Generic_List::First() {
  current = previous = head;
  return head != nullptr ? head->element : nullptr;
}

void* Generic_List::Next() {
  previous = current;
  if (current != nullptr) current = current->next;
  return current != nullptr ? current->element : nullptr;
}

int Generic_List::Add_element(void* e) {
  if (e == nullptr) return 0;
  List_Node* node = new (std::nothrow) List_Node{head, e};
  if (node == nullptr) return 0;
  head = node;
  return 1;
}

void Generic_List::Delete_Current() {
  if (current == nullptr) return;
  List_Node* doomed = current;
  if (current == previous) {
    // Right after First. Nodes added since then sit in front of the cursor,
    // so its true predecessor is looked up rather than assumed to be none.
    if (head == doomed) {
      head = doomed->next;
      current = previous = head;
    } else {
      // With A under the cursor and B added since, the list is B, A, and the walk stops at B.
      List_Node* before = head;
      while (before->next != doomed) before = before->next;
      before->next = doomed->next;
      current = doomed->next;
      previous = before;
    }
  } else {
    // previous stays as it is: it now precedes the new current, so deletes can follow one another.
    previous->next = doomed->next;
    current = doomed->next;
  }
  delete doomed;
}

int Generic_List::Copy_From(Generic_List* other) {
  if (other == nullptr) return 0;
  // Emptying first would destroy the very source.
  if (other == this) return 1;

  if (First() != nullptr) {
    while (current != nullptr) Delete_Current();
  }
  void* e = other->First();
  if (e == nullptr) {
    head = current = previous = nullptr;
    return 1;
  }
  List_Node* node = new (std::nothrow) List_Node{nullptr, e};
  if (node == nullptr) return 0;
  head = current = previous = node;
  // Nodes go on at the tail, since Add_element would reverse the order. The walk takes other's
  // cursor past its end; a failed allocation leaves the part copied so far.
  while ((e = other->Next()) != nullptr) {
    node = new (std::nothrow) List_Node{nullptr, e};
    if (node == nullptr) return 0;
    current = node;
    previous->next = node;
    previous = node;
  }
  return 1;
}
