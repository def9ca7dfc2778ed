// The allocation stop: running out of memory is never returned to a caller.
// The program ends through its own outofmemory routine instead: the editor
// gives the terminal back and prints its language text; the nodelist
// compiler prints "\nMemory allocation failed.\n" and ends with 255.
#pragma once

// The program's out-of-memory routine; it does not return. Each program
// may define its own; the common library carries a weak default with the
// nodelist compiler's behaviour (the text above on standard output, exit
// code 255), used by programs and tests that define none.
[[noreturn]] void outofmemory();

// Makes a failing operator new end in outofmemory().
void installAllocationStop();

// Returns p unless it is null; a null pointer ends the program.
template <class T>
T* check_memptr(T* p) {
  if (p == nullptr) outofmemory();
  return p;
}
