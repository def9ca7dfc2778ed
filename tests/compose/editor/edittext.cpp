// Test program: runs the text-editing step on a text file in the terminal
// and writes the result, so the internal editor can be driven in tmux
// before composing exists. The end-to-end tests use it.
//
// Usage: edittext [options] <language file> <input file> <output file>
//   -w N        editor width (default 78)
//   -l N        start line (from 0)
//   -f          full-screen editor
//   -m          show the after-edit menu (-M: at once; -c: its composing variant)
//   -x PROG     external editor program (-p ARGS: its argument line)
//   -e          start in the external editor
//   -a FROM=TO  an automatic replacement
//   -k FILE     a key definition file (default: the built-in bindings)
//   -t TAG      the area tag
//   -W FILE     the work file (default korved.msg in the current directory)
//   -b          show blanks and line ends
//
// The output file gets the result of the step as "result=N", then one row
// per line: its text without the line end and a '|' behind a line that has
// a hard end.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/fileio.h"
#include "editor/compose/editor/editstep.h"
#include "editor/config/settings.h"
#include "editor/tui/help.h"
#include "editor/tui/keybind.h"
#include "editor/tui/keyboard.h"
#include "editor/tui/keyfile.h"
#include "editor/tui/language.h"
#include "editor/tui/palette.h"
#include "editor/tui/screen.h"
#include "editor/tui/statusline.h"
#include "editor/tui/terminal.h"

int main(int argc, char** argv) {
  EditStepContext ctx;
  ctx.afterEditMenu = false;
  std::int32_t startLine = 0;
  bool external = false;
  bool menuAtOnce = false;
  bool composeMenu = false;
  std::string keyFile;
  ctx.area.tag = "TEST.AREA";
  int opt;
  while ((opt = ::getopt(argc, argv, "w:l:fmMcx:p:ea:k:t:W:b")) != -1) {
    switch (opt) {
      case 'w': ctx.area.width = std::atoi(optarg); break;
      case 'l': startLine = std::atoi(optarg); break;
      case 'f': ctx.area.displayOptions |= 0x40; break;
      case 'm': ctx.afterEditMenu = true; break;
      case 'M': menuAtOnce = ctx.afterEditMenu = true; break;
      case 'c': composeMenu = true; break;
      case 'x': ctx.editorProgram = optarg; break;
      case 'p': ctx.editorParameters = optarg; break;
      case 'e': external = true; break;
      case 'a': {
        const std::string pair = optarg;
        const std::size_t eq = pair.find('=');
        if (eq != std::string::npos) config().abbreviations.push_back({pair.substr(0, eq), pair.substr(eq + 1)});
        break;
      }
      case 'k': keyFile = optarg; break;
      case 't': ctx.area.tag = optarg; break;
      case 'W': ctx.workFile = optarg; break;
      case 'b': ctx.area.displayOptions |= 0x01; break;
      default: return 2;
    }
  }
  if (argc - optind != 3) {
    std::fprintf(stderr, "usage: edittext [options] <language file> <input> <output>\n");
    return 2;
  }
  if (programLanguage().loadFile(argv[optind]) != LanguageStatus::Ok) {
    std::fprintf(stderr, "edittext: cannot load %s\n", argv[optind]);
    return 1;
  }
  setPaletteBlock(programLanguage().palette());
  // Help is looked for beside the language file (korved.hlp is built there).
  const std::string lng = argv[optind];
  const std::size_t slash = lng.rfind('/');
  tui::setHelpDirectories({slash == std::string::npos ? std::string(".") : lng.substr(0, slash)});
  LineList text;
  if (!TextEditor::importText(argv[optind + 1], text)) return 1;

  tui::KeyBindings& keys = tui::keyBindings();
  if (keyFile.empty()) {
    keys.loadDefaults();
  } else {
    std::vector<tui::KeyFileError> errors;
    if (!tui::loadKeyFile(keyFile, keys, errors)) return 1;
  }
  std::int32_t w, h;
  std::string error;
  if (!tui::decideScreenSize(1, 0, 0, w, h, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  tui::screenInit(w, h);
  if (!tui::ttyEnter(0, 1)) return 1;
  tui::keyboardInit();
  std::int32_t result;
  {
    tui::TStatusLine status(false, false);
    ctx.status = [&](const std::string& t) { status.setText(t); };
    result = textEditingStep(text, startLine, external, menuAtOnce, composeMenu, ctx);
  }
  tui::ttyRestore();

  std::string out = "result=" + std::to_string(result) + "\n";
  for (const LINE& l : text) {
    std::string t = l.text;
    const bool hard = !t.empty() && t.back() == '\n';
    if (hard) t.pop_back();
    out += t;
    if (hard) out += '|';
    out += '\n';
  }
  File f = File::openRaw(argv[optind + 2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (!f || !f.write(out)) return 1;
  return 0;
}
