// A singly linked list of untyped element pointers with one cursor.
// The list owns its nodes only; elements belong to whoever added them.
#pragma once

struct List_Node;

class Generic_List {
 public:
  Generic_List();
  // Frees every node; the elements are untouched.
  ~Generic_List();
  Generic_List(const Generic_List&) = delete;
  Generic_List& operator=(const Generic_List&) = delete;

  // Puts the cursor on the first node; its element, or null when empty.
  void* First();
  // Moves the cursor one node on; its element, or null past the end.
  void* Next();
  // Adds e in front of the list: 1, or 0 (and no change) for a null e or
  // when no node can be allocated. The cursor is not touched.
  int Add_element(void* e);
  // Removes the node under the cursor (not its element); the cursor moves
  // to the node after it. Nothing happens when the cursor is off the list.
  void Delete_Current();
  // Makes this list a copy of other, in other's order, sharing the elements:
  // 1, or 0 when other is null or a node cannot be allocated.
  int Copy_From(Generic_List* other);

 private:
  List_Node* head;
  List_Node* current;
  List_Node* previous;
};
