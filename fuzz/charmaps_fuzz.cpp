// libFuzzer target: charset map files. Any input must load or be refused
// cleanly, and every map it holds must translate any text and message
// without overrunning a field or losing a line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "editor/config/charmaps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CharMaps maps;
  const std::span<const std::uint8_t> file(data, size);
  if (!parseMapFile(file, maps.readLevel1, maps.readLevel2)) return 0;
  parseMapFile(file, maps.writeLevel1, maps.writeLevel2);

  // The input itself, cut to a line, is the text to translate.
  const std::string text(reinterpret_cast<const char*>(data), size < 200 ? size : 200);
  for (const auto* list : {&maps.readLevel1, &maps.readLevel2}) {
    for (const CharMap& m : *list) {
      MsgRecord rec;
      setField(rec.from, text);
      setField(rec.subject, text);
      rec.bodyLines.append(text + "\n");
      setField(rec.charset, m.source + (m.level == 1 ? " 1" : " 2"));
      translateMsg(maps, rec, MapDirection::kRead);
      if (fieldView(rec.from).size() > kMapNameLimit) std::abort();
      if (rec.bodyLines.head()->text.back() != '\n') std::abort();
      setField(rec.charset, m.target);
      translateMsg(maps, rec, MapDirection::kWrite);
      if (fieldView(rec.subject).size() > kMapSubjectLimit) std::abort();
    }
  }
  return 0;
}
