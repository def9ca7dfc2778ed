/*
 * Holds the single compose header in a function-local static; clearing assigns a fresh, empty one.
 */
#include "editor/compose/composeheader.h"

ComposeHeader& composeHeader() {
  static ComposeHeader header;
  return header;
}

void clearComposeHeader() { composeHeader() = ComposeHeader{}; }
