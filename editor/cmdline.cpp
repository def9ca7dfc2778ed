/*
 * Parses the editor's arguments against a small table of option names, builds the usage text, and
 * reads decimal numbers the way atoi does. parseCommandLine walks the arguments once and looks up
 * each prefixed one with findOption. It then either returns Usage at once or stores the option,
 * taking the following argument as its value when the option needs one. Screen sizes pass through
 * readDecimal.
 */
#include "editor/cmdline.h"

#include <algorithm>
#include <limits>

#include "common/strutil.h"
#include "editor/tui/program.h"

namespace {

enum class Option { Help, Write, Config, ScreenWidth, ScreenHeight };

struct OptionName {
  // longName keeps a leading '-' because only the first prefix character is cut off, so "--help"
  // and "/-help" both match it.
  std::string_view shortName, longName;  // without the prefix character
  Option option;
};

constexpr OptionName kOptions[] = {
    {"h", "-help", Option::Help},
    {"w", "-write", Option::Write},
    {"c", "-config", Option::Config},
    {"sw", "-screenwidth", Option::ScreenWidth},
    {"sh", "-screenheight", Option::ScreenHeight},
};

const OptionName* findOption(std::string_view name) {
  for (const OptionName& o : kOptions)
    if (iequals(name, o.shortName) || iequals(name, o.longName)) return &o;
  return nullptr;
}

}  // namespace

CommandLineResult parseCommandLine(std::span<const std::string> args, CommandLineOptions& options) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) continue;
    // A lone "-" or "/" leaves an empty name, which matches no entry, so it ends in Usage.
    const OptionName* o = findOption(std::string_view(arg).substr(1));
    if (o == nullptr) return CommandLineResult::Usage;
    switch (o->option) {
      case Option::Help:
        return CommandLineResult::Usage;
      case Option::Write:
        options.writeAreafile = true;
        // continue goes straight to the next argument, so -w never takes a value.
        continue;
      default:
        break;
    }
    // An option that needs a value but comes last ends in Usage. The next argument is taken as the
    // value even when it starts with '-'.
    if (i + 1 >= args.size()) return CommandLineResult::Usage;
    const std::string& value = args[++i];
    switch (o->option) {
      case Option::Config:
        options.configPath = value;
        break;
      case Option::ScreenWidth:
        // A value without digits reads as 0 but still counts as given.
        options.screenWidth = readDecimal(value);
        options.screenWidthGiven = true;
        break;
      case Option::ScreenHeight:
        options.screenHeight = readDecimal(value);
        options.screenHeightGiven = true;
        break;
      default:
        break;
    }
  }
  return CommandLineResult::Run;
}

std::string usageText(const std::string& configPath) {
  std::string text = "\n";
  text += kBannerText;
  text += "\n\nUsage: KORVED.EXE <options>\n\n";
  text += "       -h, --help             show this help\n";
  text += "       -w, --write            write areafile\n";
  text += "       -c <file>, --config    read config file [" + configPath + "]\n";
  text += "       -sw, --screenwidth     set screen width\n";
  text += "       -sh, --screenheight    set screen height\n";
  return text;
}

std::int32_t readDecimal(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min(value * 10 + (text[i] - '0'), kLimit);
  if (negative) value = -value;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}
