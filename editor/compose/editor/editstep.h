// The text-editing step: the body of a message is edited in the internal
// editor or in the configured external editor, and afterwards, when the
// configuration asks for it, a small menu decides what happens next.
//
// The external editor gets the text in the message work file. When the
// terminal's codeset is UTF-8 the file is written in UTF-8 through the
// screen's glyph table and read back through the reverse table (bytes that
// are not valid UTF-8 are taken as they are), so the user's editor shows the
// characters Korvane shows. Whether the user saved is told by the file's
// size and modification time, compared to the nanosecond, so a quick edit
// of the same length is seen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "editor/compose/editor/texteditor.h"
#include "editor/msgbase/line.h"

class MsgBase;
struct MsgRecord;
struct AreaRecord;

// Results of the step.
enum : std::int32_t {
  kStepCancelled = 0,
  kStepSaved = 1,        // saved, no menu shown
  kStepHeader = 102,     // back to the header form, then edit again
  kStepOrigin = 105,     // change the origin, then save
  kStepSave = 107,       // save (chosen in the menu)
};

// What the step needs besides the text.
struct EditStepContext {
  EditorArea area;                    // settings of the area written to
  const AreaRecord* areaRecord = nullptr;  // for the header box; none: no box
  const MsgRecord* record = nullptr;  // the header shown above the editor
  MsgBase* base = nullptr;            // the open base written to
  bool afterEditMenu = true;          // show the menu after a saved edit
  std::string editorProgram;          // external editor; empty: none
  std::string editorParameters;       // its argument line ("[file]", "[line]")
  std::string workFile = "korved.msg";
  // Receives the program status line's text (language text 137).
  std::function<void(const std::string&)> status;
  std::function<void(int topic)> showHelp;
  // Placeholder values of the message for the editor's file commands.
  PlaceholderValues toolValues;
};

// The context of the running configuration for an area.
EditStepContext editStepContext(const AreaRecord& area);

// Runs the step on text with the cursor first on line startLine (from 0):
// in the external editor when external is set and one is configured; the
// after-edit menu at once when menuAtOnce; the menu's composing variant
// (header and origin choices) when composeMenu. Returns 0, 1, 102, 105
// or 107.
std::int32_t textEditingStep(LineList& text, std::int32_t startLine, bool external, bool menuAtOnce,
                             bool composeMenu, const EditStepContext& ctx);

// The external editor on text: the work file deleted and written (without
// control lines), the editor run through spawn with "[file]" and "[line]"
// filled in, and the file read back when it changed or when editedBefore.
// Returns whether the file changed (the user saved).
bool runExternalEditor(LineList& text, std::int32_t startLine, bool editedBefore, const EditStepContext& ctx);

// Writes the text for the external editor: control lines left out, each
// line cut behind its first line end; in UTF-8 through the glyph table when
// utf8 is set.
std::string externalEditorText(const LineList& text, bool utf8);
// The bytes read back from the external editor turned into internal ones
// as UTF-8 mail is read: characters through the reverse glyph table (a
// glyph of a control byte, or a character without a glyph, by its
// replacement or '?'), bytes that are not UTF-8 as they are.
std::string fromExternalEditor(std::string_view bytes);
