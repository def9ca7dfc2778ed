/*
 * Keeps message text as doubly linked LINE chains, with LineList owning one chain through its head
 * pointer. Nodes are spliced in after a given node by insert, unlinked and deleted by remove, and
 * freed from a node to the chain's end by destroy. LineList passes chains on through release and
 * frees what it held in reset.
 */
#include "editor/msgbase/line.h"

#include <utility>

LINE::LINE(std::string t) : text(std::move(t)) {}

void LINE::destroy() {
  // Cutting the predecessor's link first leaves the nodes before this one as a properly ended
  // chain.
  if (prev) prev->next = nullptr;
  LINE* p = this;
  while (p) {
    LINE* n = p->next;
    p->prev = p->next = nullptr;
    delete p;
    p = n;
  }
}

void LINE::remove() {
  if (prev) prev->next = next;
  if (next) next->prev = prev;
  prev = next = nullptr;
  delete this;
}

LINE* LINE::insert(LINE* node) {
  node->prev = this;
  node->next = next;
  if (next) next->prev = node;
  next = node;
  return node;
}

LINE* LINE::insert(std::string t) { return insert(new LINE(std::move(t))); }

std::size_t LINE::getsize() const {
  std::size_t n = 0;
  for (const LINE* p = this; p; p = p->next) n += p->text.size();
  return n;
}

LineList& LineList::operator=(LineList&& other) noexcept {
  if (this != &other) reset(other.release());
  return *this;
}

LINE* LineList::release() { return std::exchange(head_, nullptr); }

void LineList::reset(LINE* head) {
  LINE* old = std::exchange(head_, head);
  // The old != head test keeps a reset to the chain already owned from freeing the nodes it has
  // just taken.
  if (old && old != head) old->destroy();
}

LINE* LineList::append(std::string t) {
  if (!head_) return head_ = new LINE(std::move(t));
  LINE* tail = head_;
  while (tail->next) tail = tail->next;
  return tail->insert(std::move(t));
}

void LineList::erase(LINE* node) {
  if (node == head_) head_ = node->next;
  node->remove();
}

std::size_t LineList::size() const {
  std::size_t n = 0;
  for (const LINE* p = head_; p; p = p->next) ++n;
  return n;
}
