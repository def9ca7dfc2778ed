#include "editor/compose/editor/editstep.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> out;
  for (const LINE& l : list) out.push_back(l.text);
  return out;
}

class ExternalEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("editstep_test." + std::to_string(::getpid()) + "." +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ctx_.workFile = (dir_ / "korved.msg").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A script as the external editor; it gets the work file as $1 and keeps
  // a copy of what it was given.
  void editor(const std::string& body) {
    const fs::path script = dir_ / "ed.sh";
    std::ofstream(script) << "#!/bin/sh\ncp \"$1\" '" << (dir_ / "given").string() << "'\n" << body << "\n";
    fs::permissions(script, fs::perms::owner_all);
    ctx_.editorProgram = script.string();
    ctx_.editorParameters = "[file] [line]";
  }
  std::string given() {
    std::ifstream in(dir_ / "given");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  EditStepContext ctx_;
};

LineList sample() {
  LineList t;
  t.append("\x01MSGID: 1:2/3 abcd\n");
  t.append("first ");
  t.append("paragraph\n");
  t.append("second\n");
  return t;
}

TEST_F(ExternalEditor, ChangedFileIsReadBack) {
  editor("printf 'new %s\\n' \"$2\" >> \"$1\"");
  LineList text = sample();
  EXPECT_TRUE(runExternalEditor(text, 4, false, ctx_));
  // Control lines stay out of the file; soft lines join their paragraph.
  EXPECT_EQ(given(), "first paragraph\nsecond\n");
  EXPECT_EQ(texts(text), (std::vector<std::string>{"first paragraph\n", "second\n", "new 5\n"}));
}

TEST_F(ExternalEditor, UnchangedFileKeepsTheText) {
  editor(":");
  LineList text = sample();
  EXPECT_FALSE(runExternalEditor(text, 0, false, ctx_));
  EXPECT_EQ(texts(text).size(), 4u);
  // Edited once already in this step: the file is the text now.
  EXPECT_FALSE(runExternalEditor(text, 0, true, ctx_));
  EXPECT_EQ(texts(text), (std::vector<std::string>{"first paragraph\n", "second\n"}));
}

TEST_F(ExternalEditor, SameSizeWithinOneSecondIsSeen) {
  // One byte changed in place, and the time put back to the same second
  // with other nanoseconds: only the nanoseconds tell.
  editor("s=$(stat -c %Y \"$1\"); n=$(stat -c %y \"$1\" | sed 's/.*\\.\\([0-9]*\\).*/\\1/')\n"
         "printf X | dd of=\"$1\" bs=1 count=1 conv=notrunc 2>/dev/null\n"
         "if [ \"$n\" = 500000000 ]; then m=250000000; else m=500000000; fi\n"
         "touch -d \"@$s.$m\" \"$1\"");
  LineList text = sample();
  EXPECT_TRUE(runExternalEditor(text, 0, false, ctx_));
  EXPECT_EQ(texts(text), (std::vector<std::string>{"Xirst paragraph\n", "second\n"}));
}

// In a UTF-8 terminal the file is read back converted, and no other file
// beside the work file is touched on the way.
TEST_F(ExternalEditor, Utf8FileIsReadBackConvertedAndNothingElseIsTouched) {
  const char* old = std::getenv("LC_ALL");
  const std::string saved = old ? old : "";
  ::setenv("LC_ALL", "C.UTF-8", 1);
  std::ofstream(dir_ / "korved.msg.in") << "mine\n";
  editor("printf 'caf\\303\\251 \\342\\226\\221\\n' > \"$1\"");
  LineList text = sample();
  const bool changed = runExternalEditor(text, 0, false, ctx_);
  if (old) ::setenv("LC_ALL", saved.c_str(), 1); else ::unsetenv("LC_ALL");
  EXPECT_TRUE(changed);
  EXPECT_EQ(texts(text), (std::vector<std::string>{"caf\x82 \xB0\n"}));
  std::ifstream in(dir_ / "korved.msg.in");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine\n");
}

TEST(ExternalEditorText, Utf8RoundTripOfCodePage437) {
  LineList text;
  text.append("Gr\x81\xE1" "e \xB0\xB1\xB2 \xC9\xCD\xBB\n");
  const std::string utf8 = externalEditorText(text, true);
  EXPECT_EQ(utf8, "Grüße ░▒▓ ╔═╗\n");
  EXPECT_EQ(fromExternalEditor(utf8), text.head()->text);
  // Bytes that are not UTF-8 stay as they are; a character without a glyph
  // (or a replacement) becomes '?'.
  EXPECT_EQ(fromExternalEditor("\x81" "abc \xE2\x82"), "\x81" "abc \xE2\x82");
  EXPECT_EQ(fromExternalEditor("\xE4\xB8\xAD"), "?");
  // The glyphs of control bytes never become control bytes: the arrow of
  // 1Ah would end the text read back, the glyph of 0Ah would split its line.
  EXPECT_EQ(fromExternalEditor("a \xE2\x86\x92 b \xE2\x97\x99 c"), "a -> b ? c");
  EXPECT_EQ(externalEditorText(text, false), text.head()->text);
}

}  // namespace
