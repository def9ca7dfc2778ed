// Splitting a command's argument text into words the way a DOS C runtime
// split its command tail, so that configured command lines keep working
// without a shell: blanks and tabs separate words, double quotes group
// blanks into a word (and are not part of it), and \" is a literal quote.
// Every other character, shell characters included, is taken as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> splitCommandWords(std::string_view text);
