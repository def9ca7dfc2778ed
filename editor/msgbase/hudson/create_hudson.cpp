#include "editor/msgbase/create.h"
#include "editor/msgbase/hudson/hudson.h"

// A Hudson board: the path is the base directory; lastread.bbs lives in the
// system directory (the base directory when none is set).
std::unique_ptr<MsgBase> makeHudsonBase(const MsgBaseParams& p) {
  return std::make_unique<MsgBaseHudson>(p.board, p.path, p.hudsonSysDir, p.user);
}
