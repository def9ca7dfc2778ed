// The area loop's report of a base that cannot be opened.
#include "editor/arealoop.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/config/arealist/arealistwin.h"
#include "editor/msgbase/factory/openbase.h"
#include "editor/msgbase/msgbase.h"
#include "editor/tui/language.h"
#include "editor/tui/screen.h"

namespace fs = std::filesystem;

namespace {

TEST(AreaLoopTest, ABaseThatCannotBeOpenedIsNamedByItsPath) {
  // The language file is stamped when loaded: a private copy.
  const fs::path dir = fs::temp_directory_path() / ("kvarealoop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(fs::path(KORVANE_BIN_DIR) / "korved.lng", dir / "korved.lng");
  ASSERT_EQ(programLanguage().loadFile((dir / "korved.lng").string(), 0), LanguageStatus::Ok);
  // Without a screen the box is printed to standard error.
  tui::screenEnd();

  // A plain file where the base's directory should be: nothing can be
  // opened or made below it. A path substitution applies first.
  std::ofstream(dir / "plain") << "x";
  MsgBaseOptions options;
  options.pathSubstitutions = {{"%BASES%", (dir / "plain").string()}};
  for (const int format : {baseformat::kFido, baseformat::kJam, baseformat::kSquish}) {
    SCOPED_TRACE(format);
    AreaRecord area;
    area.tag = "BROKEN.AREA";
    area.path = "%BASES%/broken";
    area.type = static_cast<std::uint8_t>(areakind::kEcho << 4 | format);
    std::vector<AreaRecord> areas{area};
    std::size_t index = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(runAreaLoop(areas, index, CmdShowList, options), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("BROKEN.AREA (" + (dir / "plain" / "broken").string() + ")"), std::string::npos) << err;
  }
  fs::remove_all(dir);
}

}  // namespace
