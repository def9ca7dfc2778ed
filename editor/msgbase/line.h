// One line of message text, and the chains of lines a message is made of.
//
// Message text inside the editor always has the stored-message form: every
// line read from a base ends in "\n", control lines begin with the byte 1,
// and SEEN-BY and PATH lines follow the text. A text is a doubly linked chain
// of LINE nodes referred to by its first node; the editor and the reader walk
// and splice it through prev/next. A LineList owns a chain and frees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

class LINE {
 public:
  // An empty line (no text), unlinked.
  LINE() = default;
  // A line that owns the given text, unlinked.
  explicit LINE(std::string text);
  LINE(const LINE&) = delete;
  LINE& operator=(const LINE&) = delete;
  virtual ~LINE() = default;

  // Deletes this node and every node after it. The node before this one,
  // when there is one, becomes the end of its chain. Never recursive, so
  // chains of any length are safe.
  void destroy();
  // Unlinks this node from its neighbours and deletes it.
  void remove();
  // Links the node directly after this one and returns it. The node must be
  // unlinked; the chain takes ownership.
  LINE* insert(LINE* node);
  // Creates a node owning text, links it directly after this one, returns it.
  LINE* insert(std::string text);
  // Sum of the text lengths from this node to the end of the chain.
  std::size_t getsize() const;

  std::string text;
  std::int32_t quote = 0;   // used by the editor and the reader; the kit sets 0
  std::int32_t block = 0;
  std::int32_t kludge = 0;
  LINE* prev = nullptr;
  LINE* next = nullptr;
};

// Owner of one chain of lines, referred to by its first node. Move-only; the
// destructor frees the whole chain. Code that hands a chain on calls
// release() and becomes responsible for destroy().
class LineList {
 public:
  LineList() = default;
  // Takes ownership of the chain that starts at head (head->prev must be null).
  explicit LineList(LINE* head) : head_(head) {}
  LineList(LineList&& other) noexcept : head_(other.release()) {}
  LineList& operator=(LineList&& other) noexcept;
  LineList(const LineList&) = delete;
  LineList& operator=(const LineList&) = delete;
  ~LineList() { reset(); }

  // First node, or null for an empty list.
  LINE* head() const { return head_; }
  // Gives up ownership and returns the first node.
  LINE* release();
  // Frees the current chain and takes the new one.
  void reset(LINE* head = nullptr);
  bool empty() const { return head_ == nullptr; }
  // Appends a line owning text at the end of the chain; returns it.
  LINE* append(std::string text);
  // Unlinks and deletes a node of this chain, keeping the head right.
  void erase(LINE* node);
  // Number of nodes.
  std::size_t size() const;

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = LINE;
    using difference_type = std::ptrdiff_t;
    using pointer = const LINE*;
    using reference = const LINE&;
    const_iterator() = default;
    explicit const_iterator(const LINE* p) : p_(p) {}
    reference operator*() const { return *p_; }
    pointer operator->() const { return p_; }
    const_iterator& operator++() { p_ = p_->next; return *this; }
    const_iterator operator++(int) { auto t = *this; p_ = p_->next; return t; }
    bool operator==(const const_iterator&) const = default;
   private:
    const LINE* p_ = nullptr;
  };
  const_iterator begin() const { return const_iterator(head_); }
  const_iterator end() const { return const_iterator(); }

 private:
  LINE* head_ = nullptr;
};
